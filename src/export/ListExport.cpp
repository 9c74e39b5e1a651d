#include "app/Globals.h"
#include "export/ExportDialog.h"
#include "export/ExportText.h"
#include "model/TreeClasses.h"
#include "search/ResultsFrame.h"

#include <wx/listbox.h>

void ResultsFrameClass::OnExportList(wxCommandEvent& /*event*/)
{
    const unsigned int count = FoundListBox->GetCount();
    if (CompareReport)
    {
        // A change report is exported as it reads, long lines whole.
        wxBusyCursor busy;
        std::string text;
        for (unsigned int i = 0; i < count; ++i)
            text.append(EntryText(FoundListBox, i).utf8_string()) += '\n';
        CopyToClipboard(std::move(text));
        return;
    }

    FieldSelection selection;
    if (!AskExportParameters(this, false, selection))
        return;
    wxBusyCursor busy;
    const ExportWords words = TranslatedExportWords();
    std::string text;
    for (unsigned int i = 0; i < count; ++i)
    {
        // An entry that names no heading has only its text to give.
        if (const ItemData* record = CzTree->Record(EntryItem(FoundListBox, i)))
            AppendExportLine(text, *record, selection, words);
        else
            text += EntryText(FoundListBox, i).utf8_string();
        text += '\n';
    }
    CopyToClipboard(std::move(text));
}
