#pragma once

#include "core/ThesaurusFormat.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The nesting rules of a thesaurus file, shared by everything that reads one.
// From lines[cursor] on, each line of depth `level` is a child of `parent`;
// a line one level deeper is a child of the heading placed last at its level
// (of the level's parent when none was placed yet); a line nested deeper than
// that is skipped; a shallower line than `level` ends the walk with the
// cursor on it. The sink is asked
//   Node Place(const Node& parent, std::string_view rest, uint32_t line)
//   void Skip(std::string_view rest, uint32_t line)
// where rest is the line after its depth prefix.
template <typename Node, typename Sink>
void PlaceHeadings(const std::vector<std::string_view>& lines, uint32_t& cursor, const Node& parent, int level,
                   Sink& sink)
{
    // One frame per open level instead of one call, so that deeply nested
    // files cannot exhaust the stack.
    struct Frame
    {
        Node Parent;
        Node Last;
        int Level;
    };
    std::vector<Frame> frames{{parent, parent, level}};
    while (cursor < lines.size())
    {
        Frame& top = frames.back();
        const DepthSplit split = SplitDepth(lines[cursor]);
        if (split.Depth == top.Level)
        {
            top.Last = sink.Place(top.Parent, split.Rest, cursor);
            ++cursor;
        }
        else if (split.Depth > top.Level + 1)
        {
            sink.Skip(split.Rest, cursor);
            ++cursor;
        }
        else if (split.Depth == top.Level + 1)
        {
            frames.push_back({top.Last, top.Last, top.Level + 1});
        }
        else if (frames.size() > 1)
        {
            frames.pop_back();
        }
        else
        {
            return;
        }
    }
}
