#include "core/DuplicateCheck.h"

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

    // Collected in list order, so a stable sort keeps equal texts in it: the
    // same input always gives the same list.
    std::stable_sort(texts.begin(), texts.end(), [encoding](const DuplicateEntry& a, const DuplicateEntry& b) {
        return CompareInFileOrder(a.Text, b.Text, encoding) < 0;
    });

    // Distinct texts compare unequal in either encoding, so equal bytes are
    // what makes a run.
    std::vector<DuplicateEntry> duplicates;
    for (size_t start = 0; start < texts.size();)
    {
        size_t end = start + 1;
        while (end < texts.size() && texts[end].Text == texts[start].Text)
            ++end;
        if (end - start > 1)
            duplicates.insert(duplicates.end(), texts.begin() + static_cast<ptrdiff_t>(start),
                              texts.begin() + static_cast<ptrdiff_t>(end));
        start = end;
    }
    return duplicates;
}
