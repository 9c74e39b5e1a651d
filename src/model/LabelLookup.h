#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include <string>
#include <unordered_map>
#include <vector>

class CzTreeBase;

// The Czech item of the one heading whose Czech (czech true) or English label
// matches text as a wildcard pattern; null when none or several do, and for
// an empty text. The root never counts.
wxTreeItemId LinkToCzId(CzTreeBase* tree, const wxString& text, bool czech);

// Answers LinkToCzId for many texts in a command that changes no label. The
// texts announced with Want are looked up together in one walk over the
// headings, at the first Find that needs one of them; a text found once is
// answered again without a walk.
class LabelIndex
{
public:
    LabelIndex(CzTreeBase* tree, bool czech) : tree(tree), czech(czech) {}
    void Want(const wxString& text);
    wxTreeItemId Find(const wxString& text);

private:
    struct Carriers
    {
        wxTreeItemId First;
        unsigned Count = 0;
    };
    void Resolve();

    CzTreeBase* tree;
    bool czech;
    std::unordered_map<std::string, Carriers> resolved;
    std::vector<std::string> pending;
};

// Why a label cannot be stored, or an empty text when it can.
wxString LabelProblem(const wxString& label);
