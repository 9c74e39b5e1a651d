#pragma once

#include <ostream>
#include <string>
#include <vector>

// The command-line tool for scripts: checks, compares and exports thesaurus
// files without a window. args are the arguments after the program name.
// Gives the exit status: 0 nothing found, 1 something found, 2 an error.
int RunKzvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
