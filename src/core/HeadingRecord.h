#pragma once

#include "core/RecordText.h"

// The texts of one heading: both labels and the four reference lists. Knows nothing of trees, so that the
// file format, the checks and the command-line tool share it.
struct HeadingRecord
{
    RecordText CzSee;
    RecordText CzAlso;
    RecordText EnSee;
    RecordText EnAlso;
    RecordText CzLabel;
    RecordText EnLabel;
};

// True when both records hold the same six texts.
inline bool SameTexts(const HeadingRecord& a, const HeadingRecord& b)
{
    return a.CzLabel.View() == b.CzLabel.View() && a.EnLabel.View() == b.EnLabel.View() &&
           a.CzSee.View() == b.CzSee.View() && a.CzAlso.View() == b.CzAlso.View() &&
           a.EnSee.View() == b.EnSee.View() && a.EnAlso.View() == b.EnAlso.View();
}
