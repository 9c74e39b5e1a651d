#include "model/HeadingMatching.h"

#include "app/Globals.h"
#include "model/ItemData.h"
#include "model/ReferenceList.h"
#include "model/TreeClasses.h"

std::vector<wxString> MatchingTexts(const ItemData& record, const wxString& pattern,
                                    const FieldSelection& selection)
{
    std::vector<wxString> found;
    if (selection.CzLabel && MatchesPattern(record.CzLabel, pattern))
        found.push_back(record.CzLabel);
    if (selection.EnLabel && MatchesPattern(record.EnLabel, pattern))
        found.push_back(record.EnLabel);
    const std::pair<bool, const wxString*> lists[] = {
        {selection.CzSee, &record.CzSee},
        {selection.CzAlso, &record.CzAlso},
        {selection.EnSee, &record.EnSee},
        {selection.EnAlso, &record.EnAlso},
    };
    for (const auto& [chosen, list] : lists)
    {
        if (!chosen || list->empty())
            continue;
        for (wxString& line : SplitReferenceLines(*list))
            if (MatchesPattern(line, pattern))
                found.push_back(std::move(line));
    }
    return found;
}

MyStringListClass FindInItem(const wxTreeItemId& item, const wxString& pattern, const FieldSelection& selection)
{
    MyStringListClass texts;
    if (const ItemData* record = CzTree->Record(item))
        for (wxString& text : MatchingTexts(*record, pattern, selection))
            texts.Append(std::move(text));
    return texts;
}

void FindRecursive(const wxString& pattern, const wxTreeItemId& start, ItemIdTextListClass& results,
                   const FieldSelection& selection, int level)
{
    WalkBelow(*CzTree, start, selection.Depth, level, [&](const wxTreeItemId& item) {
        if (const ItemData* record = CzTree->Record(item))
            for (wxString& text : MatchingTexts(*record, pattern, selection))
                results.Append({item, std::move(text)});
        return true;
    });
}
