#pragma once

// The entries of a result or history list, held for a list control that
// asks for the text of the rows it draws only. A check may list a million
// entries: each costs its text and 16 bytes (the heading it names and where
// its text starts in one buffer of all texts), nothing per entry besides.

#include "core/TwoThreads.h"

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class ListEntries
{
public:
    // What an entry names: a heading's tree item id, opaque here; null for
    // an entry that names no heading.
    using Heading = void*;

    void Reserve(size_t entries, size_t textBytes = 0);
    // Appends an entry; the text is kept whole, as UTF-8.
    void Add(std::string_view utf8, Heading heading);
    void Add(const wxString& text, Heading heading);
    // Appends count entries at once, textOf(i) and namedOf(i) giving each.
    // A check may list a million texts that lie scattered in memory: they are
    // copied on two threads, which may both call textOf.
    template <typename TextOf, typename NamedOf>
    void AddMany(size_t count, TextOf&& textOf, NamedOf&& namedOf);
    void Clear();

    size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    Heading HeadingOf(size_t index) const { return entries[index].Named; }
    // The whole text, UTF-8.
    std::string_view Text(size_t index) const;
    // The text as the list shows it: shortened as the trees show labels.
    wxString Shown(size_t index) const;
    // The entry whose text has the most bytes, the widest row as far as can
    // be told without measuring them all; npos when there is none.
    size_t Longest() const;

    // True when an entry names the heading. The first call after the
    // entries were replaced sorts their headings once; appending and
    // removing keep that order.
    bool Names(Heading heading) const;

    // Removes the entries that name one of the headings, keeping the order
    // of the others; returns how many entries before `before` went (to keep
    // a selection on its entry).
    size_t Remove(const std::unordered_set<Heading>& headings, size_t before = 0);

private:
    struct Entry
    {
        Heading Named;
        size_t Start; // of its text in texts
    };
    std::vector<Entry> entries;
    std::string texts;
    // The headings named, sorted, once asked for.
    mutable std::vector<Heading> named;
    mutable bool namedValid = false;

    size_t End(size_t index) const
    {
        return index + 1 < entries.size() ? entries[index + 1].Start : texts.size();
    }
};

template <typename TextOf, typename NamedOf>
void ListEntries::AddMany(size_t count, TextOf&& textOf, NamedOf&& namedOf)
{
    const size_t first = entries.size();
    size_t end = texts.size();
    for (size_t i = 0; i < count; ++i)
        end += std::string_view(textOf(i)).size();
    Reserve(first + count, end);
    for (size_t i = 0, start = texts.size(); i < count; ++i)
    {
        entries.push_back({namedOf(i), start});
        start += std::string_view(textOf(i)).size();
    }
    texts.resize(end);
    const auto copy = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
        {
            const std::string_view text = textOf(i);
            text.copy(texts.data() + entries[first + i].Start, text.size());
        }
    };
    RunBeside([&] { copy(count / 2, count); }, [&] { copy(0, count / 2); });
    namedValid = false;
}
