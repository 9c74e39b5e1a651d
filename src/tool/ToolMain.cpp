#include "core/FileBytes.h"
#include "tool/DescriptorOutput.h"
#include "tool/KzvTool.h"

#include <wx/init.h>

#include <cstring>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Without the arguments: the library would convert them to Unicode and
    // warn about any that are not text in the locale's encoding, while the
    // tool takes them as bytes.
    wxInitializer wx;
    if (!wx.IsOk())
    {
        std::cerr << "kzvtool: cannot initialise the wxBase library\n";
        return 2;
    }
    DescriptorOutput output(STDOUT_FILENO);
    std::ostream out(&output);
    // Buffered too: a large thesaurus may have tens of thousands of lines to
    // report, which the unbuffered standard error would write one by one.
    DescriptorOutput errorOutput(STDERR_FILENO);
    std::ostream err(&errorOutput);
    int status = RunKzvTool(std::vector<std::string>(argv + 1, argv + argc), out, err);
    if (const int error = output.Finish())
    {
        err << "kzvtool: cannot write the output: " << SystemReason(error).utf8_string() << "\n";
        status = 2;
    }
    errorOutput.Finish();
    return status;
}
