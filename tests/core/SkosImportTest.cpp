// SKOS read into a thesaurus: the mapping, what is lost, and broken input.

#include "core/ImportedThesaurus.h"

#include "core/HeadingWriter.h"
#include "core/RdfStatements.h"
#include "core/SkosImport.h"
#include "core/ThesaurusImport.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace
{

const std::string Prefixes = "@prefix skos: <http://www.w3.org/2004/02/skos/core#> .\n"
                             "@prefix owl: <http://www.w3.org/2002/07/owl#> .\n"
                             "@prefix : <http://example.org/t/> .\n";

// Ends each line, the last one too, with \r\n, as the text of the headings does. No lines give an
// empty text.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Imports what must be refused and returns the message. The expectation does not end the test, so
// if the import succeeds the caller goes on and compares the text that is in error then.
std::string ImportError(const std::string& bytes, ImportOptions options = {})
{
    ImportedThesaurus imported;
    std::string error;
    EXPECT_FALSE(ImportThesaurus(bytes, options, imported, error));
    return error;
}

} // namespace

TEST(SkosImport, ConceptsBecomeHeadingsInTheOrderTheyFirstCame)
{
    // The narrower concept comes first, named by the later one's
    // skos:narrower; related concepts give See Also lines both ways.
    const std::string turtle = Prefixes + R"(
:s a skos:ConceptScheme ; skos:hasTopConcept :water .
:rivers a skos:Concept ; skos:inScheme :s ; skos:prefLabel "Řeky"@cs , "Rivers"@EN ;
    skos:altLabel "Toky"@cs , "Potoky"@cs , "Streams"@en ; skos:related :sea .
:water a skos:Concept ; skos:topConceptOf :s ; skos:prefLabel "Voda"@cs ; skos:narrower :rivers , :lakes .
:lakes a skos:Concept ; skos:prefLabel "Jezera"@cs ; skos:broader :water .
:sea a skos:Concept ; skos:inScheme :s ; skos:prefLabel "Moře"@cs , "Sea"@en ; skos:related :rivers .
)";
    // Statements given twice are one statement.
    const ImportedThesaurus imported = Import(turtle + turtle);
    // In these lines ^_ opens the Czech label and ^c the English one, ^a and ^d their alternative
    // labels, ^b and ^e the related headings in Czech and English; each ^. is one level down.
    // "Rivers"@EN lands in ^c although the option's tag differs in case. Voda has no English label
    // and so no ^c.
    EXPECT_EQ(FileText(imported), Joined({"^_Voda", "^.^_Řeky^aToky^aPotoky^bMoře^cRivers^dStreams^eSea",
                                          "^.^_Jezera", "^_Moře^bŘeky^cSea^eRivers"}));
    EXPECT_TRUE(imported.Losses.empty()) << ImportLossText(imported.Losses.front());
    // One identifier for each heading, in the order of the headings and not of the file: :rivers
    // is described before :water but stands below it.
    EXPECT_EQ(imported.Ids, (std::vector<std::string>{"water", "rivers", "lakes", "sea"}));
    EXPECT_EQ(imported.Registry.BaseUri, "http://example.org/t/");

    // Other language tags, compared without regard to case.
    ImportOptions options;
    options.CzechLanguage = "CS-cz";
    options.EnglishLanguage = "en-gb";
    // The options replace the two languages instead of adding to them: with "en-gb" chosen, a
    // label in plain "en" is foreign, and is counted as a loss.
    const ImportedThesaurus tagged = Import(Prefixes + ":a a skos:Concept ; skos:prefLabel \"A\"@cs-CZ , "
                                                       "\"B\"@en-GB , \"C\"@en .\n",
                                            options);
    EXPECT_EQ(FileText(tagged), Joined({"^_A^cB"}));
    ASSERT_EQ(tagged.Losses.size(), 1u);
    EXPECT_EQ(ImportLossText(tagged.Losses[0]),
              "labels in the language \"en\", 1 time (first in concept <http://example.org/t/a>)");
}

