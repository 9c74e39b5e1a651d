#pragma once

#include "core/UndoStep.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a step was taken: done as an edit, undone, or done again. A step done
// while the history joined no more steps into its last one (another heading
// became current since, say) is DoApart, so that a history rebuilt from the
// journal joins the steps as the one that took them did.
enum class StepDirection : uint8_t
{
    Do,
    Undo,
    Redo,
    DoApart = 4, // 3 marks a handle order
};

// A step and its direction as bytes, for the recovery journal, and back. The
// texts go as the records hold them (UTF-8); headings as their handles.
std::string EncodeStep(const UndoStep& step, StepDirection direction);
// Nothing when the bytes are no step this program wrote.
std::optional<UndoStep> DecodeStep(std::string_view bytes, StepDirection& direction);

// The handles of a saved file's headings in the order the file lists them.
// A load numbers headings anew in that order; a journal that starts from a
// file saved after headings came, went or moved starts with this entry, so
// that its steps find the headings they name.
std::string EncodeHandleOrder(const std::vector<uint32_t>& handles);
// Nothing when the bytes are no handle order (a step, say).
std::optional<std::vector<uint32_t>> DecodeHandleOrder(std::string_view bytes);
