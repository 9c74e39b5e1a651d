#include "model/ResultLists.h"

#include "core/ShortenedText.h"
#include "model/Globals.h"
#include "model/ItemData.h"

#include <wx/listbox.h>

#include <unordered_map>
#include <unordered_set>

namespace
{

std::unordered_map<void*, unsigned>& ListedCounts()
{
    static std::unordered_map<void*, unsigned> counts;
    return counts;
}

int BatchDepth = 0;
// The merge step whose conflicts the result list shows; 0 for none.
uint64_t ShownMergeStep = 0;
std::unordered_set<void*> PendingRemovals;

void Count(const wxTreeItemId& item, int change)
{
    if (!item.IsOk())
        return;
    auto& counts = ListedCounts();
    if (change > 0)
        ++counts[item.GetID()];
    else if (auto found = counts.find(item.GetID()); found != counts.end() && --found->second == 0)
        counts.erase(found);
}

// Removes the entries that name one of the items, keeping the others' order.
void RemoveEntries(const std::unordered_set<void*>& items)
{
    for (wxListBox* list : {FoundListBox, HistoryListBox})
    {
        if (!list)
            continue;
        std::vector<unsigned int> doomed;
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            if (items.count(EntryItem(list, i).GetID()))
                doomed.push_back(i);
        if (doomed.empty())
            continue;
        list->Freeze();
        for (auto i = doomed.rbegin(); i != doomed.rend(); ++i)
            list->Delete(*i);
        list->Thaw();
    }
}

} // namespace

TreeItemClientData::TreeItemClientData(const wxTreeItemId& item, std::string wholeText)
    : item(item), wholeText(std::move(wholeText))
{
    Count(item, +1);
}

TreeItemClientData::~TreeItemClientData()
{
    Count(item, -1);
}

void TreeItemClientData::Repoint(const wxTreeItemId& newItem)
{
    Count(item, -1);
    item = newItem;
    Count(item, +1);
}

bool IsListed(const wxTreeItemId& item)
{
    return item.IsOk() && ListedCounts().count(item.GetID()) > 0;
}

wxTreeItemId EntryItem(const wxListBox* list, unsigned int index)
{
    // A list whose entries all name nothing (a report of added headings
    // only) holds no client objects at all.
    if (!list->HasClientObjectData())
        return wxTreeItemId();
    auto* data = static_cast<TreeItemClientData*>(list->GetClientObject(index));
    return data ? data->Item() : wxTreeItemId();
}

wxString EntryText(const wxListBox* list, unsigned int index)
{
    if (list->HasClientObjectData())
        if (const auto* data = static_cast<TreeItemClientData*>(list->GetClientObject(index));
            data && !data->WholeText().empty())
            return wxString::FromUTF8(data->WholeText());
    return list->GetString(index);
}

void ResultEntries::Reserve(size_t count)
{
    shown.reserve(count);
    data.reserve(count);
}

void ResultEntries::AddUtf8(std::string_view utf8, const wxTreeItemId& item)
{
    bool shortened = false;
    shown.push_back(ShortenedText(utf8, shortened));
    if (shortened)
        data.push_back(std::make_unique<TreeItemClientData>(item, std::string(utf8)));
    else
        data.push_back(item.IsOk() ? std::make_unique<TreeItemClientData>(item) : nullptr);
}

void ResultEntries::Add(const wxString& text, const wxTreeItemId& item)
{
    if (text.length() > MaxShownCharacters)
    {
        AddUtf8(text.utf8_string(), item);
        return;
    }
    shown.push_back(text);
    data.push_back(item.IsOk() ? std::make_unique<TreeItemClientData>(item) : nullptr);
}

void ShowResults(ResultEntries entries)
{
    ShownMergeStep = 0;
    FoundListBox->Freeze();
    FoundListBox->Clear();
    if (!entries.shown.empty())
    {
        FoundListBox->Append(entries.shown);
        for (size_t i = 0; i < entries.data.size(); ++i)
            if (entries.data[i])
                FoundListBox->SetClientObject(static_cast<unsigned>(i), entries.data[i].release());
    }
    FoundListBox->Thaw();
    // GTK keeps the part of a row that the old list was scrolled past, and
    // would show the new one shifted by it, its first entry hidden.
    if (!FoundListBox->IsEmpty())
        FoundListBox->SetFirstItem(0);
}

void ReplaceInLists(const wxTreeItemId& oldItem, const wxTreeItemId& newItem)
{
    if (!IsListed(oldItem))
        return;
    if (!newItem.IsOk() && BatchDepth > 0)
    {
        PendingRemovals.insert(oldItem.GetID());
        return;
    }
    if (!newItem.IsOk())
    {
        RemoveEntries({oldItem.GetID()});
        return;
    }
    for (wxListBox* list : {FoundListBox, HistoryListBox})
    {
        if (!list)
            continue;
        for (unsigned int i = 0; i < list->GetCount(); ++i)
        {
            auto* data = static_cast<TreeItemClientData*>(list->GetClientObject(i));
            if (data && data->Item() == oldItem)
                data->Repoint(newItem);
        }
    }
}

ListRemovalBatch::ListRemovalBatch()
{
    ++BatchDepth;
}

ListRemovalBatch::~ListRemovalBatch()
{
    if (--BatchDepth > 0 || PendingRemovals.empty())
        return;
    std::unordered_set<void*> items;
    items.swap(PendingRemovals);
    RemoveEntries(items);
}

void AppendHistoryEntry(const ItemData& record, const wxTreeItemId& czItem)
{
    if (HistoryListBox)
        HistoryListBox->Append(ShortenedText(record.CzLabel.View()), new TreeItemClientData(czItem));
}

void ShowMergeConflicts(ResultEntries entries, uint64_t mergeStep)
{
    ShowResults(std::move(entries));
    ShownMergeStep = mergeStep;
}

void MergeStepUndone(uint64_t mergeStep)
{
    if (mergeStep != 0 && mergeStep == ShownMergeStep)
        ShowResults({});
}

void ClearResultLists()
{
    ShownMergeStep = 0;
    for (wxListBox* list : {FoundListBox, HistoryListBox})
        if (list)
            list->Clear();
}
