#pragma once

#include "model/UndoStep.h"

#include <optional>
#include <string>
#include <string_view>

// How a step was taken: done as an edit, undone, or done again.
enum class StepDirection : uint8_t
{
    Do,
    Undo,
    Redo,
};

// A step and its direction as bytes, for the recovery journal, and back. The
// texts go as the records hold them (UTF-8); headings as their handles.
std::string EncodeStep(const UndoStep& step, StepDirection direction);
// Nothing when the bytes are no step this program wrote.
std::optional<UndoStep> DecodeStep(std::string_view bytes, StepDirection& direction);
