#pragma once

#include "core/ExportLines.h"

#include <wx/clipbrd.h>
#include <wx/string.h>

// What both exports share on the way to the user.

// The words of the See and See Also parts in the user's language.
ExportWords TranslatedExportWords();

// Replaces the clipboard's content with the text; an error when the
// clipboard cannot be had, and the text is dropped.
void CopyToClipboard(const wxString& text, wxClipboard* clipboard = wxTheClipboard);
