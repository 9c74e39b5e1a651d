/*
 * Counts skipped lines against a limit of 3 while a log target collects the errors, to check that
 * Count lets the first three be shown and that Finish logs one summary of the rest.
 */
#include "core/SkippedLinesReport.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <vector>

namespace
{

class ErrorList : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which the destructor puts back, so that
    // later tests do not log into a destroyed object.
    ErrorList() : previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorList() override { wxLog::SetActiveTarget(previous); }
    std::vector<wxString> Errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error)
            Errors.push_back(msg);
    }

private:
    wxLog* previous;
};

} // namespace

TEST(SkippedLinesReport, ShowsTheFirstThenCountsTheRestOnce)
{
    struct Case
    {
        size_t Skipped;
        std::vector<wxString> Summary;
    };
    const Case cases[] = {
        {0, {}},
        {3, {}},
        {4, {"1 more line was skipped."}},
        {1000, {"997 more lines were skipped."}},
    };
    for (const Case& c : cases)
    {
        ErrorList log;
        SkippedLinesReport report(3);
        size_t shown = 0;
        // Of 4 lines, Count is true for 3 and leaves 1 to the summary; of 1000 it leaves 997.
        for (size_t i = 0; i < c.Skipped; ++i)
            shown += report.Count() ? 1 : 0;
        report.Finish();
        report.Finish(); // a second call adds nothing
        EXPECT_EQ(shown, std::min<size_t>(c.Skipped, 3)) << c.Skipped;
        EXPECT_EQ(report.Total(), c.Skipped);
        EXPECT_EQ(log.Errors, c.Summary) << c.Skipped;
    }
}
