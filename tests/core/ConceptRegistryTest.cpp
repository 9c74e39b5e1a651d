// The registry of published identifiers: what keeps an identifier, what
// gets a new one, what is deprecated, and the registry's text.

#include "core/ConceptRegistry.h"

#include "RecordList.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace
{

// Each heading's identifier by its Czech label (labels unique in a fixture).
std::map<std::string, std::string> IdsByLabel(const ThesaurusHeadings& parsed, const ConceptMatch& match)
{
    std::map<std::string, std::string> ids;
    for (size_t i = 0; i < parsed.Headings.size(); ++i)
        ids[std::string(parsed.Headings[i].Record->CzLabel.View())] = match.Ids[i];
    return ids;
}

std::optional<ConceptEntry> Entry(const ConceptRegistry& registry, const std::string& id)
{
    for (size_t e = 0; e < registry.Size(); ++e)
        if (registry[e].Id == id)
            return registry[e];
    return std::nullopt;
}

// The registry as saved after a match (the headings with their identifiers,
// then what the registry kept), read back as the next export reads it.
ConceptRegistry Saved(const ConceptRegistry& registry, const ThesaurusHeadings& parsed, const ConceptMatch& match)
{
    ConceptRegistry saved;
    size_t line = 0;
    std::string error;
    EXPECT_TRUE(ReadConceptRegistry(ConceptRegistryText(registry, parsed.Headings, match.Ids), saved, line, error))
        << line << ": " << error;
    return saved;
}

// The registry after a first export of the base fixture.
ConceptRegistry Registered(const ThesaurusHeadings& parsed)
{
    ConceptRegistry registry;
    const ConceptMatch match = MatchConcepts(parsed.Headings, registry);
    return Saved(registry, parsed, match);
}

const std::vector<const char*> Base = {
    "^_Státy^cStates", "^.^_Česko^cCzechia^aČR", "^.^_Slovensko^cSlovakia", "^_Města^cCities", "^.^_Praha^cPrague",
};

} // namespace

