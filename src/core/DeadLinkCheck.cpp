#include "core/DeadLinkCheck.h"

#include <unordered_set>

std::vector<DeadLink> FindDeadLinks(const HeadingList& list)
{
    // Sized to the headings: every lookup costs constant time.
    std::unordered_set<std::string_view> czLabels(list.size()), enLabels(list.size());
    for (const HeadingRef& heading : list)
    {
        czLabels.insert(heading.Record->CzLabel.View());
        enLabels.insert(heading.Record->EnLabel.View());
    }

    std::vector<DeadLink> dead;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const HeadingRecord& record = *list[i].Record;
        const auto heading = static_cast<uint32_t>(i);
        ForEachLineUtf8(record.CzAlso.View(), [&](std::string_view line) {
            if (!czLabels.count(line))
                dead.push_back({heading, false, line});
        });
        ForEachLineUtf8(record.EnAlso.View(), [&](std::string_view line) {
            if (!enLabels.count(line))
                dead.push_back({heading, true, line});
        });
    }
    return dead;
}
