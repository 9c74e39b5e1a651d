// Any bytes as a thesaurus file: decoding, line splitting, nesting, parsing
// and writing must neither crash nor break their promises.
#include "core/HeadingList.h"
#include "core/RecordText.h"
#include "core/ShortenedText.h"
#include "core/TextEncoding.h"
#include "core/ThesaurusFormat.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The size is passed along because the input may hold zero bytes, which would otherwise end
    // the string early.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const DecodedText decoded = DecodeFileBytes(bytes);
    Check(IsValidUtf8(decoded.Utf8), "decoded text is UTF-8");

    // Decoding loses nothing: the text encodes back to the file's bytes.
    std::string encoded = decoded.Format.ByteOrderMark ? "\xEF\xBB\xBF" : "";
    // The byte order mark is a flag beside the text, not part of it, so it has to be in front
    // before EncodeText appends the rest.
    Check(EncodeText(decoded.Utf8, decoded.Format.Encoding, encoded), "decoded text encodes");
    Check(encoded == bytes, "decoded text encodes to the same bytes");

    // The lines are views that own no text, so decoded has to outlive them.
    const std::vector<std::string_view> lines = SplitFileLines(decoded.Utf8);
    for (std::string_view line : lines)
        Check(line.find_first_of("\r\n") == std::string_view::npos, "lines hold no line break");

    ThesaurusHeadings thesaurus;
    ParseHeadings(lines, thesaurus);
    Check(thesaurus.Headings.size() + thesaurus.SkippedLines.size() == lines.size(), "every line is used once");
    for (size_t i = 0; i < thesaurus.Headings.size(); ++i)
    {
        const HeadingRef& heading = thesaurus.Headings[i];
        // Depth counts from 1 here, and a negative Parent stands for none.
        if (heading.Parent < 0)
            Check(heading.Depth == 1, "a top heading has depth 1");
        else
        {
            // This comes first because Check aborts when it fails: the next check uses Parent as
            // an index and relies on its being in range.
            Check(static_cast<size_t>(heading.Parent) < i, "a parent comes before its children");
            Check(heading.Depth == thesaurus.Headings[static_cast<size_t>(heading.Parent)].Depth + 1,
                  "a child is one level below its parent");
        }
        const HeadingRecord& record = *heading.Record;
        const RecordText line = SerializeRecord(record);
        Check(IsValidUtf8(line.View()), "a written line is UTF-8");
        Check(line.View().find_first_of("\r\n") == std::string_view::npos, "a written line holds no line break");
        const HeadingRecord again = ParseRecord(SplitDepth(line.View()).Rest);
        // Only the labels are compared after one writing, as the reference lists may still change
        // once.
        Check(again.CzLabel == record.CzLabel && again.EnLabel == record.EnLabel, "labels survive writing");
        // Writing is stable from the second time on: a list whose first line
        // is only blanks is written with an empty first line, which the next
        // reading drops.
        const RecordText second = SerializeRecord(again);
        // Three writings are involved: line, second, and one made from second; the last two must
        // be equal.
        Check(SerializeRecord(ParseRecord(SplitDepth(second.View()).Rest)) == second,
              "writing a line written twice changes nothing");
        std::string out;
        // Reading must not bring in a character that the file's own encoding lacks.
        Check(EncodeText(line.View(), decoded.Format.Encoding, out), "a read record encodes in its file's encoding");

        for (const RecordText* text : {&record.CzLabel, &record.CzSee, &record.EnAlso})
        {
            Check(IsValidUtf8(ShortenedText(text->View(), 7).utf8_string()), "a shortened text is UTF-8");
            // Nothing is asked of the result or the flag; the call only has to get through any
            // text without crashing.
            bool shortened = false;
            ShortenedLines(text->View(), shortened, 3);
            ForEachLineUtf8(text->View(), [](std::string_view piece) { Check(!piece.empty(), "pieces are not empty"); });
        }
        if (i > 0)
        {
            const std::string_view a = thesaurus.Headings[i - 1].Record->CzLabel.View();
            const std::string_view b = record.CzLabel.View();
            // Each heading is compared with the one before it, in both directions. Only the signs
            // count: -1 one way and 5 the other is consistent, while -1 both ways would be an
            // order no sort could use.
            const int ab = CompareInFileOrder(a, b, decoded.Format.Encoding);
            const int ba = CompareInFileOrder(b, a, decoded.Format.Encoding);
            Check((ab < 0) == (ba > 0) && (ab == 0) == (ba == 0), "comparison is antisymmetric");
        }
    }
    return 0;
}
