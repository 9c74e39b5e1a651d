/*
 * Closes a reading pass by logging how many skipped lines got no message of their own.
 */
#include "core/SkippedLinesReport.h"

#include <wx/intl.h>
#include <wx/log.h>

void SkippedLinesReport::Finish()
{
    if (finished)
        return;
    finished = true;
    const size_t more = NotShown();
    if (more == 0)
        return;
    wxLogError(wxPLURAL("%zu more line was skipped.", "%zu more lines were skipped.", more), more);
}
