#pragma once

#include "core/TextEncoding.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <algorithm>
#include <vector>

// A heading's Czech tree item and one text found in it.
struct ItemIdText
{
    wxTreeItemId Id;
    wxString Text;
};

using MyStringListClass = std::vector<wxString>;
using ItemIdTextListClass = std::vector<ItemIdText>;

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
