#include "core/DuplicateCheck.h"

#include "core/TextIndex.h"

#include <algorithm>

std::vector<DuplicateEntry> FindDuplicates(const HeadingList& list, const FieldSelection& selection,
                                           FileEncoding encoding)
{
    std::vector<DuplicateEntry> texts;
    texts.reserve(list.size() * ((selection.CzLabel ? 1 : 0) + (selection.EnLabel ? 1 : 0) + 1));
    for (size_t i = 0; i < list.size(); ++i)
        ForEachSelectedText(*list[i].Record, selection, [&](std::string_view text) {
            texts.push_back({static_cast<uint32_t>(i), text});
        });

    // Equal texts found by hashing, so that only the duplicated texts are
    // sorted; each distinct text once.
    TextIndex index(texts.size());
    std::vector<uint32_t> ids(texts.size());
    std::vector<uint32_t> counts;
    counts.reserve(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        ids[i] = index.Add(texts[i].Text);
        if (ids[i] == counts.size())
            counts.push_back(0);
        ++counts[ids[i]];
    }

    // The prefixes decide most comparisons without a visit to the texts,
    // which lie scattered over the records.
    struct Doubled
    {
        std::array<uint64_t, 2> Prefix;
        uint32_t Id;
    };
    std::vector<Doubled> doubled;
    for (uint32_t id = 0; id < counts.size(); ++id)
        if (counts[id] > 1)
            doubled.push_back({FileOrderPrefix(index.Text(id), encoding), id});
    std::sort(doubled.begin(), doubled.end(), [&index, encoding](const Doubled& a, const Doubled& b) {
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix;
        return CompareInFileOrder(index.Text(a.Id), index.Text(b.Id), encoding) < 0;
    });

    // Each run gets its place in the result, then the occurrences fill it in
    // list order: the same input always gives the same list.
    std::vector<size_t> next(counts.size());
    size_t total = 0;
    for (const Doubled& run : doubled)
    {
        next[run.Id] = total;
        total += counts[run.Id];
    }
    std::vector<DuplicateEntry> duplicates(total);
    for (size_t i = 0; i < texts.size(); ++i)
        if (counts[ids[i]] > 1)
            duplicates[next[ids[i]]++] = texts[i];
    return duplicates;
}
