// kzvtool import of SKOS: what the export wrote comes back as the same
// triples, and a vocabulary from another system with each loss reported.

#include "TempDir.h"
#include "ThesaurusGenerator.h"
#include "tool/ToolRun.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace
{

// The Czech labels of a thesaurus file's headings, with their counts.
std::map<std::string, int> CzechLabels(const std::string& file)
{
    // A map keyed by label, so a label that heads two headings shows as a count of 2 instead of
    // being lost.
    std::map<std::string, int> labels;
    for (std::string line : Lines(file))
    {
        // Lines splits at the line feed alone, so a file with CR LF line ends leaves a carriage
        // return. Kept, it would become part of a label that ends its line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The mark of a Czech label; the level marks "^." may stand before it. Lines without it,
        // such as a header or a blank line, are passed over.
        const size_t start = line.find("^_");
        if (start == std::string::npos)
            continue;
        // The label runs to the next "^", which opens another field, or to the end of the line. In
        // "^.^_Child^cEn" start is 2 and end is 9, so the five characters from 4 on give "Child".
        const size_t end = line.find('^', start + 2);
        ++labels[line.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2)];
    }
    return labels;
}

// Each test gets a new fixture object, and so a TempDir of its own, in which the names t.nt or
// out.kzv can be used again without meeting the files of another test.
class SkosImportTool : public ::testing::Test
{
protected:
    std::string Path(const std::string& name) const { return temp.Path(name).string(); }

    // Exports the thesaurus as N-Triples and Turtle (and so RDF/XML), imports
    // each with a new registry and exports that again: the same triples.
    void ExpectSameTriplesBack(const std::string& name)
    {
        // Both exports below use this one registry, so the Turtle and the N-Triples name the
        // concepts alike. No --base is passed here: the callers run an export with --base before
        // they call this.
        const std::string file = Path(name);
        const std::string ids = file + ".ids";
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next line.
        const ToolRun turtle = Tool({"skos", file, "--title", "Test", "--ids", ids, "-o", Path("t.ttl")});
        ASSERT_EQ(turtle.Status, 0) << turtle.Err;
        const ToolRun ntriples =
            Tool({"skos", file, "--title", "Test", "--ids", ids, "--format", "ntriples", "-o", Path("t.nt")});
        ASSERT_EQ(ntriples.Status, 0) << ntriples.Err;
        // RDF/XML is made from the Turtle by rapper, so the third input was written by another
        // program than kzvtool.
        ASSERT_EQ(RunShell("rapper -q -i turtle -o rdfxml '" + Path("t.ttl") + "' > '" + Path("t.rdf") + "'").Status,
                  0);
        // The measure for the three round trips. The comparison is by bytes, so the order of the
        // triples counts as well as their content.
        const std::string expected = ReadBytes(Path("t.nt"));
        // Guards against two nearly empty exports that would agree without showing anything.
        ASSERT_GT(expected.size(), 1000u);
        for (const std::string input : {"t.nt", "t.ttl", "t.rdf"})
        {
            // The registry is named after the input, for example t.ttl.ids, and not after the
            // thesaurus. The identifiers must therefore come out of the imported triples; the
            // registry of the first export is not at hand to supply them.
            const std::string back = Path(input + ".kzv"), backIds = Path(input + ".ids");
            const ToolRun imported = Tool({"import", Path(input), "--ids", backIds, "-o", back});
            EXPECT_EQ(imported.Status, 0) << input << ": " << imported.Err;
            // Same title and format as for the expected file; what differs is the thesaurus, its
            // registry and the output name.
            const ToolRun again = Tool(
                {"skos", back, "--title", "Test", "--ids", backIds, "--format", "ntriples", "-o", Path(input + ".nt")});
            ASSERT_EQ(again.Status, 0) << again.Err;
            // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both files in full when
            // they differ.
            EXPECT_TRUE(ReadBytes(Path(input + ".nt")) == expected) << input << " gives other triples";
        }
    }

    TempDir temp;
};

} // namespace

TEST_F(SkosImportTool, TheSampleComesBackAsTheSameTriples)
{
    // Works on a copy, so that files written beside the thesaurus do not land in the source
    // folder.
    temp.Write("sample.kzv", ReadBytes(KZV_SOURCE_DIR "/examples/sample.kzv"));
    ASSERT_EQ(Tool({"skos", Path("sample.kzv"), "--base", "http://example.org/thesaurus/"}).Status, 0);
    ExpectSameTriplesBack("sample.kzv");
}

