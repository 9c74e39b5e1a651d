/*
 * Indexes the labels of each language, then looks up every See Also line in its own language's
 * index, so a Czech line that matches just an English label is dead.
 */
#include "core/DeadLinkCheck.h"

#include "core/TextIndex.h"

std::vector<DeadLink> FindDeadLinks(const HeadingList& list)
{
    // Sized to the headings: every lookup costs constant time.
    TextIndex czLabels(list.size()), enLabels(list.size());
    for (const HeadingRef& heading : list)
    {
        czLabels.Add(heading.Record->CzLabel.View());
        enLabels.Add(heading.Record->EnLabel.View());
    }

    std::vector<DeadLink> dead;
    // Needs both indexes complete: a line may name a heading that comes later in the list.
    for (size_t i = 0; i < list.size(); ++i)
    {
        const HeadingRecord& record = *list[i].Record;
        const auto heading = static_cast<uint32_t>(i);
        ForEachLineUtf8(record.CzAlso.View(), [&](std::string_view line) {
            if (czLabels.Find(line) == TextIndex::None)
                dead.push_back({heading, false, line});
        });
        ForEachLineUtf8(record.EnAlso.View(), [&](std::string_view line) {
            if (enLabels.Find(line) == TextIndex::None)
                dead.push_back({heading, true, line});
        });
    }
    return dead;
}
