// The SKOS of a small thesaurus, read back by readers nobody here wrote:
// rapper (raptor2) and rdflib, run by Debian's own python.

#include "core/SkosWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Writes the headings in one syntax and returns the whole text. Lines that could not be exported
// are added to unexported, which is not emptied first, so two calls with the same list report
// twice. Without a registry the headings are numbered in file order, from c1.
std::string Write(const ThesaurusHeadings& parsed, RdfSyntax syntax, std::vector<UnexportedLine>& unexported,
                  ConceptRegistry registry = {})
{
    // Gives each heading its identifier, by its labels where the registry knows them. WriteSkos
    // needs these together with the same registry.
    const ConceptMatch match = MatchConcepts(parsed.Headings, registry);
    // The quotes in the Czech title make the writer escape text in the scheme as well as in the
    // concepts.
    SkosOptions options{"http://example.org/t/", {{"Tezaurus \"KZV\"", "cs"}, {"KZV thesaurus", "en"}}, syntax};
    std::string out;
    EXPECT_TRUE(WriteSkos(parsed.Headings, match.Ids, registry, options,
                          [&out](std::string_view piece) {
                              // The output comes in pieces, which are joined here. Returning true
                              // asks for the next one.
                              out += piece;
                              return true;
                          },
                          unexported));
    return out;
}

