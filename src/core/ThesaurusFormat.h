#pragma once

#include "core/HeadingRecord.h"

#include <string>
#include <string_view>
#include <vector>

// The file format: one heading per line, "^." once per level, then fields
// "^" + tag + value with the tags _ a b c d e. Lines are handled as UTF-8.

struct DepthSplit
{
    int Depth = 0;
    std::string_view Rest; // the line after its prefix and one more character
};

DepthSplit SplitDepth(std::string_view line);

// Whether the line is written as a heading: after its "^." prefix, "^" and
// one of the tags. Any other line is read as a heading all the same, an
// empty or odd one: a text that is no thesaurus has such lines.
bool IsHeadingLine(std::string_view line);

// The record of a heading line's rest. Fields may come in any order; a
// repeated label field replaces, a repeated list field adds a line.
HeadingRecord ParseRecord(std::string_view rest);

// The record part of a heading's line, everything after the depth prefix.
RecordText SerializeRecord(const HeadingRecord& record);

// Appends the same to a line being built.
void AppendSerializedRecord(std::string& line, const HeadingRecord& record);

// The lines of a file text one after another. CR LF, LF and a lone CR each
// end a line; a terminator at the very end does not start a further line.
class FileLineReader
{
public:
    explicit FileLineReader(std::string_view text) : text(text) {}
    // The next line, or false after the last one.
    bool Next(std::string_view& line);

private:
    std::string_view text;
    size_t position = 0;
    size_t nextLf = std::string_view::npos; // the first LF from position on, or the text's size
};

// All of them at once.
std::vector<std::string_view> SplitFileLines(std::string_view text);
