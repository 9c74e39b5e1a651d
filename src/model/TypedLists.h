#pragma once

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

// Texts compared code point by code point; a text sorts before every longer
// text that begins with it.
inline bool TextLessBytewise(const wxString& a, const wxString& b)
{
    return a.compare(b) < 0;
}
