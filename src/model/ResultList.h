#pragma once

#include "core/ListEntries.h"

#include <wx/listctrl.h>
#include <wx/treebase.h>

#include <unordered_set>

// The control of the result list and of the history list: a virtual list
// that asks its entries for the texts of the rows it draws and nothing
// else, so that a list of a million entries shows at once. (Under GTK this
// is wxWidgets' own list control: one row height, no row measured, the
// selection of a single-selection list one index. A GTK tree view, behind
// wxListBox and wxDataViewCtrl alike, walks and measures every row.)
class ResultList : public wxListCtrl
{
public:
    ResultList(wxWindow* parent, wxWindowID id);

    unsigned int GetCount() const { return static_cast<unsigned int>(entries.Count()); }
    bool IsEmpty() const { return entries.Empty(); }
    const ListEntries& Entries() const { return entries; }
    // Counts the changes of the entries: an index stands for the same entry
    // while this stays.
    unsigned long Changes() const { return changes; }
    // The text an entry shows; EntryText gives the whole.
    wxString GetString(unsigned int index) const { return entries.Shown(index); }

    // Replaces the entries and shows the list from its first entry, none
    // selected.
    void SetEntries(ListEntries newEntries);
    void Append(const wxString& text, const wxTreeItemId& item = wxTreeItemId());
    void AppendUtf8(std::string_view text, const wxTreeItemId& item);
    void Clear() { SetEntries({}); }
    // Removes the entries that name one of the headings; a selected entry
    // that stays stays selected.
    void Remove(const std::unordered_set<ListEntries::Heading>& headings);

    // The selected entry; wxNOT_FOUND for none.
    int GetSelection() const { return selected; }
    // Selects the entry (none for wxNOT_FOUND) and brings it into view; it
    // is not reported as chosen.
    void SetSelection(int index);
    // The entry at a point of the window RowsWindow; wxNOT_FOUND for none.
    int EntryAt(const wxPoint& point) const;
    // The window of the rows, which the mouse and the keys reach.
    wxWindow* RowsWindow() const;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void AfterCountChanged();
    void Widen(const wxString& shown);
    void FitColumn();

    ListEntries entries;
    int selected = wxNOT_FOUND;
    unsigned long changes = 0;
    int widest = 0; // of the rows measured: the longest text of each fill, each appended
    bool quiet = false;
};

// The Czech item an entry names; null when it names none.
wxTreeItemId EntryItem(const ResultList* list, unsigned int index);

// The whole text of an entry, also when it shows the text shortened.
wxString EntryText(const ResultList* list, unsigned int index);
