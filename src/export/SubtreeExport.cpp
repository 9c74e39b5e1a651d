/*
 * Turns one heading and its descendants into text on the clipboard. An item without a record or a
 * cancelled dialog ends it early, with the clipboard untouched.
 */
#include "export/SubtreeExport.h"

#include "export/ExportDialog.h"
#include "export/ExportText.h"
#include "model/Globals.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

#include <wx/log.h>

void ExportSubtree(wxWindow* parent, const wxTreeItemId& start)
{
    const ItemData* record = CzTree->Record(start);
    if (!record)
        return;
    FieldSelection selection;
    if (!AskExportParameters(parent, true, selection))
        return;
    wxLogTrace("kzv-export", "%d,%d,%d,%d,%d,%d,%d", selection.Depth, selection.CzLabel, selection.CzSee,
               selection.CzAlso, selection.EnLabel, selection.EnSee, selection.EnAlso);

    wxBusyCursor busy;
    const TreeHeadings below = CollectHeadings(*CzTree, start);
    // The starting heading's record is passed separately from the list collected under its item.
    CopyToClipboard(ExportSubtreeText(*record, below.List, selection, TranslatedExportWords()));
}
