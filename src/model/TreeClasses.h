#pragma once

#include "model/ItemData.h"

#include <wx/treectrl.h>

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
    ItemData UndoData;

    // Siblings sort by label, byte by byte as the document's file holds them.
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;
    // Shows at most the first MaxShownCharacters characters of a label,
    // whoever sets it (an in-place edit sets the text typed).
    void SetItemText(const wxTreeItemId& item, const wxString& text) override;

    // Deletes a childless heading from both trees, the English item first.
    void DeleteHeading(const wxTreeItemId& item);
    void DeleteChildsRecursive(const wxTreeItemId& item);
    // Sorts the children of the item and of every descendant that has any,
    // in both trees, with their records' reference lists.
    void SortRecursive(const wxTreeItemId& item);
    void ExpandChildsRecursive(const wxTreeItemId& item);
    void MoveItemAfter(const wxTreeItemId& source, const wxTreeItemId& target);
    void CopyChildsRecursive(const wxTreeItemId& oldParent, const wxTreeItemId& newParent);

    void OnItemDeleted(wxTreeEvent& event);

protected:
    CzTreeBase() = default;

private:
    wxDECLARE_ABSTRACT_CLASS(CzTreeBase);
    wxDECLARE_NO_COPY_CLASS(CzTreeBase);
    wxDECLARE_EVENT_TABLE();
};

// The English tree: mirrors the Czech structure; its items carry PItemData.
class EnTreeBase : public wxTreeCtrl
{
public:
    EnTreeBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The record an English item points at; null for a null item.
    ItemData* Record(const wxTreeItemId& item) const;

    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;
    void SetItemText(const wxTreeItemId& item, const wxString& text) override;

protected:
    EnTreeBase() = default;

private:
    wxDECLARE_ABSTRACT_CLASS(EnTreeBase);
    wxDECLARE_NO_COPY_CLASS(EnTreeBase);
};

// Empties both trees and creates the two roots "/".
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

// Children of an item in tree order.
std::vector<wxTreeItemId> ChildrenOf(const wxTreeCtrl& tree, const wxTreeItemId& item);
