#pragma once

#include <wx/string.h>

class wxWindow;
struct Published;

// What the editor's exports under the identifier registry (SKOS, MARC 21)
// share.

// The thesaurus' file, whose registry lies next to it; empty, said in a
// message box titled caption, for a thesaurus never saved.
wxString SavedThesaurusFile(wxWindow* parent, const wxString& caption);

// The output proposed next to the thesaurus: its name with this extension.
wxString OutputNextTo(const wxString& thesaurusFile, const wxString& extension);

// Reports a publication that failed in the log; true when it did not fail.
bool PublishedOrReported(const Published& published);
