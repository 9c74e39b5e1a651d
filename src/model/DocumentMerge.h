#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include <vector>

struct MergedThesaurus;
struct TreeHeadings;

// Makes the document hold a merged thesaurus whose MINE side was collected
// from it as mine, as one step that Undo takes back whole. Only what the
// merge changed is touched: a heading kept from MINE stays the same heading
// (its history, its place in the result lists and its published identifier
// go with it), moved or given new texts where the merge says so; headings
// only THEIRS has are made, headings the merge dropped are deleted. Gives
// the Czech item of each merged heading, by index; no step when nothing
// changed.
std::vector<wxTreeItemId> ApplyMerge(const TreeHeadings& mine, const MergedThesaurus& merged, const wxString& stepName);