// Gives each test a folder for the files that the outside programs read, and removes it
// afterwards.
class SkosWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process number keeps test programs running at the same time apart. Tests within one
        // process use the same name one after another, which works because TearDown removes the
        // folder each time.
        folder = fs::temp_directory_path() / ("kzv-skos-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Writes the bytes unchanged and returns the path. The stream is a temporary that closes at
    // the end of its statement, so the file is complete before a command is started on it.
    fs::path Save(const std::string& name, const std::string& text)
    {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path folder;
};

// Labels with quotes, a backslash, a control character, non-Latin scripts;
// See lines, one equal to the label; See Also lines naming one heading,
// none, several, the heading's parent (States, "Praha" \ 1 of Twin B).
const char* Fixture = "^_Státy^cStates^aZemě^aStáty\r\n"
                      "^.^_Česko^cCzechia^b\"Praha\" \\ 1^bNikde^bDvojí^eStates\r\n"
                      "^.^_Ελλάδα^cGreece^dHellas\r\n"
                      "^_\"Praha\" \\ 1^c\x01Prague\r\n"
                      "^.^_Dvojí^cTwin A^bČesko\r\n"
                      "^.^_Dvojí^cTwin B^b\"Praha\" \\ 1\r\n";

// What the fixture says, in N-Triples written by hand (identifiers in file
// order: c1 Státy, c2 Česko, c3 Ελλάδα, c4 "Praha" \ 1, c5 and c6 Dvojí).
const char* Expected = R"(<http://example.org/t/> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2004/02/skos/core#ConceptScheme> .
<http://example.org/t/> <http://purl.org/dc/terms/title> "Tezaurus \"KZV\""@cs .
<http://example.org/t/> <http://purl.org/dc/terms/title> "KZV thesaurus"@en .
<http://example.org/t/> <http://www.w3.org/2004/02/skos/core#hasTopConcept> <http://example.org/t/c1> .
<http://example.org/t/> <http://www.w3.org/2004/02/skos/core#hasTopConcept> <http://example.org/t/c4> .
<http://example.org/t/c1> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2004/02/skos/core#Concept> .
<http://example.org/t/c1> <http://www.w3.org/2004/02/skos/core#inScheme> <http://example.org/t/> .
<http://example.org/t/c1> <http://www.w3.org/2004/02/skos/core#prefLabel> "Státy"@cs .
<http://example.org/t/c1> <http://www.w3.org/2004/02/skos/core#prefLabel> "States"@en .
<http://example.org/t/c1> <http://www.w3.org/2004/02/skos/core#altLabel> "Země"@cs .
<http://example.org/t/c1> <http://www.w3.org/2004/02/skos/core#topConceptOf> <http://example.org/t/> .
<http://example.org/t/c1> <http://www.w3.org/2004/02/skos/core#narrower> <http://example.org/t/c2> .
<http://example.org/t/c1> <http://www.w3.org/2004/02/skos/core#narrower> <http://example.org/t/c3> .
<http://example.org/t/c2> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2004/02/skos/core#Concept> .
<http://example.org/t/c2> <http://www.w3.org/2004/02/skos/core#inScheme> <http://example.org/t/> .
<http://example.org/t/c2> <http://www.w3.org/2004/02/skos/core#prefLabel> "Česko"@cs .
<http://example.org/t/c2> <http://www.w3.org/2004/02/skos/core#prefLabel> "Czechia"@en .
<http://example.org/t/c2> <http://www.w3.org/2004/02/skos/core#broader> <http://example.org/t/c1> .
<http://example.org/t/c2> <http://www.w3.org/2004/02/skos/core#related> <http://example.org/t/c4> .
<http://example.org/t/c2> <http://www.w3.org/2004/02/skos/core#related> <http://example.org/t/c5> .
<http://example.org/t/c3> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2004/02/skos/core#Concept> .
<http://example.org/t/c3> <http://www.w3.org/2004/02/skos/core#inScheme> <http://example.org/t/> .
<http://example.org/t/c3> <http://www.w3.org/2004/02/skos/core#prefLabel> "Ελλάδα"@cs .
<http://example.org/t/c3> <http://www.w3.org/2004/02/skos/core#prefLabel> "Greece"@en .
<http://example.org/t/c3> <http://www.w3.org/2004/02/skos/core#altLabel> "Hellas"@en .
<http://example.org/t/c3> <http://www.w3.org/2004/02/skos/core#broader> <http://example.org/t/c1> .
<http://example.org/t/c4> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2004/02/skos/core#Concept> .
<http://example.org/t/c4> <http://www.w3.org/2004/02/skos/core#inScheme> <http://example.org/t/> .
<http://example.org/t/c4> <http://www.w3.org/2004/02/skos/core#prefLabel> "\"Praha\" \\ 1"@cs .
<http://example.org/t/c4> <http://www.w3.org/2004/02/skos/core#prefLabel> "\u0001Prague"@en .
<http://example.org/t/c4> <http://www.w3.org/2004/02/skos/core#topConceptOf> <http://example.org/t/> .
<http://example.org/t/c4> <http://www.w3.org/2004/02/skos/core#narrower> <http://example.org/t/c5> .
<http://example.org/t/c4> <http://www.w3.org/2004/02/skos/core#narrower> <http://example.org/t/c6> .
<http://example.org/t/c4> <http://www.w3.org/2004/02/skos/core#related> <http://example.org/t/c2> .
<http://example.org/t/c5> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2004/02/skos/core#Concept> .
<http://example.org/t/c5> <http://www.w3.org/2004/02/skos/core#inScheme> <http://example.org/t/> .
<http://example.org/t/c5> <http://www.w3.org/2004/02/skos/core#prefLabel> "Dvojí"@cs .
<http://example.org/t/c5> <http://www.w3.org/2004/02/skos/core#prefLabel> "Twin A"@en .
<http://example.org/t/c5> <http://www.w3.org/2004/02/skos/core#broader> <http://example.org/t/c4> .
<http://example.org/t/c5> <http://www.w3.org/2004/02/skos/core#related> <http://example.org/t/c2> .
<http://example.org/t/c6> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> <http://www.w3.org/2004/02/skos/core#Concept> .
<http://example.org/t/c6> <http://www.w3.org/2004/02/skos/core#inScheme> <http://example.org/t/> .
<http://example.org/t/c6> <http://www.w3.org/2004/02/skos/core#prefLabel> "Dvojí"@cs .
<http://example.org/t/c6> <http://www.w3.org/2004/02/skos/core#prefLabel> "Twin B"@en .
<http://example.org/t/c6> <http://www.w3.org/2004/02/skos/core#broader> <http://example.org/t/c4> .
)";

