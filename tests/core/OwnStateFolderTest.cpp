// The test runs' own state folder: made for each test and removed after it,
// and never a folder that the run did not make, such as the user's own.

#include "OwnStateFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace
{

// XDG_STATE_HOME as it was, back after the test.
class StateHomeKept
{
public:
    StateHomeKept()
    {
        if (const char* value = std::getenv("XDG_STATE_HOME"))
            before = value;
    }
    ~StateHomeKept()
    {
        if (before)
            ::setenv("XDG_STATE_HOME", before->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }

private:
    std::optional<std::string> before;
};

const testing::TestInfo& ThisTest()
{
    return *testing::UnitTest::GetInstance()->current_test_info();
}

} // namespace

TEST(OwnStateFolder, MadeForTheTestAndRemovedAfter)
{
    const StateHomeKept kept;
    const TempDir temp;
    OwnStateFolder listener(temp.Root());
    listener.OnTestStart(ThisTest());
    const fs::path folder = std::getenv("XDG_STATE_HOME");
    EXPECT_EQ(folder.parent_path(), temp.Root());
    ASSERT_TRUE(fs::is_directory(folder));
    fs::create_directories(folder / "kzv");
    listener.OnTestEnd(ThisTest());
    EXPECT_FALSE(fs::exists(folder));
}

// The folder cannot be made (here its parent is missing): the state folder
// that was set before, standing for the user's own, stays with what it
// holds, and the test's journals go to no folder of the user's.
TEST(OwnStateFolder, NeverRemovesAFolderItDidNotMake)
{
    const StateHomeKept kept;
    const TempDir temp;
    const fs::path users = temp.Path("users-state");
    fs::create_directories(users / "kzv");
    { std::ofstream(users / "kzv" / "untitled.1.journal") << "edits"; }
    ::setenv("XDG_STATE_HOME", users.c_str(), 1);

    OwnStateFolder listener(temp.Path("missing"));
    listener.OnTestStart(ThisTest());
    const std::string during = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    EXPECT_FALSE(during.starts_with(users.string())) << during;
    // Journals cannot be written where it points: the tests that make them
    // fail, rather than writing into the user's folder.
    ASSERT_TRUE(fs::path(during).is_absolute()) << during;
    std::error_code error;
    EXPECT_FALSE(fs::create_directories(fs::path(during) / "kzv", error));
    listener.OnTestEnd(ThisTest());
    EXPECT_EQ(ReadBytes(users / "kzv" / "untitled.1.journal"), "edits");
}
