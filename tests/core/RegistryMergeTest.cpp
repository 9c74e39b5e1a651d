// Two copies of an identifier registry merged with their common version.

#include "core/RegistryMerge.h"

#include <gtest/gtest.h>

namespace
{

ConceptRegistry Read(const std::string& lines, uint64_t next)
{
    ConceptRegistry registry;
    size_t line = 0;
    std::string error;
    EXPECT_TRUE(ReadConceptRegistry("kzv-ids 1\nbase\thttp://example.org/t/\nnext\t" + std::to_string(next) + "\n" +
                                        lines,
                                    registry, line, error))
        << line << ": " << error;
    return registry;
}

const std::string BaseLines = "c1\tactive\t-\tA\tEA\nc2\tactive\t-\tB\tEB\nc3\tactive\tc2\tC\tEC\n";

} // namespace

TEST(RegistryMerge, TheirsAdditionsTakeNumbersAfterMinesAndTheirParentsFollow)
{
    const ConceptRegistry base = Read(BaseLines, 4);
    // MINE: D added, C deleted. THEIRS: E added with a child F, C moved
    // under E, A relabelled.
    const ConceptRegistry mine = Read("c1\tactive\t-\tA\tEA\nc2\tactive\t-\tB\tEB\nc4\tactive\tc1\tD\tED\n"
                                      "c3\tdeprecated\tc2\tC\tEC\n",
                                      5);
    const ConceptRegistry theirs = Read("c1\tactive\t-\tA2\tEA2\nc4\tactive\t-\tE\tEE\nc5\tactive\tc4\tF\tEF\n"
                                        "c3\tactive\tc4\tC\tEC\nc2\tactive\t-\tB\tEB\n",
                                        6);
    const MergedRegistry merged = MergeConceptRegistries(base, mine, theirs);
    EXPECT_TRUE(merged.Conflicts.empty());
    EXPECT_EQ(merged.Renumbered,
              (std::vector<std::pair<std::string, std::string>>{{"c4", "c5"}, {"c5", "c6"}}));
    const std::string text = ConceptRegistryText(merged.Registry);
    EXPECT_EQ(text, "kzv-ids 1\nbase\thttp://example.org/t/\nnext\t7\n"
                    "c1\tactive\t-\tA2\tEA2\n"      // changed by THEIRS alone
                    "c2\tactive\t-\tB\tEB\n"
                    "c4\tactive\tc1\tD\tED\n"       // MINE's addition keeps its number
                    "c3\tactive\tc2\tC\tEC\n"       // deleted on one side, moved on the other: active
                    "c5\tactive\t-\tE\tEE\n"        // THEIRS' additions renumbered...
                    "c6\tactive\tc5\tF\tEF\n");     // ...their parents with them
    // The result is a registry the reader takes: every number once, none lost.
    ConceptRegistry again;
    size_t line = 0;
    std::string error;
    EXPECT_TRUE(ReadConceptRegistry(text, again, line, error)) << line << ": " << error;
}

TEST(RegistryMerge, TheSameAdditionOnBothSidesStaysOneAndOneSidedChangesPass)
{
    const ConceptRegistry base = Read(BaseLines, 4);
    const std::string added = "c4\tactive\tc1\tD\tED\n";
    const ConceptRegistry mine = Read(BaseLines + added, 5);
    ConceptRegistry theirs = Read(BaseLines + added, 5);
    theirs.BaseUri = "http://example.org/new/";
    const MergedRegistry merged = MergeConceptRegistries(base, mine, theirs);
    EXPECT_TRUE(merged.Renumbered.empty());
    EXPECT_TRUE(merged.Conflicts.empty());
    EXPECT_EQ(merged.Registry.BaseUri, "http://example.org/new/");
    EXPECT_EQ(ConceptRegistryText(merged.Registry),
              "kzv-ids 1\nbase\thttp://example.org/new/\nnext\t5\n" + BaseLines + added);

    // An empty base (copies without a common version): what THEIRS holds
    // that MINE does not, line for line, is new.
    const MergedRegistry unrelated =
        MergeConceptRegistries(ConceptRegistry(), mine, Read("c1\tactive\t-\tA\tEA\nc2\tactive\t-\tX\tEX\n", 3));
    EXPECT_EQ(unrelated.Renumbered, (std::vector<std::pair<std::string, std::string>>{{"c2", "c5"}}));
    EXPECT_EQ(unrelated.Registry.Size(), 5u);
    EXPECT_EQ(unrelated.Registry.NextNumber, 6u);

    // THEIRS alone added, MINE only deprecated: the addition keeps its
    // number, and nothing is said of it (C, active on one side, stays so
    // until an export finds no heading for it).
    const MergedRegistry theirsAlone = MergeConceptRegistries(
        base, Read("c1\tactive\t-\tA\tEA\nc2\tactive\t-\tB\tEB\nc3\tdeprecated\tc2\tC\tEC\n", 4),
        Read(BaseLines + added, 5));
    EXPECT_TRUE(theirsAlone.Renumbered.empty());
    EXPECT_EQ(ConceptRegistryText(theirsAlone.Registry),
              "kzv-ids 1\nbase\thttp://example.org/t/\nnext\t5\n" + BaseLines + added);

    ConceptRegistry both = mine;
    both.BaseUri = "http://example.org/mine/";
    EXPECT_EQ(MergeConceptRegistries(base, both, theirs).Conflicts,
              std::vector<std::string>{
                  "base URI changed on both sides (mine: http://example.org/mine/, theirs: http://example.org/new/)"});
}
