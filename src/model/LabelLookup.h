#pragma once

#include "core/LabelTable.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>
#include <string_view>

class CzTreeBase;
class ItemData;

// The Czech item of the one heading whose Czech (czech true) or English label
// matches text as a wildcard pattern; null when none or several do, and for
// an empty text. The root never counts. A text without wildcards is looked up
// in the tree's label index; only a pattern walks the headings.
wxTreeItemId LinkToCzId(CzTreeBase* tree, const wxString& text, bool czech);

// Every heading's two labels, found without a walk: label hash -> heading
// handle, for each language, checked against the records' own labels. Built
// at the first lookup after the headings were numbered anew (a load, New,
// an import, a recovery), so that a load costs no more time or memory than
// before, and from then on kept up to date by the few places where a heading
// comes, goes or gets other labels (CzTreeBase: InsertSubtree, SetTexts,
// SetLabel, OnItemDeleted). Headings appended while it is not built (the
// reader) need no upkeep.
class LabelIndex
{
public:
    explicit LabelIndex(const CzTreeBase& tree) : tree(tree) {}

    // The Czech item of the one heading whose Czech (czech true) or English
    // label is exactly text; null when none or several carry it.
    wxTreeItemId Find(std::string_view text, bool czech);

    // A heading came, with these labels.
    void Add(const ItemData& record);
    // A heading goes, or its labels are about to change.
    void Remove(const ItemData& record);
    // Drops the index and its memory; the next lookup builds it again.
    void Clear();

    bool Built() const;
    size_t Bytes() const { return tables[0].Bytes() + tables[1].Bytes(); }

private:
    void Build();
    // True when the index is built and the record is a heading, not the root.
    bool Holds(const ItemData& record) const;
    std::string_view LabelOf(uint32_t handle, bool czech) const;

    const CzTreeBase& tree;
    LabelTable tables[2]; // English, Czech
    uint64_t numbering = 0; // of the handles it holds; 0 while not built
};

// Why a label cannot be stored, or an empty text when it can.
wxString LabelProblem(const wxString& label);
