#pragma once

#include "core/RecordText.h"

#include <cstdint>

// The texts of one heading: both labels and the four reference lists, plus
// the comparison's working position. Knows nothing of trees, so that the
// file format, the checks and the command-line tool share it.
struct HeadingRecord
{
    RecordText CzSee;
    RecordText CzAlso;
    RecordText EnSee;
    RecordText EnAlso;
    RecordText CzLabel;
    RecordText EnLabel;
    int32_t ListPos = -1;
};
