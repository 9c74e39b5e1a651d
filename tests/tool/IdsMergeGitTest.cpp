// kzvtool merge-ids as git's merge driver for identifier registries, in a
// real repository: two branches that each add a heading and export.

#include "tool/GitRepository.h"

#include "core/ConceptRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace
{

class IdsMergeGitTest : public GitRepositoryTest
{
protected:
    // Writes the thesaurus, exports it (which brings its registry up to
    // date) and commits both.
    void ExportAndCommit(const std::string& thesaurus, const std::string& message)
    {
        std::ofstream(folder / "t.kzv", std::ios::binary) << thesaurus;
        const ShellRun skos = Tool("skos t.kzv --format ntriples -o t.nt");
        ASSERT_EQ(skos.Status, 0) << skos.Output;
        ASSERT_EQ(Git("add t.kzv t.kzv.ids").Status, 0);
        ASSERT_EQ(Git("commit -q -m '" + message + "'").Status, 0);
    }

    ConceptRegistry Registry()
    {
        ConceptRegistry registry;
        size_t line = 0;
        std::string error;
        EXPECT_TRUE(ReadConceptRegistry(ReadBytes(folder / "t.kzv.ids"), registry, line, error))
            << line << ": " << error << "\n"
            << ReadBytes(folder / "t.kzv.ids");
        return registry;
    }

    void SetUp() override
    {
        GitRepositoryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream(folder / "t.kzv", std::ios::binary) << "^_A^cEA\r\n^_B^cEB\r\n";
        const ShellRun skos = Tool("skos t.kzv --base http://example.org/t/ --format ntriples -o t.nt");
        ASSERT_EQ(skos.Status, 0) << skos.Output;
        ASSERT_EQ(Git("add t.kzv t.kzv.ids").Status, 0);
        ASSERT_EQ(Git("commit -q -m base").Status, 0);
    }
};

} // namespace

TEST_F(IdsMergeGitTest, HeadingsAddedOnTwoBranchesKeepDistinctIdentifiers)
{
    // Each branch adds a heading at its own place: a merge line by line
    // would take both additions and give both the number c3.
    ASSERT_EQ(Git("checkout -q -b theirs").Status, 0);
    ExportAndCommit("^_A^cEA\r\n^.^_Theirs^cTheirs EN\r\n^_B^cEB\r\n", "theirs");
    ASSERT_EQ(Git("checkout -q main").Status, 0);
    ExportAndCommit("^_A^cEA\r\n^_B^cEB\r\n^.^_Mine^cMine EN\r\n", "mine");

    const ShellRun merge = Git("merge --no-edit theirs");
    ASSERT_EQ(merge.Status, 0) << merge.Output;
    EXPECT_EQ(Git("status --porcelain").Output, "?? t.nt\n");
    const ConceptRegistry merged = Registry();
    EXPECT_EQ(merged.NextNumber, 5u);
    std::map<std::string, std::string> idOf;
    for (size_t e = 0; e < merged.Size(); ++e)
        idOf[std::string(merged[e].CzLabel)] = merged[e].Id;
    EXPECT_EQ(idOf.at("Mine"), "c3") << "MINE's identifier stays";
    EXPECT_EQ(idOf.at("Theirs"), "c4") << "THEIRS' takes the next number";
    EXPECT_EQ(merged.BaseUri, "http://example.org/t/");

    // Exported again, each concept has its one label in each language.
    const ShellRun skos = Tool("skos t.kzv --format ntriples -o t.nt");
    ASSERT_EQ(skos.Status, 0) << skos.Output;
    const std::string triples = ReadBytes(folder / "t.nt");
    std::map<std::string, int> czLabels;
    for (size_t at = 0; (at = triples.find("skos/core#prefLabel> ", at)) != std::string::npos; ++at)
    {
        const size_t lineStart = triples.rfind('\n', at) + 1;
        const size_t subjectEnd = triples.find(' ', lineStart);
        const size_t lineEnd = triples.find('\n', at);
        if (triples.compare(lineEnd - 5, 5, "@cs .") == 0)
            ++czLabels[triples.substr(lineStart, subjectEnd - lineStart)];
    }
    EXPECT_EQ(czLabels.size(), 4u) << triples;
    for (const auto& [subject, count] : czLabels)
        EXPECT_EQ(count, 1) << subject;
    EXPECT_EQ(Registry().NextNumber, 5u) << "nothing new after the merge";
}

// Both branches moved the base URI elsewhere: git stops on a conflict, the
// result holding MINE's.
TEST_F(IdsMergeGitTest, BaseUriChangedOnBothBranchesIsAConflict)
{
    ASSERT_EQ(Git("checkout -q -b theirs").Status, 0);
    ASSERT_EQ(Tool("skos t.kzv --base http://example.org/theirs/ -o t.nt").Status, 0);
    ASSERT_EQ(Git("commit -q -am theirs").Status, 0);
    ASSERT_EQ(Git("checkout -q main").Status, 0);
    ASSERT_EQ(Tool("skos t.kzv --base http://example.org/mine/ -o t.nt").Status, 0);
    ASSERT_EQ(Git("commit -q -am mine").Status, 0);

    const ShellRun merge = Git("merge --no-edit theirs");
    EXPECT_NE(merge.Status, 0);
    EXPECT_NE(merge.Output.find("conflict: base URI changed on both sides (mine: http://example.org/mine/, theirs: "
                                "http://example.org/theirs/)"),
              std::string::npos)
        << merge.Output;
    EXPECT_EQ(Registry().BaseUri, "http://example.org/mine/");
    EXPECT_EQ(Git("status --porcelain -- t.kzv.ids").Output, "UU t.kzv.ids\n");
}

// A registry the reader refuses stops merge-ids and skos alike with its file
// and line, and is written over by neither.
TEST_F(IdsMergeGitTest, ARefusedRegistryIsNamedWithItsLineAndLeftAlone)
{
    const std::string twice = "kzv-ids 1\nbase\thttp://example.org/t/\nnext\t3\nc1\tactive\t-\tA\tEA\n"
                              "c2\tactive\t-\tB\tEB\nc1\tdeprecated\t-\tA\tEA\n";
    std::ofstream(folder / "twice.ids", std::ios::binary) << twice;
    const ShellRun merge = Tool("merge-ids t.kzv.ids twice.ids t.kzv.ids -o twice.ids");
    EXPECT_EQ(merge.Status, 2);
    EXPECT_NE(merge.Output.find("twice.ids:6: identifier c1 given twice (also on line 4)"), std::string::npos)
        << merge.Output;
    EXPECT_EQ(ReadBytes(folder / "twice.ids"), twice);

    // Cut short: the export neither writes nor shortens it for good.
    const std::string registry = ReadBytes(folder / "t.kzv.ids");
    const std::string cut = registry.substr(0, registry.size() - 3);
    std::ofstream(folder / "t.kzv.ids", std::ios::binary) << cut;
    std::filesystem::remove(folder / "t.nt");
    const ShellRun skos = Tool("skos t.kzv -o t.nt");
    EXPECT_EQ(skos.Status, 2);
    EXPECT_NE(skos.Output.find("t.kzv.ids:5: the last line has no line end: the registry was cut short"),
              std::string::npos)
        << skos.Output;
    EXPECT_EQ(ReadBytes(folder / "t.kzv.ids"), cut);
    EXPECT_FALSE(std::filesystem::exists(folder / "t.nt"));
}