TEST(SkosImport, WhatTheThesaurusCannotHoldIsReportedOnce)
{
    // Each concept here brings losses of its own. :a has second labels, notes, a mapping, a
    // foreign property and two broader concepts; :b hangs below a concept of another scheme; :c
    // and :d are each broader than the other; :old is deprecated. The \n in the label of :c is
    // Turtle's escape, since the C++ literal is raw, so the label holds a real line break.
    const std::string turtle = Prefixes + R"(
@prefix dct: <http://purl.org/dc/terms/> .
:s a skos:ConceptScheme .
:other a skos:ConceptScheme .
:a a skos:Concept ; skos:inScheme :s ; skos:prefLabel "A"@cs , "A2"@cs , "Ä"@de , "plain" ;
    skos:scopeNote "n1"@cs ; skos:definition "d"@cs ; skos:exactMatch <http://other.org/x> ;
    dct:modified "2020" ; skos:broader :b , :c .
:b a skos:Concept ; skos:inScheme :s ; skos:prefLabel "B"@cs ; skos:scopeNote "n2"@cs ; skos:broader :x .
:c a skos:Concept ; skos:inScheme :s ; skos:prefLabel "C\nD^E"@cs ; skos:broader :d .
:d a skos:Concept ; skos:inScheme :s ; skos:prefLabel "D"@cs ; skos:broader :c .
:x a skos:Concept ; skos:inScheme :other ; skos:prefLabel "X"@cs ; skos:scopeNote "not counted"@cs .
:old a skos:Concept ; skos:inScheme :s ; skos:prefLabel "Old"@cs ; owl:deprecated true .
)";
    ImportOptions options;
    options.Scheme = "http://example.org/t/s";
    // Given twice, each statement is still one, and each loss reported once.
    const ImportedThesaurus imported = Import(turtle + turtle, options);
    // :b loses its broader :x and goes to the top; :a keeps the first of its two, :b, and stands
    // below it. The loop is cut at :d, which goes to the top with :c below. The label "C\nD^E"
    // becomes "C DE": the line break turns into a space, and the ^, which would start a code in
    // the file, is dropped.
    EXPECT_EQ(FileText(imported), Joined({"^_B", "^.^_A", "^_D", "^.^_C DE"}));
    const auto losses = LossesByKind(imported);
    using K = ImportLossKind;
    const std::string a = "concept <http://example.org/t/a>";
    // Losses that concern one concept name it and say what was done instead. They show labels as
    // they stand after the import, hence "C DE" below and not the text of the source.
    EXPECT_EQ(losses.at(K::SecondLabel), std::vector<std::string>{a + ": a second Czech label \"A2\"; the first is kept"});
    EXPECT_EQ(losses.at(K::SecondBroader), std::vector<std::string>{a + ": a second broader concept \"C DE\"; the first is kept"});
    EXPECT_EQ(losses.at(K::UnknownBroader),
              std::vector<std::string>{"concept <http://example.org/t/b>: its broader concept \"X\" is no concept of "
                                       "the scheme; the heading is placed at the top"});
    EXPECT_EQ(losses.at(K::BroaderLoop),
              std::vector<std::string>{"concept <http://example.org/t/d>: its broader concept \"C DE\" leads round "
                                       "to itself; the heading is placed at the top"});
    EXPECT_EQ(losses.at(K::OtherScheme),
              std::vector<std::string>{"concept <http://example.org/t/x>: of another concept scheme only, so no heading"});
    EXPECT_EQ(losses.at(K::DeprecatedConcept),
              std::vector<std::string>{"concept <http://example.org/t/old>: deprecated, so no heading"});
    EXPECT_EQ(losses.at(K::ChangedText).size(), 1u);
    // Losses of one sort are gathered into a line for each language or property, with how often it
    // occurred and the first concept it was met in. The lines do not follow the file, where the
    // "de" label comes before the one without a language.
    EXPECT_EQ(losses.at(K::OtherLanguage),
              (std::vector<std::string>{"labels without a language, 1 time (first in " + a + ")",
                                        "labels in the language \"de\", 1 time (first in " + a + ")"}));
    // The two scope notes are those of :a and :b. The note of :x is left out of the count, because
    // that concept gives no heading at all.
    EXPECT_EQ(losses.at(K::Note), (std::vector<std::string>{"notes skos:definition, 1 time (first in " + a + ")",
                                                            "notes skos:scopeNote, 2 times (first in " + a + ")"}));
    EXPECT_EQ(losses.at(K::Mapping),
              std::vector<std::string>{"mappings to other schemes skos:exactMatch, 1 time (first in " + a + ")"});
    EXPECT_EQ(losses.at(K::OtherProperty),
              std::vector<std::string>{"property <http://purl.org/dc/terms/modified>, 1 time (first in " + a + ")"});
    // Adds up the kinds above: seven with one loss each, from the second label to the changed
    // text, two languages, two sorts of notes, one mapping and one property, so 13. A loss of a
    // kind not looked at above would show here.
    EXPECT_EQ(imported.Losses.size(), 13u);

    // With a registry the deprecated concept is kept there, and no loss.
    options.KeepIds = true;
    // The registry of the import holds only the concept that has no heading any more. The four
    // living ones are not in it; their identifiers stand in Ids, as the next test shows.
    const ImportedThesaurus keeping = Import(turtle, options);
    EXPECT_EQ(LossesByKind(keeping).count(K::DeprecatedConcept), 0u);
    ASSERT_EQ(keeping.Registry.Size(), 1u);
    EXPECT_EQ(keeping.Registry[0].Id, "old");
    EXPECT_EQ(keeping.Registry[0].CzLabel, "Old");
    EXPECT_TRUE(keeping.Registry[0].Deprecated);

    // Two schemes and none chosen: which they are.
    EXPECT_EQ(ImportError(turtle), "several concept schemes, and none chosen: <http://example.org/t/s>, "
                                   "<http://example.org/t/other>");
    // A chosen scheme that the file lacks is an error and not an empty result; the message lists
    // the schemes there are to choose from.
    options.Scheme = "http://example.org/t/nothing";
    EXPECT_EQ(ImportError(turtle, options), "no concept scheme <http://example.org/t/nothing> in the file; its "
                                            "schemes: <http://example.org/t/s>, <http://example.org/t/other>");
}