// rdflib's verdict on whether the files hold the same graph as the
// expected one; its output names the triples that differ.
const char* CompareGraphs = R"(import sys
from rdflib import Graph
from rdflib.compare import to_isomorphic, graph_diff
expected = Graph().parse(sys.argv[1], format="nt")
for path, fmt in zip(sys.argv[2::2], sys.argv[3::2]):
    got = Graph().parse(path, format=fmt)
    if to_isomorphic(got) != to_isomorphic(expected):
        _, only_expected, only_got = graph_diff(to_isomorphic(expected), to_isomorphic(got))
        print(path, "missing:", sorted(only_expected), "extra:", sorted(only_got))
        sys.exit(1)
)";

} // namespace

TEST_F(SkosWriterTest, IndependentReadersFindExactlyTheMapping)
{
    ThesaurusHeadings parsed;
    ParseHeadings(std::string_view(Fixture), parsed);
    std::vector<UnexportedLine> unexported;
    // Both calls share unexported, which is why each line is expected twice further down.
    const std::string turtle = Write(parsed, RdfSyntax::Turtle, unexported);
    const std::string ntriples = Write(parsed, RdfSyntax::NTriples, unexported);
    const fs::path expected = Save("expected.nt", Expected);
    const fs::path turtlePath = Save("out.ttl", turtle);
    const fs::path ntriplesPath = Save("out.nt", ntriples);
    const fs::path script = Save("compare.py", CompareGraphs);

    // First a plain syntax check of each file by rapper. Whether the files also say the right
    // thing is left to the comparison with rdflib.
    for (const auto& [path, syntax] : {std::pair{turtlePath, "turtle"}, {ntriplesPath, "ntriples"}})
    {
        // With -q and -c rapper only parses and counts, and its output is thrown away; just the
        // exit status matters. The path is quoted for the shell.
        const std::string rapper =
            "rapper -q -c -i " + std::string(syntax) + " '" + path.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(rapper.c_str()), 0) << syntax << ":\n" << (syntax == std::string("turtle") ? turtle : ntriples);
    }
    // The script takes the expected graph first, then pairs of a path and its format. It compares
    // graphs and not text, so neither order nor abbreviations matter.
    const std::string rdflib = "/usr/bin/python3 '" + script.string() + "' '" + expected.string() + "' '" +
                               turtlePath.string() + "' turtle '" + ntriplesPath.string() + "' nt";
    EXPECT_EQ(std::system(rdflib.c_str()), 0) << turtle;

    // Twice: once from each syntax written. Nikde names no heading, Dvojí
    // two, and the States line of Česko's English list and the "Praha" \ 1
    // line of Twin B name their parents.
    std::vector<std::string> lines;
    // Heading is an index from 0, one less than the number in the identifier: 1 is Česko, which is
    // c2.
    for (const UnexportedLine& line : unexported)
        lines.push_back(std::to_string(line.Heading) + " " + line.Text);
    // Index 5 is Twin B. The See line of Státy that repeats its own label is not listed: it gives
    // no altLabel, but it is not reported as lost either.
    const std::vector<std::string> once{"1 Nikde", "1 Dvojí", "1 States", "5 \"Praha\" \\ 1"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(lines, twice);
}

TEST_F(SkosWriterTest, NTriplesAreSortedOneALineWithoutRepeats)
{
    ThesaurusHeadings parsed;
    ParseHeadings(std::string_view(Fixture), parsed);
    std::vector<UnexportedLine> unexported;
    const std::string ntriples = Write(parsed, RdfSyntax::NTriples, unexported);
    std::vector<std::string> lines;
    // Cuts the text at its line breaks. The assertion makes sure that the last line is ended too;
    // without a break to find, start could not move on.
    for (size_t start = 0; start < ntriples.size();)
    {
        const size_t end = ntriples.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(ntriples.substr(start, end - start));
        start = end + 1;
    }
    // Compares by bytes, the order that the writer must keep whatever the language of the labels.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    // Looks only at neighbours, which is enough to find any repeat because the lines are sorted.
    EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
    // Expected has one statement on each line, so its line breaks are its statements. Together
    // with the check for repeats this shows that the writer neither adds nor drops one.
    EXPECT_EQ(lines.size(), static_cast<size_t>(std::count(Expected, Expected + std::strlen(Expected), '\n')));
}

