/*
 * Tool gathers the exit status and both output streams of one RunKzvTool call as strings, and
 * Lines splits such a string at line feeds, keeping blank lines and carriage returns.
 */
#pragma once

// kzvtool run in this process, and its output taken apart.

#include "tool/KzvTool.h"

#include <sstream>
#include <string>
#include <vector>

struct ToolRun
{
    int Status;
    std::string Out, Err;
};

inline ToolRun Tool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = RunKzvTool(args, out, err);
    return {status, out.str(), err.str()};
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