TEST(SkosImport, IdentifiersAreTheUrisAfterTheSchemesNamespace)
{
    const std::string turtle = Prefixes + R"(
<http://example.org/t/scheme> a skos:ConceptScheme .
:c2 a skos:Concept ; skos:inScheme <http://example.org/t/scheme> ; skos:prefLabel "A"@cs .
<http://elsewhere.org/c1> a skos:Concept ; skos:prefLabel "B"@cs .
:c99999999 a skos:Concept ; skos:prefLabel "Far"@cs .
_:blank a skos:Concept ; skos:prefLabel "Blank"@cs .
:c5 a skos:Concept ; skos:prefLabel "Gone"@cs ; skos:broader :c2 ; owl:deprecated true .
)";
    ImportOptions options;
    options.KeepIds = true;
    const ImportedThesaurus imported = Import(turtle, options);
    // Four headings, as :c5 is deprecated and gives none. An empty identifier means that the
    // heading gets a new one when the registry is written; each of these three is also reported as
    // a BadId.
    EXPECT_EQ(imported.Ids, (std::vector<std::string>{"c2", "", "", ""}));
    const auto losses = LossesByKind(imported);
    ASSERT_EQ(losses.at(ImportLossKind::BadId).size(), 3u);
    EXPECT_EQ(losses.at(ImportLossKind::BadId)[0],
              "concept <http://elsewhere.org/c1>: its URI is not the base URI <http://example.org/t/> and an "
              "identifier a registry can keep; the heading gets a new one");

    ConceptRegistry registry;
    size_t line = 0;
    std::string error;
    // Writes the registry as text and reads it again, so the entries compared below have gone
    // through the file format and its checks.
    ASSERT_TRUE(ReadConceptRegistry(ImportedRegistryText(imported), registry, line, error)) << line << ": " << error;
    EXPECT_EQ(registry.BaseUri, "http://example.org/t/");
    // Keyed by identifier, so the comparison does not depend on the order in which the registry
    // keeps its entries.
    std::map<std::string, std::string> entries;
    for (size_t e = 0; e < registry.Size(); ++e)
        entries[std::string(registry.IdAt(e))] = (registry.DeprecatedAt(e) ? "deprecated " : "active ") +
                                                 std::string(registry.ParentAt(e)) + " " +
                                                 std::string(registry.CzLabelAt(e));
    // Each value is the state, the parent and the Czech label with a space between them; an empty
    // parent leaves two spaces. The headings without an identifier get c6, c7 and c8, counting on
    // from c5, the highest one taken. The unused numbers below it, c1, c3 and c4, are entered as
    // deprecated without a label, so that they are not given out. c5 keeps its parent and label.
    EXPECT_EQ(entries, (std::map<std::string, std::string>{{"c1", "deprecated  "},
                                                           {"c2", "active  A"},
                                                           {"c3", "deprecated  "},
                                                           {"c4", "deprecated  "},
                                                           {"c5", "deprecated c2 Gone"},
                                                           {"c6", "active  B"},
                                                           {"c7", "active  Far"},
                                                           {"c8", "active  Blank"}}));
}

