#pragma once

#include "model/ItemData.h"

#include <memory>
#include <string_view>
#include <vector>

// The file format: one heading per line, "^." once per level, then fields
// "^" + tag + value with the tags _ a b c d e.

struct DepthSplit
{
    int Depth = 0;
    std::wstring_view Rest; // the line after its prefix and one more character
};

DepthSplit SplitDepth(std::wstring_view line);

std::unique_ptr<ItemData> ParseRecord(std::wstring_view rest);

// The record part of a heading's line, everything after the depth prefix.
wxString SerializeRecord(const ItemData& record);

// CR LF, LF and a lone CR each end a line; a terminator at the very end does
// not start a further line.
std::vector<std::wstring_view> SplitFileLines(std::wstring_view text);

// The depth prefix of a line of the given level.
wxString DepthPrefix(int level);
