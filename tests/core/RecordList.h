#pragma once

// Headings for the window-free checks, written as the record part of file
// lines ("_label^bline^ctext"), all at the top of the list.

#include "core/HeadingList.h"
#include "core/ThesaurusFormat.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct RecordList
{
    RecordList(std::initializer_list<const char*> rests)
    {
        for (const char* rest : rests)
            Add(ParseRecord(rest));
    }

    // The list points into the records.
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    HeadingRecord& Add(HeadingRecord record)
    {
        Records.push_back(std::move(record));
        List.push_back({&Records.back(), -1, 1});
        return Records.back();
    }

    std::deque<HeadingRecord> Records;
    HeadingList List;
};

// A thesaurus from its lines, joined with CR LF as files have them.
inline ThesaurusHeadings ParseLines(const std::vector<const char*>& lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    ThesaurusHeadings parsed;
    ParseHeadings(std::string_view(text), parsed);
    return parsed;
}