// The concepts form one ring of 100000, so following the broader links by recursion would need as
// many stack frames. It also checks that a ring this long is cut in just one place.
TEST(SkosImport, AChainAHundredThousandDeepIsReadWithoutRecursion)
{
    const int depth = 100000;
    std::string ntriples;
    // Starts with the > that closes the subject: uri below is left open, so that the end of the
    // statement can be put straight after it.
    const std::string typed = "> <http://www.w3.org/1999/02/22-rdf-syntax-ns#type> "
                                "<http://www.w3.org/2004/02/skos/core#Concept> .\n";
    for (int i = 0; i < depth; ++i)
    {
        const std::string uri = "<http://example.org/t/c" + std::to_string(i + 1);
        ntriples += uri + typed;
        ntriples += uri + "> <http://www.w3.org/2004/02/skos/core#prefLabel> \"H" + std::to_string(i) + "\"@cs .\n";
        // Concept c1 points at c100000 and every other one at the concept before it, c2 at c1 and
        // c3 at c2, which closes the ring.
        ntriples += uri + "> <http://www.w3.org/2004/02/skos/core#broader> <http://example.org/t/c" +
                    std::to_string(i == 0 ? depth : i) + "> .\n";
    }
    const ImportedThesaurus imported = Import(ntriples);
    ASSERT_EQ(imported.Headings.size(), static_cast<size_t>(depth));
    // The label of a concept is one behind its number, so H1 is c2. The link cut is the one from
    // c2 to c1: c2 goes to the top, c3 to c100000 follow below one another, and c1 comes last.
    // Depth counts from 1, so the last of 100000 headings is at depth 100000.
    EXPECT_EQ(imported.Headings.front().Record->CzLabel.View(), "H1");
    EXPECT_EQ(imported.Headings.back().Depth, depth);
    ASSERT_EQ(imported.Losses.size(), 1u);
    EXPECT_EQ(imported.Losses[0].Kind, ImportLossKind::BroaderLoop);
    EXPECT_TRUE(imported.Losses[0].Concept);
}

