#pragma once

// A git repository in a temporary folder, set up as the README tells users
// to: kzvtool merges and diffs *.kzv files and merges *.ids registries.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class GitRepositoryTest : public ::testing::Test
{
protected:
    // git in the repository, away from the user's and the system's settings.
    ShellRun Git(const std::string& arguments)
    {
        return RunShell("cd '" + folder.string() +
                        "' && GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git --no-pager " + arguments + " 2>&1");
    }

    // kzvtool run in the repository.
    ShellRun Tool(const std::string& arguments)
    {
        return RunShell("cd '" + folder.string() + "' && '" + KZV_TOOL_PATH + "' " + arguments + " 2>&1");
    }

    void SetUp() override
    {
        if (std::system("git --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "git is not installed";
        const std::string tool = std::string("'") + KZV_TOOL_PATH + "'";
        for (const std::string& setting : std::vector<std::string>{
                 "init -q --initial-branch=main", "config user.name Tester", "config user.email tester@example.org",
                 "config merge.kzv.driver \"" + tool + " merge %O %A %B -o %A --name %P\"",
                 "config merge.kzv.recursive binary",
                 "config merge.kzv-ids.driver \"" + tool + " merge-ids %O %A %B -o %A\"",
                 "config merge.kzv-ids.recursive binary", "config diff.kzv.command \"" + tool + " git-diff\""})
            ASSERT_EQ(Git(setting).Status, 0) << setting;
        std::ofstream(folder / ".gitattributes") << "*.kzv merge=kzv diff=kzv\n*.ids merge=kzv-ids\n";
        ASSERT_EQ(Git("add .gitattributes").Status, 0);
    }

    TempDir temp;
    const std::filesystem::path& folder = temp.Root();
};
