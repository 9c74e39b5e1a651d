#include "tool/KzvTool.h"

#include <wx/init.h>

#include <iostream>

int main(int argc, char** argv)
{
    wxInitializer wx(argc, argv);
    if (!wx.IsOk())
    {
        std::cerr << "kzvtool: cannot initialise the wxBase library\n";
        return 2;
    }
    return RunKzvTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
