#pragma once

#include "model/ItemData.h"

#include <wx/treectrl.h>

class wxMenu;

// The Czech tree: master of the structure, owner of every heading record.
class CzTreeClass : public wxTreeCtrl
{
public:
    CzTreeClass(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The record of a Czech item; null for a null item.
    ItemData* Record(const wxTreeItemId& item) const;

    bool FastDelete = false;
    bool Modified = false;
    bool RecordHistory = true;
    wxTreeItemId ContextItem;
    wxTreeItemId DraggedItem;
    // The heading whose label was under the mouse at the last left-button
    // press; null when the press was anywhere else. Only it can be dragged.
    wxTreeItemId PressedItem;
    // A new heading whose label edit is about to start.
    wxTreeItemId PendingLabelEdit;
    ItemData UndoData;

    // Siblings sort by label, byte by byte as the document's file holds them.
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;
    // Shows at most the first MaxShownCharacters characters of a label,
    // whoever sets it (an in-place edit sets the text typed).
    void SetItemText(const wxTreeItemId& item, const wxString& text) override;
    // The in-place edit of F2 and of a slow second click, with the whole label
    // in its edit box.
    wxTextCtrl* EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass = wxCLASSINFO(wxTextCtrl)) override;

    // Context menu of a heading; built anew for every right click.
    wxMenu* BuildContextMenu(const wxTreeItemId& item);
    // Makes the heading current and pops its context menu up at the position,
    // or below its label for wxDefaultPosition.
    void ShowContextMenu(const wxTreeItemId& item, wxPoint position);

    void DeleteChildsRecursive(const wxTreeItemId& item);
    void SortRecursive(const wxTreeItemId& item);
    void ExpandChildsRecursive(const wxTreeItemId& item);
    void MoveItemAfter(const wxTreeItemId& source, const wxTreeItemId& target);
    void CopyChildsRecursive(const wxTreeItemId& oldParent, const wxTreeItemId& newParent);

    void OnRightDown(wxMouseEvent& event);
    void OnTreeKeyDown(wxTreeEvent& event);
    void OnNewItem(wxCommandEvent& event);
    void OnDeleteThisItem(wxCommandEvent& event);
    void OnSort(wxCommandEvent& event);
    void OnExpandAll(wxCommandEvent& event);
    void OnCompleteAlso(wxCommandEvent& event);
    void OnDeleteAlsoAll(wxCommandEvent& event);
    void OnDeleteAlsoLink(wxCommandEvent& event);
    void OnTextExport(wxCommandEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnItemDeleted(wxTreeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);

private:
    // Deletes a childless heading from both trees, the English item first.
    void DeleteHeading(const wxTreeItemId& item);
    // Ends a Delete "also" command that removed count lines.
    void FinishDeleteAlso(int count);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CzTreeClass);
    wxDECLARE_EVENT_TABLE();
    CzTreeClass() = default;
};

// The English tree: mirrors the Czech structure; its items carry PItemData.
class EnTreeClass : public wxTreeCtrl
{
public:
    EnTreeClass(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // The record an English item points at; null for a null item.
    ItemData* Record(const wxTreeItemId& item) const;

    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;
    void SetItemText(const wxTreeItemId& item, const wxString& text) override;
    wxTextCtrl* EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass = wxCLASSINFO(wxTextCtrl)) override;

    void OnEndLabelEdit(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnTreeKeyDown(wxTreeEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(EnTreeClass);
    wxDECLARE_EVENT_TABLE();
    EnTreeClass() = default;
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
