// Any bytes as a thesaurus to import (MARC 21 records, or SKOS in Turtle,
// N-Triples or RDF/XML): the import must neither crash nor read out of
// bounds, must fail exactly when it gives an error, and what it imports must
// be a thesaurus that its own file gives back unchanged.
#include "core/HeadingRecord.h"
#include "core/HeadingWriter.h"
#include "core/ThesaurusFormat.h"
#include "core/ThesaurusImport.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ImportOptions options;
    options.KeepIds = true;
    ImportedThesaurus imported;
    std::string error;
    const bool ok = ImportThesaurus(bytes, options, imported, error);
    Check(ok == error.empty(), "an error is given exactly when the import fails");
    if (!ok)
        return 0;
    Check(imported.Ids.size() == imported.Headings.size(), "every heading has its identifier, or none");
    for (size_t i = 0; i < imported.Headings.size(); ++i)
    {
        const HeadingRef& heading = imported.Headings[i];
        Check(heading.Parent < static_cast<int32_t>(i), "a heading comes after its broader one");
        Check(heading.Depth == (heading.Parent < 0 ? 1 : imported.Headings[heading.Parent].Depth + 1),
              "a heading is one level below its broader one");
    }

    // The file written gives every heading back as it was imported.
    std::string text;
    Check(WriteThesaurusText(imported.Headings, FileTextFormat(), text), "the imported thesaurus can be written");
    FileLineReader lines(text);
    size_t index = 0;
    for (std::string_view line; lines.Next(line); ++index)
    {
        Check(index < imported.Headings.size(), "the file has no more lines than headings");
        const DepthSplit split = SplitDepth(line);
        Check(split.Depth + 1 == imported.Headings[index].Depth, "a heading's line keeps its depth");
        Check(SameTexts(ParseRecord(split.Rest), *imported.Headings[index].Record), "a heading's line keeps its texts");
    }
    Check(index == imported.Headings.size(), "every heading has its line");
    return 0;
}
