#include "export/ListExport.h"

#include "export/ExportDialog.h"
#include "export/ExportText.h"
#include "model/Globals.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"

#include <wx/listbox.h>

void ExportResultList(wxWindow* parent, const wxListBox& list, bool changeReport)
{
    const unsigned int count = list.GetCount();
    if (changeReport)
    {
        // A change report is exported as it reads, long lines whole.
        wxBusyCursor busy;
        std::string text;
        for (unsigned int i = 0; i < count; ++i)
            text.append(EntryText(&list, i).utf8_string()) += '\n';
        CopyToClipboard(std::move(text));
        return;
    }

    FieldSelection selection;
    if (!AskExportParameters(parent, false, selection))
        return;
    wxBusyCursor busy;
    const ExportWords words = TranslatedExportWords();
    std::string text;
    for (unsigned int i = 0; i < count; ++i)
    {
        // An entry that names no heading has only its text to give.
        if (const ItemData* record = CzTree->Record(EntryItem(&list, i)))
            AppendExportLine(text, *record, selection, words);
        else
            text += EntryText(&list, i).utf8_string();
        text += '\n';
    }
    CopyToClipboard(std::move(text));
}
