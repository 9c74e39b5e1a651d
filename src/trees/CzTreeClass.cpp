/*
 * Binds the Czech tree's events to their handlers through a static table. Tree events match only
 * under ID_CzTree, so the control must be created with that id; the raw mouse presses match under
 * any id. New child and new sibling share one handler, which tells them apart by the command's id.
 */
#include "trees/CzTreeClass.h"

#include "model/Ids.h"

// The factory this macro defines calls the private default constructor, so that constructor has to
// stay.
wxIMPLEMENT_DYNAMIC_CLASS(CzTreeClass, CzTreeBase);

// clang-format off
wxBEGIN_EVENT_TABLE(CzTreeClass, CzTreeBase)
    EVT_RIGHT_DOWN(CzTreeClass::OnRightDown)
    EVT_TREE_KEY_DOWN(ID_CzTree, CzTreeClass::OnTreeKeyDown)
    EVT_MENU_RANGE(ID_NewChild, ID_NewSibling, CzTreeClass::OnNewItem)
    EVT_MENU(ID_DeleteItem, CzTreeClass::OnDeleteThisItem)
    EVT_MENU(ID_Sort, CzTreeClass::OnSort)
    EVT_MENU(ID_ExpandAll, CzTreeClass::OnExpandAll)
    EVT_MENU(ID_CompleteAlso, CzTreeClass::OnCompleteAlso)
    EVT_MENU(ID_DeleteAlsoAll, CzTreeClass::OnDeleteAlsoAll)
    EVT_MENU_RANGE(ID_DeleteAlsoLinkFirst, ID_DeleteAlsoLinkLast, CzTreeClass::OnDeleteAlsoLink)
    EVT_TREE_END_LABEL_EDIT(ID_CzTree, CzTreeClass::OnEndLabelEdit)
    EVT_TREE_BEGIN_LABEL_EDIT(ID_CzTree, CzTreeClass::OnBeginLabelEdit)
    EVT_LEFT_DOWN(CzTreeClass::OnLeftDown)
    EVT_TREE_BEGIN_DRAG(ID_CzTree, CzTreeClass::OnBeginDrag)
    EVT_TREE_END_DRAG(ID_CzTree, CzTreeClass::OnEndDrag)
wxEND_EVENT_TABLE()
// clang-format on

CzTreeClass::CzTreeClass(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : CzTreeBase(parent, id, pos, size, style)
{
}
