#include "model/LabelLookup.h"

#include "core/RecordText.h"
#include "model/TreeClasses.h"
#include "model/TreeWalk.h"

#include <algorithm>
#include <bitset>
#include <string_view>

wxTreeItemId LinkToCzId(CzTreeBase* tree, const wxString& text, bool czech)
{
    if (text.empty())
        return wxTreeItemId();
    const std::string pattern = text.utf8_string();
    const bool wildcards = HasWildcards(pattern);
    wxTreeItemId found;
    int matches = 0;
    WalkPreOrder(*tree, tree->GetRootItem(), [&](const wxTreeItemId& item, int) {
        const ItemData* record = tree->Record(item);
        if (!record)
            return true;
        const std::string_view label = (czech ? record->CzLabel : record->EnLabel).View();
        if (wildcards ? WildcardMatchUtf8(label, pattern) : label == pattern)
        {
            found = item;
            ++matches;
        }
        return matches < 2; // a second match already makes the label ambiguous
    });
    return matches == 1 ? found : wxTreeItemId();
}

void LabelIndex::Want(const wxString& text)
{
    std::string utf8 = text.utf8_string();
    if (!utf8.empty() && !HasWildcards(utf8) && !resolved.count(utf8))
        pending.push_back(std::move(utf8));
}

void LabelIndex::Resolve()
{
    std::unordered_map<std::string_view, Carriers*> wanted;
    std::bitset<256> lengths; // most labels can be passed over without hashing
    for (const std::string& text : pending)
    {
        wanted[text] = &resolved[text];
        lengths.set(std::min<size_t>(text.size(), 255));
    }
    WalkPreOrder(*tree, tree->GetRootItem(), [&](const wxTreeItemId& item, int) {
        const ItemData* record = tree->Record(item);
        if (!record)
            return true;
        const std::string_view label = (czech ? record->CzLabel : record->EnLabel).View();
        if (!lengths.test(std::min<size_t>(label.size(), 255)))
            return true;
        if (const auto found = wanted.find(label); found != wanted.end())
        {
            Carriers& carriers = *found->second;
            if (carriers.Count++ == 0)
                carriers.First = item;
        }
        return true;
    });
    pending.clear();
}

wxTreeItemId LabelIndex::Find(const wxString& text)
{
    const std::string utf8 = text.utf8_string();
    // Only a text without wildcards matches exactly the labels equal to it.
    if (utf8.empty() || HasWildcards(utf8))
        return LinkToCzId(tree, text, czech);
    auto found = resolved.find(utf8);
    if (found == resolved.end())
    {
        pending.push_back(utf8);
        Resolve();
        found = resolved.find(utf8);
    }
    return found->second.Count == 1 ? found->second.First : wxTreeItemId();
}

wxString LabelProblem(const wxString& label)
{
    if (label.find_first_of("^\r\n") != wxString::npos)
        return wxString::Format(_("A label cannot hold \"^\" or a line break: %s"), label);
    return wxString();
}