TEST_F(SkosImportTool, AGeneratedThesaurusWithDeprecatedConceptsComesBackAsTheSameTriples)
{
    // Exported once, then changed: headings deleted leave deprecated
    // concepts, new ones new numbers.
    const std::string generated = GenerateThesaurus(3000, FileEncoding::Utf8);
    temp.Write("g.kzv", generated);
    ASSERT_EQ(Tool({"skos", Path("g.kzv"), "--base", "http://example.org/g#"}).Status, 0);
    // Written over the same name, so the next export meets the registry that belongs to g.kzv and
    // can tell which headings are gone.
    temp.Write("g.kzv", ChangeHeadings(generated, 2, 20));
    ExpectSameTriplesBack("g.kzv");
    // Reads the export the helper left behind. Without a deprecated concept in it, the round trip
    // would have passed without touching the case this test is for.
    EXPECT_NE(ReadBytes(Path("t.nt")).find("owl#deprecated"), std::string::npos);
}

TEST_F(SkosImportTool, AForeignVocabularyComesOverWithEachLossReportedOnce)
{
    // The script writes one vocabulary in two formats and prints the labels that the import must
    // yield, one to a line.
    const ShellRun written = RunShell("/usr/bin/python3 " KZV_SOURCE_DIR "/tests/tool/skos/foreign.py '" +
                                      Path("f.ttl") + "' '" + Path("f.rdf") + "'");
    ASSERT_EQ(written.Status, 0);
    const std::vector<std::string> expected = Lines(written.Output);
    ASSERT_GT(expected.size(), 20u);

    // Two schemes: one must be chosen.
    const ToolRun unchosen = Tool({"import", Path("f.ttl")});
    // Status 2 stands for an import that was refused. Below, 1 is an import that went through with
    // losses, and 0 in the other tests one without any.
    EXPECT_EQ(unchosen.Status, 2);
    EXPECT_NE(unchosen.Err.find("several concept schemes"), std::string::npos) << unchosen.Err;
    EXPECT_NE(unchosen.Err.find("choose one with --scheme"), std::string::npos) << unchosen.Err;

    for (const std::string input : {"f.ttl", "f.rdf"})
    {
        // Without -o the thesaurus comes out on standard output, where CzechLabels reads it.
        const ToolRun run = Tool({"import", Path(input), "--scheme", "http://vocab.example.net/id/scheme"});
        EXPECT_EQ(run.Status, 1) << input;
        const std::map<std::string, int> labels = CzechLabels(run.Out);
        for (const std::string& label : expected)
        {
            // A line "x|y" names two labels of which exactly one may become a heading, once:
            // counts of 1 and 0 add up to 1 and pass, while 1 and 1 or 0 and 0 fail. A line
            // without a bar must occur once itself. The calls of count come before at, which
            // throws for a label that is not there.
            const size_t bar = label.find('|');
            const int count = bar == std::string::npos
                                  ? (labels.count(label) ? labels.at(label) : 0)
                                  : (labels.count(label.substr(0, bar)) ? labels.at(label.substr(0, bar)) : 0) +
                                        (labels.count(label.substr(bar + 1)) ? labels.at(label.substr(bar + 1)) : 0);
            EXPECT_EQ(count, 1) << input << ": " << label;
        }
        // Neither the label of the other scheme's concept nor that of a deprecated one may turn up
        // as a heading.
        EXPECT_EQ(labels.count("Cizí"), 0u);
        EXPECT_EQ(labels.count("Zastaralé old1"), 0u);

        // Each loss once, then the counts by kind.
        std::map<std::string, int> reported;
        // Cuts the input's path off the front, so that "<path>: not imported: x" becomes ": not
        // imported: x" and one list serves both files. A line shorter than the path would make
        // substr throw.
        for (const std::string& line : Lines(run.Err))
            ++reported[line.substr(Path(input).size())];
        for (const auto& [line, count] : reported)
            EXPECT_EQ(count, 1) << line;
        const std::string prefix = ": not imported: ";
        // The last entries are totals by kind, and they count reports, not occurrences:
        // skos:scopeNote 2 times and skos:definition 1 time are two reports, hence "notes: 2". The
        // label without a language, "de" and "fr" likewise give 3.
        for (const std::string expectedLoss : {
                 "concept <http://other.example.net/id/f1>: of another concept scheme only, so no heading",
                 "concept <http://vocab.example.net/id/poly>: a second broader concept \"Pojem 2\"; the first is kept",
                 "concept <http://vocab.example.net/id/old1>: deprecated, so no heading",
                 "concept <http://vocab.example.net/id/old2>: deprecated, so no heading",
                 "labels without a language, 1 time (first in concept <http://vocab.example.net/id/n5>)",
                 "labels in the language \"de\", 1 time (first in concept <http://vocab.example.net/id/n4>)",
                 "labels in the language \"fr\", 1 time (first in concept <http://vocab.example.net/id/n4>)",
                 "mappings to other schemes skos:exactMatch, 1 time (first in concept <http://vocab.example.net/id/n6>)",
                 "mappings to other schemes skos:closeMatch, 1 time (first in concept <http://vocab.example.net/id/n7>)",
                 "property <http://purl.org/dc/terms/modified>, 1 time (first in concept <http://vocab.example.net/id/n8>)",
                 "second labels: 1", "broader loops: 1", "deprecated concepts: 2", "concepts of other schemes: 1",
                 "labels in other languages: 3", "notes: 2", "mappings to other schemes: 2", "other properties: 1"})
            EXPECT_EQ(reported.count(prefix + expectedLoss), 1u) << input << ": " << expectedLoss << "\n" << run.Err;
        // These four are looked for as fragments, since the rest of their lines is not laid down
        // here.
        EXPECT_NE(run.Err.find(": a second Czech label "), std::string::npos);
        EXPECT_NE(run.Err.find("notes skos:scopeNote, 2 times"), std::string::npos);
        EXPECT_NE(run.Err.find("notes skos:definition, 1 time"), std::string::npos);
        EXPECT_NE(run.Err.find("leads round to itself"), std::string::npos);
    }
}

