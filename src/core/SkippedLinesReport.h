#pragma once

#include <cstddef>

// Bounds the errors of one reading pass over a file: the first messages are
// shown as they come, the rest only counted, and Finish() adds one error that
// says how many more lines were skipped. A file of a million bad lines then
// gives a message box of a hundred lines, not of a million.
//
//     SkippedLinesReport report;
//     for (each bad line)
//         if (report.Count())
//             wxLogError(...);   // formatted only when it is shown
//     report.Finish();
class SkippedLinesReport
{
public:
    static constexpr size_t DefaultShown = 100;

    explicit SkippedLinesReport(size_t shown = DefaultShown) : shown(shown) {}

    // Counts one skipped line; true while its own message is still to be shown.
    bool Count() { return ++count <= shown; }

    // Reports, once, the lines counted but not shown; nothing when there are none.
    void Finish();

    size_t Total() const { return count; }
    size_t NotShown() const { return count > shown ? count - shown : 0; }

private:
    size_t shown;
    size_t count = 0;
    bool finished = false;
};
