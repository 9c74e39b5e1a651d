#include "model/HeadingMatching.h"

#include "app/Globals.h"
#include "model/ItemData.h"
#include "model/ReferenceList.h"
#include "model/TreeClasses.h"

namespace
{

// Calls found for every text of the record that matches the UTF-8 pattern,
// in the order of the fields.
template <typename Found>
void ForEachMatch(const ItemData& record, std::string_view pattern, const FieldSelection& selection, Found found)
{
    if (selection.CzLabel && WildcardMatchUtf8(record.CzLabel.View(), pattern))
        found(record.CzLabel.View());
    if (selection.EnLabel && WildcardMatchUtf8(record.EnLabel.View(), pattern))
        found(record.EnLabel.View());
    const std::pair<bool, const RecordText*> lists[] = {
        {selection.CzSee, &record.CzSee},
        {selection.CzAlso, &record.CzAlso},
        {selection.EnSee, &record.EnSee},
        {selection.EnAlso, &record.EnAlso},
    };
    for (const auto& [chosen, list] : lists)
    {
        if (!chosen || list->empty())
            continue;
        for (std::string_view line : SplitLinesUtf8(list->View()))
            if (WildcardMatchUtf8(line, pattern))
                found(line);
    }
}

wxString ToWx(std::string_view utf8)
{
    return wxString::FromUTF8Unchecked(utf8.data(), utf8.size());
}

} // namespace

MyStringListClass FindInItem(const wxTreeItemId& item, const wxString& pattern, const FieldSelection& selection)
{
    MyStringListClass texts;
    if (const ItemData* record = CzTree->Record(item))
        ForEachMatch(*record, pattern.utf8_string(), selection,
                     [&](std::string_view text) { texts.Append(ToWx(text)); });
    return texts;
}

void FindRecursive(const wxString& pattern, const wxTreeItemId& start, ItemIdTextListClass& results,
                   const FieldSelection& selection, int level)
{
    const std::string utf8Pattern = pattern.utf8_string();
    WalkBelow(*CzTree, start, selection.Depth, level, [&](const wxTreeItemId& item) {
        if (const ItemData* record = CzTree->Record(item))
            ForEachMatch(*record, utf8Pattern, selection,
                         [&](std::string_view text) { results.Append({item, ToWx(text)}); });
        return true;
    });
}