TEST(SkosImport, BrokenInputIsRefusedWithItsLine)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Just some text\n", "neither MARC 21 records (ISO 2709 or MARCXML) nor SKOS (Turtle, N-Triples or RDF/XML)"},
        {Prefixes + ":a a skos:Concept ;\n\n skos:prefLabel \"A\"@cs\n:b a skos:Concept .\n", "line 7: "},
        {Prefixes + ":a a skos:Concept ; skos:prefLabel \"unended .\n", "line 4: "},
        {"<http://a/b> <http://a/p> nope:x .\n", "the prefix of nope:x is not declared"},
        {Prefixes + ":a skos:prefLabel \"A\"@cs .\n", "no SKOS concept (skos:Concept) in the file"},
        {"<?xml version=\"1.0\"?>\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "  <rdf:Description rdf:about=\"http://a/b\">\n  </rdf:Descriptio>\n</rdf:RDF>\n",
         "line 4: "},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
         "xmlns:skos=\"http://www.w3.org/2004/02/skos/core#\">\n"
         "<skos:Concept rdf:about=\"http://a/b\"><skos:prefLabel xml:lang=\"cs\">&e;</skos:prefLabel></skos:Concept>"
         "</rdf:RDF>\n",
         ""},
    };
    for (const auto& [bytes, start] : cases)
    {
        ImportedThesaurus imported;
        std::string error;
        // The outcome is not checked yet, because what is expected depends on the case.
        const bool read = ImportThesaurus(bytes, {}, imported, error);
        if (start.empty())
        {
            // An external entity is never loaded: it reads as nothing, or
            // the file is refused.
            if (read)
            {
                // The entity names the system's passwd file, which has a line starting with
                // "root:". Finding that in a label would mean that the file had been read into the
                // thesaurus.
                for (const HeadingRecord& record : imported.Records)
                    EXPECT_EQ(record.CzLabel.View().find("root:"), std::string_view::npos);
            }
            continue;
        }
        EXPECT_FALSE(read) << bytes;
        // rfind from position 0 can only match at the very start, so this asks whether the message
        // begins with the expected text.
        EXPECT_EQ(error.rfind(start, 0), 0u) << error;
    }
}

TEST(SkosImport, RdfXmlAndTurtleDeliverTheSameStatements)
{
    // The relative URIs "a" and "b" get their full form from xml:base here and from @base in the
    // Turtle below. Both say only that a has the narrower concept b; nothing states the broader
    // link, so the import has to work it out from the other end.
    const std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a comment -->
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns:skos="http://www.w3.org/2004/02/skos/core#"
         xml:base="http://example.org/t/">
  <skos:Concept rdf:about="a">
    <skos:prefLabel xml:lang="cs">Á</skos:prefLabel>
    <skos:narrower rdf:resource="b"/>
  </skos:Concept>
  <skos:Concept rdf:about="b"><skos:prefLabel xml:lang="cs">B</skos:prefLabel></skos:Concept>
</rdf:RDF>
)";
    ImportFormat format;
    ASSERT_TRUE(RecognizeImportFormat(xml, format));
    EXPECT_EQ(format, ImportFormat::RdfXml);
    const std::string turtle = "# comment\n@base <http://example.org/t/> .\n"
                               "@prefix skos: <http://www.w3.org/2004/02/skos/core#> .\n"
                               "<a> a skos:Concept ; skos:prefLabel \"Á\"@cs ; skos:narrower <b> .\n"
                               "<b> a skos:Concept ; skos:prefLabel \"B\"@cs .\n";
    // The first line is a comment, so the format must be told from what follows it.
    ASSERT_TRUE(RecognizeImportFormat(turtle, format));
    EXPECT_EQ(format, ImportFormat::Turtle);
    ImportOptions options;
    options.KeepIds = true;
    for (const std::string& bytes : {xml, turtle})
    {
        const ImportedThesaurus imported = Import(bytes, options);
        // One expectation for both formats: if the base were ignored in one of them, its
        // identifiers would differ from "a" and "b".
        EXPECT_EQ(FileText(imported), Joined({"^_Á", "^.^_B"}));
        EXPECT_EQ(imported.Ids, (std::vector<std::string>{"a", "b"}));
        EXPECT_TRUE(imported.Losses.empty());
    }

    // RDF/XML without rdf:RDF: the root is a concept itself.
    const std::string rootConcept = "<skos:Concept xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                                    "xmlns:skos=\"http://www.w3.org/2004/02/skos/core#\" rdf:about=\"http://a/b\">"
                                    "<skos:prefLabel xml:lang=\"cs\">Kořen</skos:prefLabel></skos:Concept>\n";
    ASSERT_TRUE(RecognizeImportFormat(rootConcept, format));
    EXPECT_EQ(format, ImportFormat::RdfXml);
    EXPECT_EQ(FileText(Import(rootConcept)), Joined({"^_Kořen"}));

    // A relative URI without a base stays under the import's own.
    std::vector<std::string> subjects;
    std::string error;
    ASSERT_TRUE(ReadRdfStatements(
        "<x> <http://a/p> \"v\" .\n", RdfInputSyntax::Turtle,
        [&](const RdfStatement& statement) {
            subjects.emplace_back(statement.Subject);
            return true;
        },
        error))
        << error;
    EXPECT_EQ(subjects, std::vector<std::string>{std::string(RdfDefaultBase) + "x"});
}

