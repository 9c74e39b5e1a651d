#pragma once

#include "core/TextEncoding.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <algorithm>
#include <vector>

// An ordered list that owns its elements.
template <typename T>
class TypedList
{
public:
    void Append(T element) { elements.push_back(std::move(element)); }
    void Clear() { elements.clear(); }
    size_t GetCount() const { return elements.size(); }
    bool IsEmpty() const { return elements.empty(); }
    const T& operator[](size_t i) const { return elements[i]; }
    T& operator[](size_t i) { return elements[i]; }
    auto begin() { return elements.begin(); }
    auto end() { return elements.end(); }
    auto begin() const { return elements.begin(); }
    auto end() const { return elements.end(); }

    // less(a, b) is true when a goes before b; the order of equal elements
    // is not kept.
    template <typename Less>
    void Sort(Less less)
    {
        std::sort(elements.begin(), elements.end(), less);
    }

private:
    std::vector<T> elements;
};

// A heading's Czech tree item and one text found in it.
struct ItemIdText
{
    wxTreeItemId Id;
    wxString Text;
};

class TreeIdListClass : public TypedList<wxTreeItemId> {};
class MyStringListClass : public TypedList<wxString> {};
class ItemIdTextListClass : public TypedList<ItemIdText> {};

// Texts compared byte by byte as the document's file holds them; a text
// sorts before every longer text that begins with it.
inline int CompareInFileOrder(const wxString& a, const wxString& b, FileEncoding encoding)
{
    if (encoding == FileEncoding::Utf8)
        return a.compare(b); // code points order as UTF-8 bytes do
    const size_t n = std::min(a.length(), b.length());
    for (size_t i = 0; i < n; ++i)
    {
        const uint32_t ra = FileOrderRank(static_cast<char32_t>(a[i].GetValue()), encoding);
        const uint32_t rb = FileOrderRank(static_cast<char32_t>(b[i].GetValue()), encoding);
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
    return a.length() == b.length() ? 0 : (a.length() < b.length() ? -1 : 1);
}