TEST(ConceptRegistry, FirstExportNumbersInFileOrderAndReadsBack)
{
    const ThesaurusHeadings parsed = ParseLines(Base);
    ConceptRegistry registry;
    const ConceptMatch match = MatchConcepts(parsed.Headings, registry);
    EXPECT_EQ(match.Ids, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
    EXPECT_EQ(match.NewHeadings.size(), 5u);
    EXPECT_EQ(registry.NextNumber, 6u);
    EXPECT_EQ(registry.Size(), 0u) << "the headings carry every identifier";

    registry.BaseUri = "http://example.org/t/";
    const std::string text = ConceptRegistryText(registry, parsed.Headings, match.Ids);
    EXPECT_EQ(text.substr(0, text.find('\n', text.find("next"))),
              "kzv-ids 1\nbase\thttp://example.org/t/\nnext\t6");
    const ConceptRegistry read = Saved(registry, parsed, match);
    EXPECT_EQ(Entry(read, "c2")->Parent, "c1");
    EXPECT_EQ(Entry(read, "c1")->Parent, "");
    EXPECT_EQ(ConceptRegistryText(read), text);
}

struct ChangeCase
{
    const char* Name;
    std::vector<const char*> Lines;
    // Czech label -> identifier it must have after the change.
    std::map<std::string, std::string> Ids;
    std::vector<std::string> Deprecated;
    size_t Loose = 0;
    // The thesaurus first registered, and every heading's identifier in
    // order where labels repeat.
    std::vector<const char*> Before = Base;
    std::vector<std::string> AllIds = {};
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RegistryChange : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P(RegistryChange, KeepsGivesAndDeprecatesIdentifiers)
{
    const ChangeCase& c = GetParam();
    const ThesaurusHeadings before = ParseLines(c.Before);
    ConceptRegistry registry = Registered(before);
    const ThesaurusHeadings changed = ParseLines(c.Lines);
    const ConceptMatch match = MatchConcepts(changed.Headings, registry);
    const auto ids = IdsByLabel(changed, match);
    for (const auto& [label, id] : c.Ids)
        EXPECT_EQ(ids.at(label), id) << label;
    if (!c.AllIds.empty())
    {
        EXPECT_EQ(match.Ids, c.AllIds);
    }
    EXPECT_EQ(match.Deprecated, c.Deprecated);
    EXPECT_EQ(match.MatchedLoosely.size(), c.Loose);
    // Every identifier ever given stays in the registry, once.
    const ConceptRegistry saved = Saved(registry, changed, match);
    std::map<std::string, int> seen;
    for (size_t e = 0; e < saved.Size(); ++e)
        ++seen[std::string(saved[e].Id)];
    for (size_t number = 1; number <= before.Headings.size(); ++number)
        EXPECT_EQ(seen["c" + std::to_string(number)], 1) << number;
    for (const std::string& id : c.Deprecated)
        EXPECT_TRUE(Entry(saved, id)->Deprecated) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryChange,
    ::testing::Values(
        ChangeCase{"MovedUnderAnotherParent",
                   {"^_Státy^cStates", "^.^_Slovensko^cSlovakia", "^_Města^cCities", "^.^_Praha^cPrague",
                    "^.^_Česko^cCzechia^aČR"},
                   {{"Česko", "c2"}, {"Slovensko", "c3"}, {"Praha", "c5"}},
                   {}},
        ChangeCase{"ReferencesChanged",
                   {"^_Státy^cStates", "^.^_Česko^cCzechia^aČesko^bPraha", "^.^_Slovensko^cSlovakia", "^_Města^cCities",
                    "^.^_Praha^cPrague^eCzechia"},
                   {{"Česko", "c2"}, {"Praha", "c5"}},
                   {}},
        ChangeCase{"CzechLabelRenamedOutside",
                   {"^_Státy^cStates", "^.^_Čechy^cCzechia^aČR", "^.^_Slovensko^cSlovakia", "^_Města^cCities",
                    "^.^_Praha^cPrague"},
                   {{"Čechy", "c2"}},
                   {},
                   1},
        ChangeCase{"BothLabelsRenamedOutsideTheOnlyOneLeftThere",
                   {"^_Státy^cStates", "^.^_Česko^cCzechia", "^.^_Slovenská republika^cSlovak Republic",
                    "^_Města^cCities", "^.^_Praha^cPrague"},
                   {{"Slovenská republika", "c3"}},
                   {},
                   1},
        ChangeCase{"DeletedIsDeprecatedAndItsLabelAddedAgainIsNew",
                   {"^_Státy^cStates", "^.^_Slovensko^cSlovakia", "^_Města^cCities", "^.^_Praha^cPrague",
                    "^.^_Brno^cBrno"},
                   {{"Slovensko", "c3"}, {"Brno", "c6"}},
                   {"c2"}},
        // The X under Q moved to the top and Q before P: the X that stayed
        // under P keeps P's X; pairing in one pass gave it Q's.
        ChangeCase{"NamesakeMovedElsewhereLeavesTheOneThatStayed",
                   {"^_X^cEX", "^_Q^cEQ", "^_P^cEP", "^.^_X^cEX"},
                   {},
                   {},
                   0,
                   {"^_P^cEP", "^.^_X^cEX", "^_Q^cEQ", "^.^_X^cEX"},
                   {"c4", "c3", "c1", "c2"}},
        // Siblings of one Czech label, told apart by their English one,
        // keep theirs when their order changes.
        ChangeCase{"NamesakeSiblingsSwappedPairByTheirEnglishLabel",
                   {"^_P^cEP", "^.^_Dějiny^cStory", "^.^_Dějiny^cHistory"},
                   {},
                   {},
                   0,
                   {"^_P^cEP", "^.^_Dějiny^cHistory", "^.^_Dějiny^cStory"},
                   {"c1", "c3", "c2"}},
        // The same under different parents, both moved to the top.
        ChangeCase{"NamesakesMovedTogetherPairByTheirEnglishLabel",
                   {"^_P^cEP", "^_Q^cEQ", "^_Dějiny^cStory", "^_Dějiny^cHistory"},
                   {},
                   {},
                   0,
                   {"^_P^cEP", "^.^_Dějiny^cHistory", "^_Q^cEQ", "^.^_Dějiny^cStory"},
                   {"c1", "c3", "c4", "c2"}},
        ChangeCase{"AddedGetsTheNextNumber",
                   {"^_Státy^cStates", "^.^_Česko^cCzechia^aČR", "^.^_Rakousko^cAustria", "^.^_Slovensko^cSlovakia",
                    "^_Města^cCities", "^.^_Praha^cPrague"},
                   {{"Rakousko", "c6"}, {"Slovensko", "c3"}},
                   {}}));

TEST(ConceptRegistry, DeprecatedIdentifiersAreNeverGivenAgain)
{
    ConceptRegistry registry = Registered(ParseLines(Base));
    const ThesaurusHeadings onlyStates = ParseLines({"^_Státy^cStates"});
    const ConceptMatch deleted = MatchConcepts(onlyStates.Headings, registry);
    registry = Saved(registry, onlyStates, deleted);
    // The deleted headings come back: each gets a new identifier.
    const ThesaurusHeadings back = ParseLines(Base);
    const ConceptMatch match = MatchConcepts(back.Headings, registry);
    const auto ids = IdsByLabel(back, match);
    EXPECT_EQ(ids.at("Státy"), "c1");
    for (const char* label : {"Česko", "Slovensko", "Města", "Praha"})
        EXPECT_GE(std::stoi(ids.at(label).substr(1)), 6) << label;
    EXPECT_EQ(Saved(registry, back, match).Size(), 9u);
}

// The editor knows when a deleted heading comes back (its deletion taken
// back): that heading, and only it, takes its deprecated identifier again.
TEST(ConceptRegistry, AKeptIdentifierOfAHeadingThatCameBackIsActiveAgain)
{
    ConceptRegistry registry = Registered(ParseLines(Base));
    const ThesaurusHeadings without = ParseLines({"^_Státy^cStates", "^_Města^cCities", "^.^_Praha^cPrague"});
    const ConceptMatch deleted = MatchConcepts(without.Headings, registry);
    ASSERT_TRUE(Entry(registry, "c2")->Deprecated);
    registry = Saved(registry, without, deleted);
    const ThesaurusHeadings back = ParseLines(Base);
    const ConceptMatch match = MatchConcepts(back.Headings, {"c1", "c2", "", "c4", "c5"}, registry);
    EXPECT_EQ(match.Ids[1], "c2");
    const ConceptRegistry saved = Saved(registry, back, match);
    EXPECT_FALSE(Entry(saved, "c2")->Deprecated);
    EXPECT_EQ(match.Ids[2], "c6") << "Slovensko, not known to the editor, gets a new identifier";
    EXPECT_TRUE(Entry(registry, "c3")->Deprecated);
}

// Slovensko deleted and a new heading made in its place: by place alone it
// would take Slovensko's identifier, but the editor knows it is new.
TEST(ConceptRegistry, AHeadingTheEditorMadeTakesNoIdentifierByPlace)
{
    ConceptRegistry registry = Registered(ParseLines(Base));
    const ThesaurusHeadings edited =
        ParseLines({"^_Státy^cStates", "^.^_Česko^cCzechia", "^.^_Nové^cNew", "^_Města^cCities", "^.^_Praha^cPrague"});
    const ConceptMatch match = MatchConcepts(edited.Headings, {"c1", "c2", "", "c4", "c5"}, registry);
    EXPECT_EQ(match.Ids[2], "c6");
    EXPECT_EQ(match.Deprecated, std::vector<std::string>{"c3"});
    // Read from the file alone, the same is taken for a rename.
    ConceptRegistry fresh = Registered(ParseLines(Base));
    EXPECT_EQ(MatchConcepts(edited.Headings, fresh).Ids[2], "c3");
}

// A heading deleted in the editor and another made with its label: the
// editor knows the new one is new, and the deleted one's identifier is
// deprecated, not given to it.
TEST(ConceptRegistry, AHeadingTheEditorDeletedKeepsItsIdentifierFromANamesake)
{
    ConceptRegistry registry = Registered(ParseLines(Base));
    const ThesaurusHeadings edited = ParseLines(Base);
    const std::vector<std::string> known = {"c1", "", "c3", "c4", "c5"};
    const ConceptMatch match = MatchConcepts(edited.Headings, known, registry, {"c2"});
    EXPECT_EQ(match.Ids[1], "c6");
    EXPECT_EQ(match.Deprecated, std::vector<std::string>{"c2"});
    // Not known to be gone, the label finds it (a heading new at the load).
    ConceptRegistry fresh = Registered(ParseLines(Base));
    EXPECT_EQ(MatchConcepts(edited.Headings, known, fresh).Ids[1], "c2");
}

TEST(ConceptRegistry, DuplicateLabelsPairByParent)
{
    const std::vector<const char*> twice = {"^_A^cA", "^.^_Dějiny^cHistory", "^_B^cB",
                                                      "^.^_Dějiny^cHistory"};
    ConceptRegistry registry = Registered(ParseLines(twice));
    // B now comes first: each "Dějiny" keeps the identifier of its own parent.
    const ThesaurusHeadings swapped = ParseLines({"^_B^cB", "^.^_Dějiny^cHistory", "^_A^cA", "^.^_Dějiny^cHistory"});
    const ConceptMatch match = MatchConcepts(swapped.Headings, registry);
    EXPECT_EQ(match.Ids, (std::vector<std::string>{"c3", "c4", "c1", "c2"}));
}

TEST(ConceptRegistry, IdentifiersTheEditorKeptSurviveRenamingBothLabels)
{
    ConceptRegistry registry = Registered(ParseLines(Base));
    // Both children of Státy renamed in both languages: neither label nor
    // place could tell them apart, the editor's identifiers can.
    const ThesaurusHeadings renamed = ParseLines({"^_Státy^cStates", "^.^_Slovácko^cSlovacko", "^.^_Morava^cMoravia",
                                             "^_Města^cCities", "^.^_Praha^cPrague"});
    const ConceptMatch match = MatchConcepts(renamed.Headings, {"c1", "c3", "c2", "c4", "c5"}, registry);
    EXPECT_EQ(match.Ids, (std::vector<std::string>{"c1", "c3", "c2", "c4", "c5"}));
    EXPECT_TRUE(match.NewHeadings.empty());
    const ConceptRegistry saved = Saved(registry, renamed, match);
    EXPECT_EQ(Entry(saved, "c3")->CzLabel, "Slovácko");
}

TEST(ConceptRegistry, LabelsWithTabsBackslashesAndLineBreaksReadBack)
{
    ConceptRegistry registry;
    registry.NextNumber = 2;
    registry.Add({"c1", true, "", "a\tb\\c", "d\re\nf"});
    const std::string text = ConceptRegistryText(registry);
    EXPECT_NE(text.find("a\\tb\\\\c\td\\re\\nf\n"), std::string::npos) << text;
    ConceptRegistry read;
    size_t line = 0;
    std::string error;
    ASSERT_TRUE(ReadConceptRegistry(text, read, line, error)) << error;
    ASSERT_EQ(read.Size(), 1u);
    EXPECT_EQ(read[0].CzLabel, "a\tb\\c");
    EXPECT_EQ(read[0].EnLabel, "d\re\nf");
    EXPECT_TRUE(read[0].Deprecated);
}

// Every registry the reader refuses, with the line it names and why: text
// that is no registry, and registries that lost lines or were edited into
// ones that would publish wrongly.
TEST(ConceptRegistry, TextThatIsNoRegistryIsRefusedWithItsLine)
{
    const struct
    {
        std::string Text;
        size_t Line;
        const char* Message;
    } cases[] = {
        {"", 1, "not an identifier registry"},
        {"something else\n", 1, "not an identifier registry"},
        {"kzv-ids 1\nnext\tmany\n", 2, "the next number is no number"},
        {"kzv-ids 1\nnext\t1\nbase\tx\nc1\tactive\t-\tA\n", 4, "not an identifier line"},
        {"kzv-ids 1\nnext\t2\nc1\tgone\t-\tA\tB\n", 3, "not an identifier line"},
        {"kzv-ids 1\nnext\t2\nc1\tactive\t-\tA\\x\tB\n", 3, "a backslash that escapes nothing"},
        {"kzv-ids 1\nbase\thttp://example.org/\r\r\nnext\t1\n", 2, "a base URI with a control character"},
        // The next number: below an identifier there, missing, too large.
        {"kzv-ids 1\nnext\t2\nc1\tactive\t-\tA\tB\nc2\tactive\t-\tC\tD\n", 2,
         "the next number 2 is not above identifier c2 (line 4)"},
        {"kzv-ids 1\nnext\t0\n", 2, "the next number is no number from 1 up"},
        {"kzv-ids 1\nbase\tx\nc1\tactive\t-\tA\tB\n", 3, "no next line"},
        {"kzv-ids 1\nnext\t18446744073709551615\nc1\tactive\t-\tA\tB\n", 2,
         "identifier c2, below the next number 18446744073709551615, is missing"},
        {"kzv-ids 1\nnext\t18446744073709551616\n", 2, "the next number is no number"},
        // Cut short: a last line without its end, identifiers lost.
        {"kzv-ids 1\nnext\t3\nc1\tactive\t-\tA\tB\nc2\tactive\tc1\tC\tD", 4,
         "the last line has no line end: the registry was cut short"},
        {"kzv-ids 1", 1, "the last line has no line end"},
        {"kzv-ids 1\nnext\t4\nc1\tactive\t-\tA\tB\nc3\tactive\t-\tC\tD\n", 2,
         "identifier c2, below the next number 4, is missing: lines of the registry were lost"},
        // Lines twice.
        {"kzv-ids 1\nnext\t2\nc1\tactive\t-\tA\tB\nc1\tactive\t-\tA\tB\n", 4,
         "identifier c1 given twice (also on line 3)"},
        {"kzv-ids 1\nnext\t2\nc1\tactive\t-\tA\tB\nc1\tdeprecated\t-\tA\tB\n", 4, "identifier c1 given twice"},
        {"kzv-ids 1\nnext\t1\nold-7\tactive\t-\tA\tB\nold-7\tactive\t-\tC\tD\n", 4,
         "identifier old-7 given twice (also on line 3)"},
        {"kzv-ids 1\nbase\thttp://a.org/\nbase\thttp://b.org/\nnext\t1\n", 3,
         "a second base line (the first is line 2)"},
        {"kzv-ids 1\nnext\t1\nnext\t1\n", 3, "a second next line (the first is line 2)"},
        // Identifiers that no URI can end with.
        {"kzv-ids 1\nnext\t1\nc 1\tactive\t-\tA\tB\n", 3, "an identifier with a character that a URI cannot hold: c 1"},
        {"kzv-ids 1\nnext\t1\nc1>\tactive\t-\tA\tB\n", 3, "an identifier with a character that a URI cannot hold"},
        // Bytes that are no UTF-8, in a label and in a deprecated one.
        {"kzv-ids 1\nnext\t2\nc1\tactive\t-\tA\xC3(\tB\n", 3, "a line that is not valid UTF-8"},
        {"kzv-ids 1\nnext\t3\nc1\tactive\t-\tA\tB\nc2\tdeprecated\t-\tA\tB\xF0\x9F\x98\n", 4,
         "a line that is not valid UTF-8"},
    };
    for (const auto& c : cases)
    {
        ConceptRegistry registry;
        size_t line = 0;
        std::string error;
        EXPECT_FALSE(ReadConceptRegistry(c.Text, registry, line, error)) << c.Text;
        EXPECT_EQ(line, c.Line) << c.Text;
        EXPECT_NE(error.find(c.Message), std::string::npos) << c.Text << "\n" << error;
        EXPECT_EQ(registry.Size(), 0u) << c.Text;
    }
}

// Identifiers written by hand (say those of URIs published before) stand
// beside the numbered ones; only these are counted against the next number.
TEST(ConceptRegistry, HandWrittenIdentifiersAreKept)
{
    ConceptRegistry registry;
    size_t line = 0;
    std::string error;
    ASSERT_TRUE(ReadConceptRegistry("kzv-ids 1\r\nnext\t2\r\nold-7\tactive\t-\tA\tB\r\nc1\tactive\told-7\tC\tD\r\n"
                                    "c01\tdeprecated\t-\tE\tF\r\n",
                                    registry, line, error))
        << line << ": " << error;
    EXPECT_EQ(registry.Size(), 3u);
    EXPECT_EQ(IdentifierNumber("c1"), 1u);
    EXPECT_EQ(IdentifierNumber("c01"), 0u);
    EXPECT_EQ(IdentifierNumber("old-7"), 0u);
}
