#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include <string_view>
#include <unordered_map>

class CzTreeClass;

// The Czech item of the one heading whose Czech (czech true) or English label
// matches text as a wildcard pattern; null when none or several do, and for
// an empty text. The root never counts.
wxTreeItemId LinkToCzId(CzTreeClass* tree, const wxString& text, bool czech);

// Answers LinkToCzId for many texts in a command that changes no label: the
// labels are gathered once, at the first text without wildcards, so each
// further lookup costs a hash probe instead of a walk over every heading.
class LabelIndex
{
public:
    LabelIndex(CzTreeClass* tree, bool czech) : tree(tree), czech(czech) {}
    wxTreeItemId Find(const wxString& text);

private:
    struct Carriers
    {
        wxTreeItemId First;
        unsigned Count = 0;
    };
    CzTreeClass* tree;
    bool czech;
    bool built = false;
    // Keys view the records' own labels, which stay put while no label changes.
    std::unordered_map<std::wstring_view, Carriers> labels;
};

// Why a label cannot be stored, or an empty text when it can.
wxString LabelProblem(const wxString& label);
