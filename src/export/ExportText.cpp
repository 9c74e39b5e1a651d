#include "export/ExportText.h"

#include <wx/log.h>

ExportWords TranslatedExportWords()
{
    ExportWords words;
    words.See = _(" See: ").utf8_string();
    words.Also = _(" Also: ").utf8_string();
    return words;
}

void CopyToClipboard(const wxString& text, wxClipboard* clipboard)
{
    if (!clipboard->Open())
    {
        wxLogError(_("Unable to open clipboard!"));
        return;
    }
    const bool copied = clipboard->SetData(new wxTextDataObject(text));
    clipboard->Close();
    if (!copied)
        wxLogError(_("Unable to open clipboard!"));
}
