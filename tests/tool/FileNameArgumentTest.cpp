// kzvtool reads a file whatever bytes its name holds, in any locale.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

// Runs the real program, as a script does; the error output is left alone.
ShellRun RunTool(const std::string& locale, const std::string& command, const std::string& file)
{
    return RunShell("env LC_ALL=" + locale + " " KZV_TOOL_PATH " " + command + " '" + file + "'");
}

} // namespace

TEST(FileNameArgument, NameThatIsNoUtf8IsRead)
{
    const TempDir temp;
    const std::filesystem::path& folder = temp.Root();
    // "čaj" with "č" in Windows-1250, and in UTF-8.
    for (const std::string name : {"\xE8" "aj.kzv", "\xC4\x8D" "aj.kzv"})
    {
        const std::string file = folder.string() + "/" + name;
        std::ofstream(file, std::ios::binary) << "^_A^cE\r\n^_A^cF\r\n";
        for (const std::string locale : {"C.UTF-8", "C"})
        {
            const ShellRun run = RunTool(locale, "check", file);
            EXPECT_EQ(run.Status, 1) << locale << " " << name;
            EXPECT_EQ(run.Output, file + ":1: duplicate Czech label: A\n" + file + ":2: duplicate Czech label: A\n")
                << locale;
            EXPECT_EQ(RunTool(locale, "export", file).Output, "/\n+-- A\n\\-- A\n") << locale << " " << name;
        }
    }
}
