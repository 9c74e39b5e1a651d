/*
 * Builds and shows the popup menu of a heading, and carries out its sort and expand commands. A
 * right click stores the heading in ContextItem, brings the two trees into step and then opens the
 * menu. The command handlers take their heading from ContextItem rather than from the event, so it
 * has to be set before the menu opens.
 */
#include "trees/CzTreeClass.h"

#include "core/ReferenceList.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/Ids.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"

#include <wx/menu.h>

#include <memory>

namespace
{
// Both ends of the id range count, hence the + 1: ids 10 to 19 would give ten entries.
constexpr size_t MaxDeleteAlsoEntries = ID_DeleteAlsoLinkMenuLast - ID_DeleteAlsoLinkFirst + 1;
}

wxMenu* CzTreeClass::BuildContextMenu(const wxTreeItemId& item)
{
    const ItemData* record = Record(item);
    const bool isRoot = item == GetRootItem();
    const bool hasChildren = ItemHasChildren(item);

    // The title is the heading's text as it is; "&" would mark a mnemonic.
    wxString title = GetItemText(item);
    title.Replace("&", "&&");
    auto* menu = new wxMenu(title);
    menu->Append(ID_DeleteItem, _("&Delete"));
    auto* newMenu = new wxMenu;
    newMenu->Append(ID_NewChild, _("&Child"));
    newMenu->Append(ID_NewSibling, _("&Sibling"));
    menu->Append(ID_NewMenu, _("&New"), newMenu);
    menu->Append(ID_Sort, _("Sor&t"));
    menu->Append(ID_ExpandAll, _("E&xpand all childs"));
    menu->Append(ID_CompleteAlso, _("Complete \"also\""));

    auto* deleteAlsoMenu = new wxMenu;
    deleteAlsoMenu->Append(ID_DeleteAlsoAll, _("All"));
    deleteAlsoMenu->AppendSeparator();
    // Entry k stands for line k of the split list. OnDeleteAlsoLink splits the list again and
    // picks by position, so sorting or skipping entries here would make it delete another line.
    const std::vector<wxString> lines = record ? SplitReferenceLines(record->CzAlso) : std::vector<wxString>();
    // Lines past the limit get no entry of their own; "All" still reaches them, because its
    // handler walks the whole list.
    for (size_t k = 0; k < lines.size() && k < MaxDeleteAlsoEntries; ++k)
    {
        // Shown as it is: "&" would otherwise mark a mnemonic, a tab an accelerator.
        wxString label = lines[k];
        label.Replace("&", "&&");
        label.Replace("\t", " ");
        deleteAlsoMenu->Append(ID_DeleteAlsoLinkFirst + static_cast<int>(k), label);
    }
    menu->Append(ID_DeleteAlsoMenu, _("Delete \"also\""), deleteAlsoMenu);
    menu->Enable(ID_DeleteAlsoMenu, record && !record->CzAlso.empty());
    menu->AppendSeparator();
    menu->Append(ID_TextExport, _("Text &export"));

    menu->Enable(ID_Sort, hasChildren);
    menu->Enable(ID_ExpandAll, hasChildren);
    menu->Enable(ID_NewSibling, !isRoot);
    menu->Enable(ID_DeleteItem, !isRoot);
    menu->Enable(ID_CompleteAlso, !isRoot);
    return menu;
}

void CzTreeClass::ShowContextMenu(const wxTreeItemId& item, wxPoint position)
{
    ContextItem = item;
    SynchronizeTrees(ContextItem);
    // Only now: synchronising scrolls the heading into view.
    wxRect label;
    // Without a given position the menu opens at the lower left corner of the label.
    if (position == wxDefaultPosition && GetBoundingRect(ContextItem, label, true))
        position = wxPoint(label.GetLeft(), label.GetBottom());
    // PopupMenu does not take ownership and returns once the menu is closed, so the menu can be
    // freed here.
    std::unique_ptr<wxMenu> menu(BuildContextMenu(ContextItem));
    PopupMenu(menu.get(), position);
}

void CzTreeClass::OnRightDown(wxMouseEvent& event)
{
    int flags = 0;
    ContextItem = HitTest(event.GetPosition(), flags);
    if (!ContextItem.IsOk())
        return;
    ShowContextMenu(ContextItem, event.GetPosition());
}

void CzTreeClass::OnSort(wxCommandEvent& /*event*/)
{
    wxBusyCursor busy;
    UndoStep step;
    step.Name = StepName(_("sort of '%s'"), *Record(ContextItem));
    step.UndoFocus = step.RedoFocus = HandleOf(ContextItem);
    SortRecursive(ContextItem, &step);
    // Headings already in order: no edit, nothing to save.
    if (step.Changes.empty())
        return;
    CurrentDocument->SetModified(true);
    RecordStep(std::move(step));
}

void CzTreeClass::OnExpandAll(wxCommandEvent& /*event*/)
{
    wxBusyCursor busy;
    ItemData* record = Record(ContextItem);
    if (!record)
        return;
    // Closed first, the heading keeps the rows opened beneath it out of sight until it is expanded
    // again.
    Collapse(ContextItem);
    EnTree->Collapse(record->EnId);
    ExpandChildsRecursive(ContextItem);
    Expand(ContextItem);
    EnTree->Expand(record->EnId);
    SynchronizeTrees(ContextItem);
}