// The parser runs ahead on its own thread: what the sink sees must still be
// every statement in order, and the reading must end however the sink ends.
TEST(SkosImport, StatementsComeInOrderWhateverEndsTheReading)
{
    constexpr int Count = 100'000; // many more than are ever in flight
    std::string turtle;
    for (int i = 0; i < Count; ++i)
        turtle += "<http://a/" + std::to_string(i) + "> <http://a/p> \"v\" .\n";
    std::string error;
    int seen = 0;
    // Uses seen both as the count and as the number expected next, so a statement lost, repeated
    // or out of place fails at once. Set seen to 0 before each reading, or the numbers no longer
    // fit.
    const auto counting = [&](const RdfStatement& statement) {
        EXPECT_EQ(statement.Subject, "http://a/" + std::to_string(seen));
        ++seen;
        return true;
    };
    ASSERT_TRUE(ReadRdfStatements(turtle, RdfInputSyntax::Turtle, counting, error)) << error;
    EXPECT_EQ(seen, Count);

    // A syntax error far in: everything before it came, then the error.
    seen = 0;
    // Each statement fills one line, so the faulty one added at the end is on line Count + 1. The
    // statements before it must all reach the sink, although the parser may meet the error while
    // some of them still wait.
    EXPECT_FALSE(ReadRdfStatements(turtle + "<http://a/x> nope .\n", RdfInputSyntax::Turtle, counting, error));
    EXPECT_EQ(seen, Count);
    EXPECT_EQ(error.rfind("line " + std::to_string(Count + 1) + ": ", 0), 0u) << error;

    // The sink stops early: nothing comes after.
    seen = 0;
    // Returns true for nine statements and false at the tenth. Whatever the parser has read ahead
    // by then must be dropped, so seen stays at 10.
    EXPECT_FALSE(ReadRdfStatements(
        turtle, RdfInputSyntax::Turtle, [&](const RdfStatement&) { return ++seen < 10; }, error));
    EXPECT_EQ(seen, 10);
    // Stopping counts as a failure, with a message of its own, so a caller can tell it from a
    // syntax error.
    EXPECT_EQ(error, "stopped");

    // The sink throws: the exception reaches the caller, the parser ends.
    seen = 0;
    EXPECT_THROW(ReadRdfStatements(
                     turtle, RdfInputSyntax::Turtle,
                     [&](const RdfStatement&) {
                         // Throws late, after thousands of statements, when the parser is well
                         // under way on its thread. The exception has to come back on the caller's
                         // side, and that thread has to end for the test to go on.
                         if (++seen == 20'000)
                             throw std::runtime_error("out of room");
                         return true;
                     },
                     error),
                 std::runtime_error);
    EXPECT_EQ(seen, 20'000);
}

TEST(SkosImport, TheEditorsTextsOfTheLossesAreTheReportsWithoutACatalog)
{
    // Without a catalog the editor shows what kzvtool reports.
    for (int kind = 0; kind <= static_cast<int>(ImportLossKind::OtherProperty); ++kind)
        for (const bool ofConcept : {false, true})
            for (const std::string& detail : {std::string(), std::string("en")})
            {
                // The loops take each kind from 0 up to OtherProperty, with and without a concept
                // and a detail. A kind added after OtherProperty would not be covered until the
                // bound is moved.
                ImportLoss loss{static_cast<ImportLossKind>(kind), "http://example.org/t/c1", detail, "Voda", 3};
                loss.Concept = ofConcept;
                EXPECT_EQ(ImportLossTranslated(loss).utf8_string(), ImportLossText(loss)) << kind << " " << ofConcept;
            }
}
