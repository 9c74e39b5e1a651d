#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

#include <string>
#include <string_view>
#include <vector>

// Places the headings of the given lines, from the document's line cursor
// on, under the pair of parents at the given level and below.
void BuildLevel(const std::vector<std::string_view>& lines, const wxTreeItemId& czParent,
                const wxTreeItemId& enParent, int level);

// Reads a whole thesaurus file into the trees; the busy cursor is the caller's.
void LoadThesaurus(const wxString& fileName);

// Replaces the file's content by the thesaurus, through a temporary file next
// to it, so that a failure never touches the old file. Gives true on success
// and reports the reason of a failure itself.
bool WriteThesaurus(const wxString& fileName);
