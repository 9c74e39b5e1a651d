/*
 * Finds the heading that carries a label, Czech or English. LinkToCzId answers a pattern with
 * wildcards by walking the whole tree, and gives null when several labels fit; other texts go to
 * LabelIndex, which maps label hashes to handles in one table for each language. The index is
 * built at the first Find and again after the numbering changes, and Add and Remove keep it in
 * step between.
 */
#include "model/LabelLookup.h"

#include "core/RecordText.h"
#include "model/TreeClasses.h"
#include "model/TreeWalk.h"

namespace
{

std::string_view LabelOfRecord(const ItemData& record, bool czech)
{
    return (czech ? record.CzLabel : record.EnLabel).View();
}

// The walk that answers a wildcard pattern.
wxTreeItemId MatchPattern(CzTreeBase* tree, const std::string& pattern, bool czech)
{
    wxTreeItemId found;
    int matches = 0;
    WalkPreOrder(*tree, tree->GetRootItem(), [&](const wxTreeItemId& item, int) {
        const ItemData* record = tree->Record(item);
        if (!record)
            return true;
        if (WildcardMatchUtf8(LabelOfRecord(*record, czech), pattern))
        {
            found = item;
            ++matches;
        }
        return matches < 2; // a second match already makes the label ambiguous
    });
    return matches == 1 ? found : wxTreeItemId();
}

} // namespace

wxTreeItemId LinkToCzId(CzTreeBase* tree, const wxString& text, bool czech)
{
    if (text.empty())
        return wxTreeItemId();
    const std::string utf8 = text.utf8_string();
    if (HasWildcards(utf8))
        return MatchPattern(tree, utf8, czech);
    return tree->Labels.Find(utf8, czech);
}

bool LabelIndex::Built() const
{
    // 0 means not built, as the numbering of the handles starts at 1; a Clear of the handles
    // raises it and so makes the tables stale.
    return numbering != 0 && numbering == tree.Handles.Numbering();
}

std::string_view LabelIndex::LabelOf(uint32_t handle, bool czech) const
{
    const ItemData* record = tree.Record(tree.Handles.Item(handle));
    return record ? LabelOfRecord(*record, czech) : std::string_view();
}

wxTreeItemId LabelIndex::Find(std::string_view text, bool czech)
{
    if (text.empty())
        return wxTreeItemId();
    if (!Built())
        Build();
    // The tables hold hashes, not texts, so the labels are read through the callback for
    // comparison.
    const LabelCarriers carriers =
        CarriersOf(tables[czech], text, [&](uint32_t handle) { return LabelOf(handle, czech); });
    return tree.Handles.Item(carriers.One());
}

bool LabelIndex::Holds(const ItemData& record) const
{
    // Before the build a change need not be recorded, since Build reads the records anyway. The
    // root is never indexed.
    return Built() && &record != tree.Record(tree.GetRootItem());
}

void LabelIndex::Add(const ItemData& record)
{
    if (!Holds(record))
        return;
    for (const bool czech : {false, true})
        if (const std::string_view label = LabelOfRecord(record, czech); !label.empty())
            tables[czech].Insert(LabelTable::Hash(label), record.Handle);
}

// Must run while the record still has the labels it was added with, or the hashes would not match.
void LabelIndex::Remove(const ItemData& record)
{
    if (!Holds(record))
        return;
    for (const bool czech : {false, true})
        if (const std::string_view label = LabelOfRecord(record, czech); !label.empty())
            if (!tables[czech].Erase(LabelTable::Hash(label), record.Handle))
            {
                // Not what the trees hold: built again when next asked.
                Clear();
                return;
            }
}

void LabelIndex::Clear()
{
    for (LabelTable& table : tables)
        table.Clear();
    numbering = 0;
}

void LabelIndex::Build()
{
    Clear();
    // Every handle given names at most one heading: room for all at once.
    for (LabelTable& table : tables)
        table.Reserve(tree.Handles.Count());
    // Set before the loop, because Add does nothing until Built() is true.
    numbering = tree.Handles.Numbering();
    // In the order of the handles, which is mostly the order the records lie
    // in memory: much quicker than following the tree's items.
    for (uint32_t handle = 1; handle < tree.Handles.Count(); ++handle)
        if (const ItemData* record = tree.Record(tree.Handles.Item(handle)))
            Add(*record);
}

wxString LabelProblem(const wxString& label)
{
    if (label.find_first_of("^\r\n") != wxString::npos)
        return wxString::Format(_("A label cannot hold \"^\" or a line break: %s"), label);
    return wxString();
}
