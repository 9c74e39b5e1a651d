#pragma once

#include "model/TreeClasses.h"

// The English tree as the user works with it: label editing and keys; its
// structure follows the Czech tree's commands.
class EnTreeClass : public EnTreeBase
{
public:
    EnTreeClass(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    wxTextCtrl* EditLabel(const wxTreeItemId& item, wxClassInfo* textCtrlClass = wxCLASSINFO(wxTextCtrl)) override;

    void OnEndLabelEdit(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnTreeKeyDown(wxTreeEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(EnTreeClass);
    wxDECLARE_EVENT_TABLE();
    EnTreeClass() = default;
};
