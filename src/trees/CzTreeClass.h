#pragma once

#include "model/TreeClasses.h"

class wxMenu;

// The Czech tree as the user works with it: context menu, new and deleted
// headings, dragging, label editing, the reference commands and keys.
class CzTreeClass : public CzTreeBase
{
public:
    CzTreeClass(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    wxTreeItemId DraggedItem;
    // The heading whose label was under the mouse at the last left-button
    // press; null when the press was anywhere else. Only it can be dragged.
    wxTreeItemId PressedItem;

    // The in-place edit of F2 and of a slow second click, with the whole label
    // in its edit box.
    wxTextCtrl* EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass = wxCLASSINFO(wxTextCtrl)) override;

    // Context menu of a heading; built anew for every right click.
    wxMenu* BuildContextMenu(const wxTreeItemId& item);
    // Makes the heading current and pops its context menu up at the position,
    // or below its label for wxDefaultPosition.
    void ShowContextMenu(const wxTreeItemId& item, wxPoint position);

    void OnRightDown(wxMouseEvent& event);
    void OnTreeKeyDown(wxTreeEvent& event);
    void OnNewItem(wxCommandEvent& event);
    void OnDeleteThisItem(wxCommandEvent& event);
    void OnSort(wxCommandEvent& event);
    void OnExpandAll(wxCommandEvent& event);
    void OnCompleteAlso(wxCommandEvent& event);
    void OnDeleteAlsoAll(wxCommandEvent& event);
    void OnDeleteAlsoLink(wxCommandEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);

private:
    // Ends a Delete "also" command that removed count lines.
    void FinishDeleteAlso(int count, bool changed);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CzTreeClass);
    wxDECLARE_EVENT_TABLE();
    CzTreeClass() = default;
};
