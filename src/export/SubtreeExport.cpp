#include "export/ExportDialog.h"
#include "export/ExportText.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

#include <wx/log.h>

void CzTreeClass::OnTextExport(wxCommandEvent& /*event*/)
{
    const ItemData* start = Record(ContextItem);
    if (!start)
        return;
    FieldSelection selection;
    if (!AskExportParameters(this, true, selection))
        return;
    wxLogTrace("kzv-export", "%d,%d,%d,%d,%d,%d,%d", selection.Depth, selection.CzLabel, selection.CzSee,
               selection.CzAlso, selection.EnLabel, selection.EnSee, selection.EnAlso);

    wxBusyCursor busy;
    const TreeHeadings below = CollectHeadings(ContextItem);
    CopyToClipboard(ExportSubtreeText(*start, below.List, selection, TranslatedExportWords()));
}
