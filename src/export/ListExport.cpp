#include "export/ListExport.h"

#include "export/ExportDialog.h"
#include "export/ExportText.h"
#include "model/Globals.h"
#include "model/ResultList.h"
#include "model/TreeClasses.h"


void ExportResultList(wxWindow* parent, const ResultList& list, bool changeReport)
{
    const unsigned int count = list.GetCount();
    if (changeReport)
    {
        // A change report is exported as it reads, long lines whole.
        wxBusyCursor busy;
        std::string text;
        for (unsigned int i = 0; i < count; ++i)
            text.append(list.Entries().Text(i)) += '\n';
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
            text += list.Entries().Text(i);
        text += '\n';
    }
    CopyToClipboard(std::move(text));
}
