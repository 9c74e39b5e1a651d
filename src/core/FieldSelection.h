#pragma once

#include "core/HeadingRecord.h"
#include "core/RecordText.h"

#include <cstdint>
#include <string_view>

// Which texts of a heading take part in a search, check or export.
struct FieldSelection
{
    bool CzLabel = false;
    bool CzSee = false;
    bool CzAlso = false;
    bool EnLabel = false;
    bool EnSee = false;
    bool EnAlso = false;
    bool SubtreeOnly = false;
    int32_t Depth = 0; // 0: no limit

    bool AnyField() const { return CzLabel || CzSee || CzAlso || EnLabel || EnSee || EnAlso; }
};

// Calls visit(text) for every chosen text of a record in the order Czech
// label, English label, then the lines of CzSee, CzAlso, EnSee and EnAlso;
// labels count also when empty, empty reference lines do not.
template <typename Visit>
void ForEachSelectedText(const HeadingRecord& record, const FieldSelection& selection, Visit visit)
{
    if (selection.CzLabel)
        visit(record.CzLabel.View());
    if (selection.EnLabel)
        visit(record.EnLabel.View());
    const std::pair<bool, const RecordText*> lists[] = {
        {selection.CzSee, &record.CzSee},
        {selection.CzAlso, &record.CzAlso},
        {selection.EnSee, &record.EnSee},
        {selection.EnAlso, &record.EnAlso},
    };
    for (const auto& [chosen, list] : lists)
        if (chosen && !list->empty())
            ForEachLineUtf8(list->View(), visit);
}
