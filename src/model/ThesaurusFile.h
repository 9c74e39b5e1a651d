#pragma once

#include "core/HeadingList.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <string>
#include <string_view>
#include <vector>

// Reads a whole thesaurus file into the trees; the busy cursor is the caller's.
void LoadThesaurus(const wxString& fileName);

// Replaces the trees by the headings (a pre-order list, each heading before
// its narrower ones), as a new document never saved that is to be saved:
// no file name, modified, the undo history fresh, and a recovery journal
// that starts with the headings. Gives the Czech item of each heading, by
// index.
std::vector<wxTreeItemId> ShowNewThesaurus(const HeadingList& headings);

// Replaces the file's content by the thesaurus, through a temporary file next
// to it, so that a failure never touches the old file. Gives true on success
// and reports the reason of a failure itself.
bool WriteThesaurus(const wxString& fileName);
