#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include <cstdint>
#include <optional>
#include <vector>

struct MergedThesaurus;
struct TreeHeadings;

// A merge put into the document.
struct AppliedMerge
{
    std::vector<wxTreeItemId> Items; // the Czech item of each merged heading, by index
    uint64_t Step = 0;               // the step's UndoStep::Merge number; 0 when nothing changed
};

// Makes the document hold a merged thesaurus whose MINE side was collected
// from it as mine, as one step that Undo takes back whole. Only what the
// merge changed is touched: a heading kept from MINE stays the same heading
// (its history, its place in the result lists and its published identifier
// go with it), moved or given new texts where the merge says so; headings
// only THEIRS has are made, headings the merge dropped are deleted. No step
// when nothing changed. A merge that cannot be applied whole (MINE is not
// what the trees hold) leaves the document and its history as they were,
// says so and gives nothing.
std::optional<AppliedMerge> ApplyMerge(const TreeHeadings& mine, const MergedThesaurus& merged,
                                       const wxString& stepName);
