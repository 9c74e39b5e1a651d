// kzvtool as git's merge driver and diff command, in a real repository.

#include "tool/GitRepository.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

class GitDriverTest : public GitRepositoryTest
{
protected:
    void Commit(const std::string& text, const std::string& message)
    {
        std::ofstream(folder / "t.kzv", std::ios::binary) << text;
        ASSERT_EQ(Git("commit -q -am '" + message + "'").Status, 0);
    }

    // A branch "theirs" with one text of t.kzv, and main with another.
    void Diverge(const std::string& theirs, const std::string& mine)
    {
        ASSERT_EQ(Git("checkout -q -b theirs").Status, 0);
        Commit(theirs, "theirs");
        ASSERT_EQ(Git("checkout -q main").Status, 0);
        Commit(mine, "mine");
    }

    std::string File() { return ReadBytes(folder / "t.kzv"); }

    // A repository whose *.kzv files kzvtool merges and diffs, holding t.kzv.
    void SetUp() override
    {
        GitRepositoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(folder / "t.kzv", std::ios::binary) << "^_A\r\n^.^_A1\r\n^.^.^_A11\r\n^_B\r\n";
        ASSERT_EQ(Git("add t.kzv").Status, 0);
        ASSERT_EQ(Git("commit -q -m base").Status, 0);
    }
};

} // namespace

TEST_F(GitDriverTest, MoveOnOneBranchAndEditInsideOnTheOtherMerge)
{
    // A1 moved under B on one branch, A11 given an English label on the other.
    Diverge("^_A\r\n^_B\r\n^.^_A1\r\n^.^.^_A11\r\n", "^_A\r\n^.^_A1\r\n^.^.^_A11^cEleven\r\n^_B\r\n");

    const ShellRun merge = Git("merge --no-edit theirs");
    EXPECT_EQ(merge.Status, 0) << merge.Output;
    EXPECT_EQ(File(), "^_A\r\n^_B\r\n^.^_A1\r\n^.^.^_A11^cEleven\r\n");
    EXPECT_EQ(Git("status --porcelain").Output, "");
}

TEST_F(GitDriverTest, ConflictStopsTheMergeWithMinesSide)
{
    Diverge("^_A\r\n^.^_A1\r\n^.^.^_A11\r\n^_B^cTheirs\r\n", "^_A\r\n^.^_A1\r\n^.^.^_A11\r\n^_B^cMine\r\n");

    const ShellRun merge = Git("merge --no-edit theirs");
    EXPECT_NE(merge.Status, 0);
    EXPECT_NE(merge.Output.find("CONFLICT"), std::string::npos) << merge.Output;
    EXPECT_NE(
        merge.Output.find("t.kzv:4: conflict: B: English label changed on both sides (mine: Mine, theirs: Theirs)"),
        std::string::npos)
        << merge.Output;
    EXPECT_EQ(File(), "^_A\r\n^.^_A1\r\n^.^.^_A11\r\n^_B^cMine\r\n");
    EXPECT_EQ(Git("status --porcelain").Output, "UU t.kzv\n");
}

TEST_F(GitDriverTest, CrissCrossWhoseBasesConflictStopsTheMerge)
{
    // Each branch merged the other's first edit, choosing its own side of the
    // conflict; the two merge bases then conflict. git merges them into a
    // virtual base first, ignoring the driver's status there: with the
    // driver the base would hold one side's choice and the final merge
    // would silently take the other. "recursive binary" keeps the common
    // ancestor as that base, so both choices meet as a conflict.
    Diverge("^_A\r\n^.^_A1\r\n^.^.^_A11\r\n^_B^cTheirs\r\n", "^_A\r\n^.^_A1\r\n^.^.^_A11\r\n^_B^cMine\r\n");
    ASSERT_EQ(Git("tag mine-edit main").Status, 0);
    ASSERT_EQ(Git("tag theirs-edit theirs").Status, 0);
    EXPECT_NE(Git("merge --no-edit theirs-edit").Status, 0);
    ASSERT_EQ(Git("commit -q -am 'mine kept'").Status, 0);
    ASSERT_EQ(Git("checkout -q theirs").Status, 0);
    EXPECT_NE(Git("merge --no-edit mine-edit").Status, 0);
    Commit("^_A\r\n^.^_A1\r\n^.^.^_A11\r\n^_B^cTheirs\r\n", "theirs kept");
    ASSERT_EQ(Git("checkout -q main").Status, 0);
    ASSERT_EQ(Git("merge-base --all main theirs | wc -l").Output, "2\n");

    const ShellRun merge = Git("merge --no-edit theirs");
    EXPECT_NE(merge.Status, 0) << merge.Output;
    EXPECT_NE(merge.Output.find("CONFLICT (content): Merge conflict in t.kzv"), std::string::npos) << merge.Output;
    EXPECT_EQ(File(), "^_A\r\n^.^_A1\r\n^.^.^_A11\r\n^_B^cMine\r\n");
    EXPECT_EQ(Git("status --porcelain").Output, "UU t.kzv\n");
}

TEST_F(GitDriverTest, DiffShowsTheChangeReport)
{
    std::ofstream(folder / "t.kzv", std::ios::binary) << "^_A\r\n^.^_A1^cOne\r\n^_B\r\n^.^_A11\r\n";
    const ShellRun diff = Git("diff");
    EXPECT_EQ(diff.Status, 0) << diff.Output;
    EXPECT_EQ(diff.Output, "diff --kzv a/t.kzv b/t.kzv\n"
                           "* A1\n"
                           "  *eng   -> One\n"
                           "@ A11 (A1 -> B)\n");

    // git log and git show use it only when asked to.
    Commit("^_A\r\n^.^_A1^cOne\r\n^_B\r\n", "English label");
    const ShellRun show = Git("show --ext-diff --format=%s");
    EXPECT_EQ(show.Output, "English label\n\n"
                           "diff --kzv a/t.kzv b/t.kzv\n"
                           "* A1\n"
                           "  *eng   -> One\n"
                           "- A11 (A1)\n");
    EXPECT_EQ(Git("log -p --ext-diff --format=%s -1").Output, show.Output);
}