TEST_F(SkosImportTool, BrokenSkosIsRefusedWithItsLineAndNothingIsWritten)
{
    // Neither file exists beforehand, and the cases share the paths, so a file left by one of them
    // is noticed at once.
    const std::string out = Path("out.kzv"), ids = Path("out.ids");
    const std::vector<std::pair<std::string, std::string>> cases{
        {"@prefix skos: <http://www.w3.org/2004/02/skos/core#> .\n<http://a/b> a skos:Concept ;\n"
         " skos:prefLabel \"x\"@cs\n<http://a/c> a skos:Concept .\n",
         "line 4: "},
        {"<?xml version=\"1.0\"?>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n<rdf:Description>\n",
         "line "},
        {"<http://a/b> <http://a/p> <http://a/c> .\n", "no SKOS concept"},
    };
    for (const auto& [bytes, message] : cases)
    {
        // Turtle, XML and plain triples are all stored as in.rdf, so the right message depends on
        // the content being recognised, not the file name.
        const std::string input = temp.Write("in.rdf", bytes).string();
        const ToolRun run = Tool({"import", input, "-o", out, "--ids", ids});
        EXPECT_EQ(run.Status, 2);
        // rfind with position 0 gives 0 just when the text starts with the given string.
        EXPECT_EQ(run.Err.rfind("kzvtool: " + input + ": cannot be imported: " + message, 0), 0u) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(ids));
    }
    // A large file streams through the parser: the error still has its
    // line, and a folder or a missing file cannot be read.
    std::string large = "@prefix skos: <http://www.w3.org/2004/02/skos/core#> .\n";
    // One concept to a line after the prefix line makes 5001 lines.
    for (int i = 0; i < 5000; ++i)
        large += "<http://a/c" + std::to_string(i) + "> a skos:Concept ; skos:prefLabel \"C " + std::to_string(i) +
                 "\"@cs .\n";
    const std::string largeFile = temp.Write("large.ttl", large).string();
    const ToolRun read = Tool({"import", largeFile});
    EXPECT_EQ(read.Status, 0) << read.Err;
    EXPECT_EQ(CzechLabels(read.Out).size(), 5000u);
    temp.Write("large.ttl", large + "<http://a/x> a skos:Concept ;\n");
    const ToolRun broken = Tool({"import", largeFile, "-o", out});
    EXPECT_EQ(broken.Status, 2);
    EXPECT_EQ(broken.Err.rfind("kzvtool: " + largeFile + ": cannot be imported: line 5003: ", 0), 0u) << broken.Err;
    EXPECT_FALSE(std::filesystem::exists(out));
    // Another message than for broken content: "cannot be read" in place of "cannot be imported",
    // again with status 2.
    for (const std::string& unreadable : {temp.Root().string(), Path("missing.ttl")})
    {
        const ToolRun run = Tool({"import", unreadable});
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Err.rfind("kzvtool: " + unreadable + ": cannot be read: ", 0), 0u) << run.Err;
    }

    // A language tag must be one.
    const ToolRun wrong = Tool({"import", Path("in.rdf"), "--cs", "c s"});
    // in.rdf still holds the last case above, which would give status 2 as well. It is the usage
    // text that shows the tag was turned down.
    EXPECT_EQ(wrong.Status, 2);
    EXPECT_NE(wrong.Err.find("usage: kzvtool"), std::string::npos);
}