// Turtle abbreviates the concepts' URIs by the base URI; identifiers that
// would not stay valid names there (a registry may hold any) are written in
// full, and both syntaxes say the same.
TEST_F(SkosWriterTest, IdentifiersOfAnyShapeKeepTheirUris)
{
    ThesaurusHeadings parsed;
    // The labels are those of the registry below, so that each heading is matched to its odd
    // identifier and does not get a new one.
    ParseHeadings(std::string_view("^_A^cA\r\n^.^_B^cB\r\n^_C^cC\r\n^_D^cD\r\n^_E^cE\r\n"), parsed);
    ConceptRegistry registry;
    size_t line = 0;
    std::string error;
    // After the two lines at the top, each row holds an identifier, its state, its parent or "-",
    // and the two labels. In Turtle a name after a prefix cannot end in a dot, start with a hyphen
    // or hold a bare slash, so x., -1 and a/b would be misread if they were shortened.
    ASSERT_TRUE(ReadConceptRegistry("kzv-ids 1\nnext\t1\nx.\tactive\t-\tA\tA\na/b\tactive\tx.\tB\tB\n-1\tactive\t-\tC\tC\n"
                                    "1\tactive\t-\tD\tD\n\xC3\xA9\tactive\t-\tE\tE\n",
                                    registry, line, error))
        << line << ": " << error;
    std::vector<UnexportedLine> unexported;
    const std::string turtle = Write(parsed, RdfSyntax::Turtle, unexported, registry);
    const std::string ntriples = Write(parsed, RdfSyntax::NTriples, unexported, registry);
    // The line break in front makes sure that the URI is found as a subject and not as the object
    // of another statement. Lines are sorted and "-" comes before ">", so one of -1 opens the file
    // with no break before it; its further statements are found all the same.
    for (const char* subject : {"<http://example.org/t/x.> ", "<http://example.org/t/a/b> ",
                                "<http://example.org/t/-1> ", "<http://example.org/t/1> ",
                                "<http://example.org/t/\xC3\xA9> "})
        EXPECT_NE(ntriples.find(std::string("\n") + subject), std::string::npos) << subject << "\n" << ntriples;
    // The Turtle must parse at all before the comparison means anything: a badly shortened name
    // could end a statement too early.
    const fs::path turtlePath = Save("odd.ttl", turtle);
    const std::string rapper = "rapper -q -c -i turtle '" + turtlePath.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(rapper.c_str()), 0) << turtle;
    // Here the N-Triples take the place of the expected graph. The loop above has checked that
    // their URIs are in full, so the Turtle is measured against them.
    const std::string rdflib = "/usr/bin/python3 '" + Save("compare.py", CompareGraphs).string() + "' '" +
                               Save("odd.nt", ntriples).string() + "' '" + turtlePath.string() + "' turtle";
    EXPECT_EQ(std::system(rdflib.c_str()), 0) << turtle;
}

