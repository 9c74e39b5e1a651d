// kzvtool reads a file whatever bytes its name holds, in any locale.

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace
{

struct ProcessRun
{
    int Status;
    std::string Out;
};

// Runs the real program, as a script does; the error output is left alone.
ProcessRun RunTool(const std::string& locale, const std::string& command, const std::string& file)
{
    const std::string line = "env LC_ALL=" + locale + " " KZV_TOOL_PATH " " + command + " '" + file + "'";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return {-1, ""};
    std::string out;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace

TEST(FileNameArgument, NameThatIsNoUtf8IsRead)
{
    const TempFolder temp("kzvtool-names-");
    const std::filesystem::path& folder = temp.Path();
    // "čaj" with "č" in Windows-1250, and in UTF-8.
    for (const std::string name : {"\xE8" "aj.kzv", "\xC4\x8D" "aj.kzv"})
    {
        const std::string file = folder.string() + "/" + name;
        std::ofstream(file, std::ios::binary) << "^_A^cE\r\n^_A^cF\r\n";
        for (const std::string locale : {"C.UTF-8", "C"})
        {
            const ProcessRun run = RunTool(locale, "check", file);
            EXPECT_EQ(run.Status, 1) << locale << " " << name;
            EXPECT_EQ(run.Out, file + ":1: duplicate Czech label: A\n" + file + ":2: duplicate Czech label: A\n")
                << locale;
            EXPECT_EQ(RunTool(locale, "export", file).Out, "/\n+-- A\n\\-- A\n") << locale << " " << name;
        }
    }
}
