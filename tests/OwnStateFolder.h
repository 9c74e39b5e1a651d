#pragma once

// Each test keeps its recovery journals in a state folder of its own, which
// goes with the test: the journals that one test's edits leave are never
// offered to the next. Only a folder made here is ever removed: were
// XDG_STATE_HOME left as it was, it would be the user's own.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class OwnStateFolder : public testing::EmptyTestEventListener
{
public:
    // Where journals go when no folder could be made for the test: a path
    // under a file, which no one can create, so that the tests that keep
    // journals fail rather than write into the user's folder.
    static constexpr const char* Nowhere = "/dev/null/kzv-test-state";

    explicit OwnStateFolder(std::filesystem::path parent = std::filesystem::temp_directory_path())
        : parent(std::move(parent))
    {
    }

    void OnTestStart(const testing::TestInfo&) override
    {
        made.clear();
        std::string folder = (parent / "kzv-test-state-XXXXXX").string();
        if (::mkdtemp(folder.data()))
            made = folder;
        else
            std::fprintf(stderr, "No state folder could be made in %s; recovery journals cannot be kept.\n",
                         parent.c_str());
        ::setenv("XDG_STATE_HOME", made.empty() ? Nowhere : made.c_str(), 1);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (made.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
        made.clear();
    }

private:
    std::filesystem::path parent;
    std::string made; // the folder made for the test running, if any
};