// Thousands of headings are written in many runs, on two threads: the
// Turtle, read by rapper, holds the very triples of the N-Triples, and
// these stay sorted across the runs.
TEST_F(SkosWriterTest, ALargeThesaurusWrittenInRunsSaysTheSameInBothSyntaxes)
{
    std::string text;
    // Every tenth heading is at the top, starting with H1, and the nine after it are below it: H2
    // to H10 under H1, then H11 at the top again. Each names the next one in its See Also line, H1
    // naming H2; near the end the number wraps, so H4999 names H1 and H5000 names H2.
    for (int i = 1; i <= 5000; ++i)
        text += std::string(i % 10 == 1 ? "" : "^.") + "^_H" + std::to_string(i) + "^cE" + std::to_string(i) +
                "^bH" + std::to_string(i % 4999 + 1) + "^dSee " + std::to_string(i) + "\r\n";
    ThesaurusHeadings parsed;
    ParseHeadings(std::string_view(text), parsed);
    ASSERT_EQ(parsed.Headings.size(), 5000u);
    std::vector<UnexportedLine> unexported;
    const std::string ntriples = Write(parsed, RdfSyntax::NTriples, unexported);
    const fs::path turtle = Save("large.ttl", Write(parsed, RdfSyntax::Turtle, unexported));
    const fs::path fromTurtle = folder / "from-turtle.nt";
    // Rapper keeps the order of the Turtle, so its lines are sorted here. LC_ALL=C makes sort
    // compare bytes, as the writer does; another locale could order them otherwise and make equal
    // content look different.
    const std::string rapper = "rapper -q -i turtle -o ntriples '" + turtle.string() + "' | LC_ALL=C sort -u > '" +
                               fromTurtle.string() + "'";
    // The status of a pipe is that of its last command, here sort. Statements that rapper does not
    // deliver show up in the comparison below.
    ASSERT_EQ(std::system(rapper.c_str()), 0);
    std::ifstream read(fromTurtle, std::ios::binary);
    // The extra brackets around the first iterator keep the compiler from taking this line for the
    // declaration of a function.
    const std::string readBack((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    EXPECT_EQ(readBack.size(), ntriples.size());
    // Compared as a truth value, because EXPECT_EQ would print both texts, thousands of lines
    // each, on a failure. The sizes checked before give a first hint of how far apart they are.
    EXPECT_TRUE(readBack == ntriples) << "the Turtle and the N-Triples differ";
}

// A See Also line naming a heading above or below its own, at any depth,
// makes no skos:related: SKOS holds related disjoint with
// broaderTransitive. Lines naming a sibling, a cousin or a heading of
// another branch still do. rdflib checks the output against the rule.
TEST_F(SkosWriterTest, SeeAlsoWithinTheLineOfAncestorsIsNotRelated)
{
    // The identifiers follow the lines: A is c1, B c2, C c3, B2 c4 and D c5. C stands below B, and
    // B and B2 below A.
    ThesaurusHeadings parsed;
    ParseHeadings(std::string_view("^_A^cA^bC^bB2\r\n"    // a grandchild and a child: left out
                                   "^.^_B^cB^bB2^eD\r\n"  // a sibling, another branch (English): related
                                   "^.^.^_C^cC^bA^eB\r\n" // its grandparent, its parent (English): left out
                                   "^.^_B2^cB2^bC\r\n"    // its sibling's child: related
                                   "^_D^cD^bD\r\n"),      // itself: left out
                  parsed);
    std::vector<UnexportedLine> unexported;
    const std::string ntriples = Write(parsed, RdfSyntax::NTriples, unexported);
    std::vector<std::string> lines;
    for (const UnexportedLine& line : unexported)
        lines.push_back(std::to_string(line.Heading) + " " + line.Text);
    // Lines left out are reported and not dropped silently. The numbers are indexes from 0, so 0
    // is A, 2 is C and 4 is D.
    EXPECT_EQ(lines, (std::vector<std::string>{"0 C", "0 B2", "2 A", "2 B", "4 D"}));
    std::vector<std::string> related;
    for (size_t at = ntriples.find("core#related"); at != std::string::npos; at = ntriples.find("core#related", at + 1))
    {
        // Takes the whole line around the match. On the first line rfind finds nothing, and adding
        // 1 to npos wraps round to 0, the start of the text.
        const size_t start = ntriples.rfind('\n', at) + 1;
        related.push_back(ntriples.substr(start, ntriples.find('\n', at) - start));
    }
    // The middle of such a statement: it closes the subject's URI and opens the object's, so only
    // the two identifiers differ below.
    const std::string r = "> <http://www.w3.org/2004/02/skos/core#related> <http://example.org/t/";
    // Each link is written both ways although only one heading names the other: B names B2 and D,
    // and B2 names C, which makes three pairs and six statements.
    EXPECT_EQ(related, (std::vector<std::string>{"<http://example.org/t/c2" + r + "c4> .",
                                                 "<http://example.org/t/c2" + r + "c5> .",
                                                 "<http://example.org/t/c3" + r + "c4> .",
                                                 "<http://example.org/t/c4" + r + "c2> .",
                                                 "<http://example.org/t/c4" + r + "c3> .",
                                                 "<http://example.org/t/c5" + r + "c2> ."}));

    const fs::path turtle = Save("line.ttl", Write(parsed, RdfSyntax::Turtle, unexported));
    // The query looks for two related concepts joined by one or more steps upwards, taking broader
    // and the reverse of narrower alike. An empty graph fails as well, as it would have no clash
    // to find and would pass for the wrong reason.
    const fs::path script = Save("s27.py", R"(import sys
from rdflib import Graph
g = Graph().parse(sys.argv[1], format="turtle")
clash = g.query("""PREFIX skos: <http://www.w3.org/2004/02/skos/core#>
SELECT ?a ?b WHERE { ?a skos:related ?b . ?a (skos:broader|^skos:narrower)+ ?b }""")
sys.exit(1 if len(clash) or len(g) == 0 else 0)
)");
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + turtle.string() + "'").c_str()), 0);
}

