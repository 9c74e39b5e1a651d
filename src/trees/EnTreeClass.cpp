/*
 * Binds the English tree's label edits and key presses to their handlers; the entries match only
 * ID_EnTree, so the control must be created with that id.
 */
#include "trees/EnTreeClass.h"

#include "model/Ids.h"

wxIMPLEMENT_DYNAMIC_CLASS(EnTreeClass, EnTreeBase);

// clang-format off
wxBEGIN_EVENT_TABLE(EnTreeClass, EnTreeBase)
    EVT_TREE_END_LABEL_EDIT(ID_EnTree, EnTreeClass::OnEndLabelEdit)
    EVT_TREE_BEGIN_LABEL_EDIT(ID_EnTree, EnTreeClass::OnBeginLabelEdit)
    EVT_TREE_KEY_DOWN(ID_EnTree, EnTreeClass::OnTreeKeyDown)
wxEND_EVENT_TABLE()
// clang-format on

EnTreeClass::EnTreeClass(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : EnTreeBase(parent, id, pos, size, style)
{
}
