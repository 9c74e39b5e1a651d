// Files in the writer's own form, built from the fuzzer's bytes, must come
// back byte for byte after reading and writing.
#include "core/HeadingList.h"
#include "core/HeadingWriter.h"
#include "core/TextEncoding.h"
#include "core/ThesaurusFormat.h"
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// A value as the writer can write it: any bytes but "^", CR and LF.
std::string Value(FuzzedDataProvider& input, size_t maxLength)
{
    std::string value = input.ConsumeRandomLengthString(maxLength);
    for (char& c : value)
        if (c == '^' || c == '\r' || c == '\n')
            c = 'x';
    return value;
}

// The fields of one reference list: the first value is not empty (an empty
// first line is lost on reading), and blanks next to a line break inside the
// list are not kept, so no value but the first starts with one and none but
// the last ends with one.
void AppendList(std::string& line, char tag, FuzzedDataProvider& input)
{
    std::vector<std::string> values(input.ConsumeIntegralInRange<size_t>(0, 3));
    for (size_t k = 0; k < values.size(); ++k)
    {
        std::string& value = values[k];
        value = Value(input, 12);
        if (k == 0 && value.empty())
            value = "v";
        if (k > 0 && !value.empty() && value.front() == ' ')
            value.front() = 'b';
        if (k + 1 < values.size() && !value.empty() && value.back() == ' ')
            value.back() = 'e';
    }
    for (const std::string& value : values)
    {
        line += '^';
        line += tag;
        line += value;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool byteOrderMark = input.ConsumeBool();
    std::string file;
    const size_t lineCount = input.ConsumeIntegralInRange<size_t>(0, 12);
    int depth = 0;
    for (size_t i = 0; i < lineCount; ++i)
    {
        depth = i == 0 ? 0 : input.ConsumeIntegralInRange<int>(0, depth + 1);
        std::string line;
        for (int d = 0; d < depth; ++d)
            line += "^.";
        const std::string czLabel = Value(input, 16);
        if (!czLabel.empty())
            line += "^_" + czLabel;
        AppendList(line, 'a', input);
        AppendList(line, 'b', input);
        const std::string enLabel = Value(input, 16);
        if (!enLabel.empty())
            line += "^c" + enLabel;
        AppendList(line, 'd', input);
        AppendList(line, 'e', input);
        file += line + "\r\n";
    }
    // The writer puts a byte order mark only before UTF-8.
    if (byteOrderMark && IsValidUtf8(file))
        file.insert(0, "\xEF\xBB\xBF");

    // Read as the editor reads a file, written as it writes one.
    const DecodedText decoded = DecodeFileBytes(file);
    ThesaurusHeadings thesaurus;
    ParseHeadings(SplitFileLines(decoded.Utf8), thesaurus);
    std::string written;
    Check(WriteThesaurusText(thesaurus.Headings, decoded.Format, written), "a line that was read encodes");
    if (written != file)
        Broken("round trip changed the file", file + "\n---\n" + written);
    return 0;
}