// A label may hold a NUL, as the file does: the literal keeps all of it,
// escaped, in both syntaxes, and the readers read it back whole.
TEST_F(SkosWriterTest, ALabelWithANulIsWrittenWhole)
{
    // The question marks stand for the NULs until the next line. Written straight into the
    // literal, a NUL would end the text there, because the string is made from a C string.
    std::string text = "^_A?B^cEn?glish^aS?ee\r\n";
    std::replace(text.begin(), text.end(), '?', '\0');
    ThesaurusHeadings parsed;
    ParseHeadings(std::string_view(text), parsed);
    // The length is given because a view made from the literal alone would stop at the NUL and
    // hold just "A". This shows that parsing kept the label whole, so a loss further on is the
    // writer's.
    ASSERT_EQ(parsed.Headings[0].Record->CzLabel.View(), std::string_view("A\0B", 3));
    std::vector<UnexportedLine> unexported;
    const std::string ntriples = Write(parsed, RdfSyntax::NTriples, unexported);
    EXPECT_NE(ntriples.find("core#prefLabel> \"A\\u0000B\"@cs ."), std::string::npos) << ntriples;
    const fs::path turtle = Save("nul.ttl", Write(parsed, RdfSyntax::Turtle, unexported));
    const fs::path triples = Save("nul.nt", ntriples);
    for (const auto& [path, syntax] : {std::pair{turtle, "turtle"}, {triples, "ntriples"}})
        EXPECT_EQ(std::system(("rapper -q -c -i " + std::string(syntax) + " '" + path.string() + "' >/dev/null 2>&1")
                                  .c_str()),
                  0)
            << syntax;
    // The C++ literal is raw, so \0 reaches the script as two characters and Python turns it into
    // the NUL. The script looks for each label with its language among the objects of the graph; a
    // label cut at the NUL, such as "A", would not be equal.
    const fs::path script = Save("nul.py", R"(import sys
from rdflib import Graph, Literal
for path, fmt in zip(sys.argv[1::2], sys.argv[2::2]):
    g = Graph().parse(path, format=fmt)
    labels = set(g.objects())
    for text, lang in (("A\0B", "cs"), ("En\0glish", "en"), ("S\0ee", "cs")):
        if Literal(text, lang=lang) not in labels:
            print(path, "lacks", repr(text), sorted(labels))
            sys.exit(1)
)");
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + turtle.string() + "' turtle '" +
                           triples.string() + "' nt")
                              .c_str()),
              0);
}
