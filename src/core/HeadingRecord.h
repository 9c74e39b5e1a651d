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
