/*
 * Holds list rows as offsets into one shared string, where a text ends at the start of the next
 * entry's text or at the end of the string. Entries and texts must therefore grow and shrink
 * together, in the same order. A sorted index of the named headings is built when Names first
 * needs it; adding and removing single entries then maintain it, and Clear drops it.
 */
#include "core/ListEntries.h"

#include "core/HugePages.h"
#include "core/ShortenedText.h"

#include <algorithm>

void ListEntries::Reserve(size_t count, size_t textBytes)
{
    // A check may fill tens of megabytes at once.
    ReserveInHugePages(entries, count);
    ReserveInHugePages(texts, textBytes);
}

void ListEntries::Add(std::string_view utf8, Heading heading)
{
    // The start is the buffer's size before the text is appended, so this must come first.
    entries.push_back({heading, texts.size()});
    texts.append(utf8);
    // A heading named twice may stand here twice, which the binary search tolerates.
    if (namedValid && heading)
        named.insert(std::upper_bound(named.begin(), named.end(), heading), heading);
}

void ListEntries::Add(const wxString& text, Heading heading)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    Add(std::string_view(utf8.data(), utf8.length()), heading);
}

void ListEntries::Clear()
{
    // Swapped out, not cleared: a list of a million entries gives its memory back.
    std::vector<Entry>().swap(entries);
    std::string().swap(texts);
    std::vector<Heading>().swap(named);
    namedValid = false;
}

std::string_view ListEntries::Text(size_t index) const
{
    const size_t start = entries[index].Start;
    return std::string_view(texts).substr(start, End(index) - start);
}

wxString ListEntries::Shown(size_t index) const
{
    return ShortenedText(Text(index));
}

size_t ListEntries::Longest() const
{
    size_t longest = std::string_view::npos, bytes = 0;
    // The npos test lets the first entry win even with an empty text; among equals the earliest
    // stays.
    for (size_t i = 0; i < entries.size(); ++i)
        if (const size_t size = End(i) - entries[i].Start; longest == std::string_view::npos || size > bytes)
        {
            longest = i;
            bytes = size;
        }
    return longest;
}

bool ListEntries::Names(Heading heading) const
{
    if (!heading)
        return false;
    if (!namedValid)
    {
        named.clear();
        named.reserve(entries.size());
        for (const Entry& entry : entries)
            if (entry.Named)
                named.push_back(entry.Named);
        std::sort(named.begin(), named.end());
        named.erase(std::unique(named.begin(), named.end()), named.end());
        named.shrink_to_fit();
        namedValid = true;
    }
    return std::binary_search(named.begin(), named.end(), heading);
}

size_t ListEntries::Remove(const std::unordered_set<Heading>& headings, size_t before)
{
    size_t removedBefore = 0, kept = 0, textEnd = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].Named && headings.count(entries[i].Named))
        {
            if (i < before)
                ++removedBefore;
            continue;
        }
        // Texts move down within the buffer, never past one not yet moved.
        const size_t start = entries[i].Start, size = End(i) - start;
        std::copy(texts.begin() + start, texts.begin() + start + size, texts.begin() + textEnd);
        // Since kept never exceeds i, the next entry's start is still the old one when End reads
        // it. With texts of 3, 5 and 2 bytes and the second removed, the third moves from 8 to 3.
        entries[kept++] = {entries[i].Named, textEnd};
        textEnd += size;
    }
    if (kept == entries.size())
        return 0;
    entries.resize(kept);
    texts.resize(textEnd);
    // Dropping elements leaves the rest sorted, so the index stays valid.
    if (namedValid)
        named.erase(std::remove_if(named.begin(), named.end(), [&](Heading h) { return headings.count(h) > 0; }),
                    named.end());
    return removedBefore;
}
