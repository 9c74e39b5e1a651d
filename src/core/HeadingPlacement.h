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
// The lines come from a source that is asked
//   bool Get(uint32_t index, std::string_view& line)
// for the line at cursor, false past the last one.
template <typename Node, typename Sink, typename LineSource>
void PlaceHeadings(LineSource& lines, uint32_t& cursor, const Node& parent, int level, Sink& sink)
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
    std::string_view line;
    while (lines.Get(cursor, line))
    {
        Frame& top = frames.back();
        const DepthSplit split = SplitDepth(line);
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

// Lines split before.
class SplitLineSource
{
public:
    explicit SplitLineSource(const std::vector<std::string_view>& lines) : lines(lines) {}
    bool Get(uint32_t index, std::string_view& line) const
    {
        if (index >= lines.size())
            return false;
        line = lines[index];
        return true;
    }

private:
    const std::vector<std::string_view>& lines;
};

// Lines split as the walk reaches them, so that a file's lines are never
// all held at once. The walk asks for each line once or more, in order.
class ReadLineSource
{
public:
    explicit ReadLineSource(std::string_view text) : reader(text) {}
    bool Get(uint32_t index, std::string_view& line)
    {
        if (index != current)
        {
            if (!reader.Next(last))
                return false;
            current = index;
        }
        line = last;
        return true;
    }

private:
    FileLineReader reader;
    uint32_t current = UINT32_MAX;
    std::string_view last;
};

template <typename Node, typename Sink>
void PlaceHeadings(const std::vector<std::string_view>& lines, uint32_t& cursor, const Node& parent, int level,
                   Sink& sink)
{
    SplitLineSource source(lines);
    PlaceHeadings(source, cursor, parent, level, sink);
}
