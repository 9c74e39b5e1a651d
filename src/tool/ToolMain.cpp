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
    const int status = RunKzvTool(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr);
    if (const int error = output.Finish())
    {
        std::cerr << "kzvtool: cannot write the output: " << std::strerror(error) << "\n";
        return 2;
    }
    return status;
}
