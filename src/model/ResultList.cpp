/*
 * The control knows only the number of rows and asks OnGetItemText for the texts, which live in
 * entries. Whatever changes the entries must also set the item count, refresh the rows and raise
 * changes. The event handlers mirror the user's selection in selected, while quiet is set around
 * selection calls made here, so that their events neither alter it nor travel on to other
 * handlers. The width in widest only grows until SetEntries starts it afresh, and FitColumn turns
 * it into the column's width.
 */
#include "model/ResultList.h"

#include <wx/settings.h>

#include <algorithm>

namespace
{

// Room left and right of a row's text.
constexpr int RowMargin = 16;

} // namespace

ResultList::ResultList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL)
{
    AppendColumn(wxString());
    // The selection is kept here: asking the control would look through
    // the rows before it.
    Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        if (quiet)
            return;
        selected = static_cast<int>(event.GetIndex());
        event.Skip();
    });
    Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& event) {
        if (quiet)
            return;
        // A deselection of some row other than the selected one must not wipe the selection; it is
        // still passed on. A negative index names no single row and counts as none selected.
        if (event.GetIndex() < 0 || event.GetIndex() == selected)
            selected = wxNOT_FOUND;
        event.Skip();
    });
    // The one column spans the rows' window, or the widest row known.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Put off until the size event has been handled, so that the column is not changed in the
        // middle of the resizing.
        CallAfter(&ResultList::FitColumn);
    });
}

wxWindow* ResultList::RowsWindow() const
{
    // Without a header the control has one child, the window of the rows.
    const wxWindowList& children = GetChildren();
    return children.empty() ? const_cast<ResultList*>(this) : children.front();
}

wxString ResultList::OnGetItemText(long item, long /*column*/) const
{
    // A row outside the entries gives an empty text instead of a read past their end.
    return item >= 0 && static_cast<size_t>(item) < entries.Count() ? entries.Shown(static_cast<size_t>(item))
                                                                      : wxString();
}

void ResultList::SetEntries(ListEntries newEntries)
{
    quiet = true;
    // Done under quiet and before the entries are replaced, so that no row of the old list is
    // matched with a new entry.
    DeleteAllItems(); // the selection and the scroll position with them
    entries = std::move(newEntries);
    ++changes;
    selected = wxNOT_FOUND;
    widest = 0;
    SetItemCount(static_cast<long>(entries.Count()));
    quiet = false;
    // Only one text is measured, so that the cost of a fill does not grow with a measurement per
    // row. An empty list has no longest entry and leaves widest at 0.
    if (const size_t longest = entries.Longest(); longest != std::string_view::npos)
        Widen(entries.Shown(longest));
    FitColumn();
    Refresh();
}

void ResultList::Append(const wxString& text, const wxTreeItemId& item)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    AppendUtf8(std::string_view(utf8.data(), utf8.length()), item);
}

void ResultList::AppendUtf8(std::string_view text, const wxTreeItemId& item)
{
    entries.Add(text, item.GetID());
    AfterCountChanged();
    Widen(entries.Shown(entries.Count() - 1));
    FitColumn();
}

void ResultList::Remove(const std::unordered_set<ListEntries::Heading>& headings)
{
    const size_t count = entries.Count();
    // Must be settled before the entries are removed: afterwards the index selected may stand for
    // another heading.
    const bool selectionGoes = selected != wxNOT_FOUND && headings.count(entries.HeadingOf(selected)) > 0;
    const size_t removedBefore = entries.Remove(headings, selected == wxNOT_FOUND ? 0 : selected);
    if (entries.Count() == count)
        return;
    // The selection moves up by the entries removed above it: with 7 selected and 3 removed before
    // it, 4 is kept.
    const int keep = selected == wxNOT_FOUND || selectionGoes ? wxNOT_FOUND
                                                                 : selected - static_cast<int>(removedBefore);
    quiet = true;
    // The old row is cleared while the control still has its old count; after the shrinking, that
    // index may lie past the end.
    if (selected != wxNOT_FOUND)
        SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    quiet = false;
    selected = wxNOT_FOUND;
    AfterCountChanged();
    if (keep != wxNOT_FOUND)
    {
        quiet = true;
        SetItemState(keep, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        quiet = false;
        selected = keep;
    }
}

void ResultList::AfterCountChanged()
{
    ++changes;
    SetItemCount(static_cast<long>(entries.Count()));
    Refresh();
}

// The index must be wxNOT_FOUND or that of an existing row, as it is stored without a check. The
// old row is cleared first, and its event is swallowed by quiet.
void ResultList::SetSelection(int index)
{
    quiet = true;
    if (selected != wxNOT_FOUND)
        SetItemState(selected, 0, wxLIST_STATE_SELECTED);
    if (index != wxNOT_FOUND)
    {
        SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(index);
    }
    quiet = false;
    selected = index;
}

int ResultList::EntryAt(const wxPoint& point) const
{
    int flags = 0;
    const long item = HitTest(point, flags);
    // A point that hits no item, such as one below the last row, gives wxNOT_FOUND.
    return item >= 0 && (flags & wxLIST_HITTEST_ONITEM) ? static_cast<int>(item) : wxNOT_FOUND;
}

void ResultList::Widen(const wxString& shown)
{
    // A text 200 pixels wide asks for 216. The result takes effect only at the next FitColumn.
    widest = std::max(widest, GetTextExtent(shown).x + RowMargin);
}

void ResultList::FitColumn()
{
    // Room for a vertical scroll bar is always kept: a column that grew
    // when the bar went would bring a horizontal bar for nothing.
    const int room = GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // With a client width of 300 and a scroll bar of 15, room is 285: a widest row of 216 gives
    // 285, one of 400 gives 400 and the list scrolls sideways.
    const int width = std::max(room, widest);
    if (GetColumnWidth(0) != width)
        SetColumnWidth(0, width);
}

wxTreeItemId EntryItem(const ResultList* list, unsigned int index)
{
    return wxTreeItemId(list->Entries().HeadingOf(index));
}

wxString EntryText(const ResultList* list, unsigned int index)
{
    const std::string_view text = list->Entries().Text(index);
    return wxString::FromUTF8(text.data(), text.size());
}
