/*
 * Matches a wildcard pattern against the selected texts of headings, for one item or for
 * everything below one. Both functions look records up in the Czech tree, turn the pattern into
 * UTF-8 once and let ForEachMatch hand over the texts that fit.
 */
#include "model/HeadingMatching.h"

#include "core/ReferenceList.h"
#include "model/Globals.h"
#include "model/ItemData.h"
#include "model/TreeClasses.h"
#include "model/TreeWalk.h"

namespace
{

// Calls found for every chosen text of the record that matches the UTF-8
// pattern, in the order of the fields.
template <typename Found>
void ForEachMatch(const HeadingRecord& record, std::string_view pattern, const FieldSelection& selection, Found found)
{
    ForEachSelectedText(record, selection, [&](std::string_view text) {
        if (WildcardMatchUtf8(text, pattern))
            found(text);
    });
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
                     [&](std::string_view text) { texts.push_back(ToWx(text)); });
    return texts;
}

void FindRecursive(const wxString& pattern, const wxTreeItemId& start, ItemIdTextListClass& results,
                   const FieldSelection& selection, int level)
{
    // Levels count from start's children; the walk's depths from 1.
    const int32_t depthLimit = selection.Depth;
    // Without this return, a limit one below level would give a maxDepth of 0, which means no
    // limit.
    if (depthLimit != 0 && depthLimit < level)
        return;
    // With a selection depth of 3 and level 2, start's children are at level 2 and the walk goes 3
    // - 2 + 1 = 2 deep, down to level 3.
    const int maxDepth = depthLimit == 0 ? 0 : depthLimit - level + 1;
    const std::string utf8Pattern = pattern.utf8_string();
    WalkPreOrder(
        *CzTree, start,
        [&](const wxTreeItemId& item, int) {
            if (const ItemData* record = CzTree->Record(item))
                ForEachMatch(*record, utf8Pattern, selection,
                             [&](std::string_view text) { results.push_back({item, ToWx(text)}); });
            return true;
        },
        maxDepth);
}
