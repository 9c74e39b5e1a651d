#pragma once

#include "core/ExportLines.h"

#include <wx/clipbrd.h>

#include <string>

// What both exports share on the way to the user.

// The words of the See and See Also parts in the user's language.
ExportWords TranslatedExportWords();

// Replaces the clipboard's content with the UTF-8 text; an error when the
// clipboard cannot be had, and the text is dropped.
void CopyToClipboard(std::string utf8, wxClipboard* clipboard = wxTheClipboard);
