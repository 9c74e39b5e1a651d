#include "search/ResultsFrame.h"

#include "core/DeadLinkCheck.h"
#include "core/FieldSelection.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/ResultLists.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

void ResultsFrameClass::OnFindInconsistencies()
{
    wxBusyCursor busy;
    const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());

    // See Also lines name headings by label: with a label used twice, a line
    // naming it is ambiguous, so duplicates come first and stay listed.
    FieldSelection czLabels, enLabels;
    czLabels.CzLabel = true;
    enLabels.EnLabel = true;
    if (ShowDuplicates(headings, czLabels) || ShowDuplicates(headings, enLabels))
    {
        wxLogWarning(_("There are duplicate items. Furter check for inconsistencies makes no sense."));
        return;
    }
    if (headings.List.empty())
        return;

    const std::vector<DeadLink> dead = FindDeadLinks(headings.List);
    ResultEntries entries;
    entries.Reserve(dead.size());
    for (const DeadLink& link : dead)
        entries.AddUtf8(link.Line, headings.Items[link.Heading]);
    ShowResults(std::move(entries));
    const long count = static_cast<long>(dead.size());
    wxLogStatus(MainWindow, wxPLURAL("%ld dead links", "%ld dead links", count), count);
    // This check adds no links; completing them is the tree command's work.
    wxLogMessage(_("Total %ld dead, added %ld reciprocal and %ld parallel links"), count, 0L, 0L);
}
