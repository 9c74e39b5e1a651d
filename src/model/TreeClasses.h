#pragma once

#include "core/UndoStep.h"
#include "model/HeadingHandles.h"
#include "model/ItemData.h"
#include "model/LabelLookup.h"

#include <wx/treectrl.h>

#include <unordered_map>
#include <vector>

// The Czech tree: master of the structure, owner of every heading record.
// It holds the headings and applies the steps that change them; the commands
// a user gives are added by the window built on it.
class CzTreeBase : public wxTreeCtrl
{
public:
    CzTreeBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The record of a Czech item; null for a null item.
    ItemData* Record(const wxTreeItemId& item) const;

    bool FastDelete = false;
    bool RecordHistory = true;
    // The heading a context-menu command acts on.
    wxTreeItemId ContextItem;
    // A new heading whose label edit is about to start.
    wxTreeItemId PendingLabelEdit;
    // The headings' lasting names.
    HeadingHandles Handles;
    // The headings by their labels.
    LabelIndex Labels{*this};

    // The handle of a Czech item's heading; 0 for a null item.
    uint32_t HandleOf(const wxTreeItemId& item) const;

    // Siblings sort by label, byte by byte as the document's file holds them.
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;
    // Shows at most the first MaxShownCharacters characters of a label,
    // whoever sets it (an in-place edit sets the text typed).
    void SetItemText(const wxTreeItemId& item, const wxString& text) override;

    // Puts a record into both trees as the child of parent that follows
    // previous, or as the first child for a null previous, and gives its
    // Czech item.
    wxTreeItemId PlaceHeading(const wxTreeItemId& parent, const wxTreeItemId& previous, ItemData* record);
    // Replaces a heading's texts, and its labels in both trees.
    void SetTexts(const wxTreeItemId& item, const HeadingRecord& texts);
    // Gives a heading a new Czech (czech true) or English label; the tree
    // item's text is left to the caller (an in-place edit sets it itself).
    void SetLabel(ItemData& record, bool czech, const wxString& label);

    // A heading and its descendants as the undo history keeps them.
    KeptSubtree KeepSubtree(const wxTreeItemId& item) const;
    // Puts a kept subtree back where PlaceHeading puts a heading, with its
    // handles; gives the Czech item of its top.
    wxTreeItemId InsertSubtree(const wxTreeItemId& parent, const wxTreeItemId& previous, const KeptSubtree& subtree);
    // Deletes a heading with its descendants, keeping the lists free of them.
    void RemoveSubtree(const wxTreeItemId& item);
    // Moves a heading with its descendants to where PlaceHeading puts one;
    // gives the heading's new Czech item.
    wxTreeItemId MoveSubtree(const wxTreeItemId& item, const wxTreeItemId& parent, const wxTreeItemId& previous);
    // The handles of an item's children, in the order of the Czech tree, or
    // of the English one.
    std::vector<uint32_t> ChildHandles(const wxTreeItemId& item) const;
    std::vector<uint32_t> EnChildHandles(const wxTreeItemId& item) const;
    // Puts the children of an item into the orders given by their handles,
    // one for each tree.
    void ReorderChildren(const wxTreeItemId& item, const std::vector<uint32_t>& order,
                         const std::vector<uint32_t>& enOrder);
    // While children are reordered: compares two headings by the order asked.
    bool Reordering() const { return !childRanks.empty(); }
    int CompareRanks(const ItemData& a, const ItemData& b) const;

    // Deletes a childless heading from both trees, the English item first.
    void DeleteHeading(const wxTreeItemId& item);
    void DeleteChildsRecursive(const wxTreeItemId& item);
    // Sorts the children of the item and of every descendant that has any,
    // in both trees, with their records' reference lists; adds to the step
    // what it changes.
    void SortRecursive(const wxTreeItemId& item, UndoStep* step = nullptr);
    void ExpandChildsRecursive(const wxTreeItemId& item);
    void MoveItemAfter(const wxTreeItemId& source, const wxTreeItemId& target);
    void CopyChildsRecursive(const wxTreeItemId& oldParent, const wxTreeItemId& newParent);

    void OnItemDeleted(wxTreeEvent& event);

protected:
    CzTreeBase() = default;

private:
    // Appends a record to both trees as the last child of parent.
    wxTreeItemId AppendHeading(const wxTreeItemId& parent, ItemData* record);

    std::unordered_map<uint32_t, size_t> childRanks;

    wxDECLARE_ABSTRACT_CLASS(CzTreeBase);
    wxDECLARE_NO_COPY_CLASS(CzTreeBase);
    wxDECLARE_EVENT_TABLE();
};

// The English tree: mirrors the Czech structure. Each item carries its
// heading's record, which the Czech item owns: the English tree lets go of
// the records before it deletes items, however they are deleted.
class EnTreeBase : public wxTreeCtrl
{
public:
    EnTreeBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    ~EnTreeBase() override;

    // The record an English item shows; null for a null item.
    ItemData* Record(const wxTreeItemId& item) const;
    // Makes item the English item of the record. The record keeps naming
    // its Czech item as the item that owns it.
    void AttachRecord(const wxTreeItemId& item, ItemData* record);

    void Delete(const wxTreeItemId& item) override;
    void DeleteChildren(const wxTreeItemId& item) override;
    void DeleteAllItems() override;

    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;
    void SetItemText(const wxTreeItemId& item, const wxString& text) override;

protected:
    EnTreeBase() = default;

private:
    // Takes the records off the items below item, and off item itself when
    // asked, so that deleting them deletes no record.
    void LetGoOfRecords(const wxTreeItemId& item, bool itself);

    wxDECLARE_ABSTRACT_CLASS(EnTreeBase);
    wxDECLARE_NO_COPY_CLASS(EnTreeBase);
};

// Empties both trees and creates the two roots "/", the root current and
// the document unmodified, with nothing kept of the headings that went.
void ClearTrees();

// While one exists, no event of either tree reaches any handler: neither the
// trees' own nor, by propagation, the main window's. Deleting all items then
// runs no handler on records that are going, and costs no event dispatch.
class TreeEventsOff
{
public:
    TreeEventsOff();
    ~TreeEventsOff();
    TreeEventsOff(const TreeEventsOff&) = delete;
    TreeEventsOff& operator=(const TreeEventsOff&) = delete;
};

// Trees not redrawn while a step changes them.
class FrozenTrees
{
public:
    FrozenTrees();
    ~FrozenTrees();
    FrozenTrees(const FrozenTrees&) = delete;
    FrozenTrees& operator=(const FrozenTrees&) = delete;
};

// Children of an item in tree order.
std::vector<wxTreeItemId> ChildrenOf(const wxTreeCtrl& tree, const wxTreeItemId& item);
