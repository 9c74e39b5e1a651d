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
    std::vector<uint32_t> doubled;
    for (uint32_t id = 0; id < counts.size(); ++id)
        if (counts[id] > 1)
            doubled.push_back(id);
    std::sort(doubled.begin(), doubled.end(), [&index, encoding](uint32_t a, uint32_t b) {
        return CompareInFileOrder(index.Text(a), index.Text(b), encoding) < 0;
    });

    // Each run gets its place in the result, then the occurrences fill it in
    // list order: the same input always gives the same list.
    std::vector<size_t> next(counts.size());
    size_t total = 0;
    for (uint32_t id : doubled)
    {
        next[id] = total;
        total += counts[id];
    }
    std::vector<DuplicateEntry> duplicates(total);
    for (size_t i = 0; i < texts.size(); ++i)
        if (counts[ids[i]] > 1)
            duplicates[next[ids[i]]++] = texts[i];
    return duplicates;
}
