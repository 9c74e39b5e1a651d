#pragma once

#include "core/FieldSelection.h"
#include "model/TypedLists.h"

#include <cstdint>
#include <vector>

class ItemData;

// The texts of a heading that match the wildcard pattern: the labels whole,
// the reference lists line by line, in the order Czech label, English label,
// CzSee, CzAlso, EnSee, EnAlso.
MyStringListClass FindInItem(const wxTreeItemId& item, const wxString& pattern,
                             const FieldSelection& selection);

// Appends one element per matching text of every heading below start,
// depth-first, each heading before its descendants; start itself is never
// matched. Children of start are at the given level.
void FindRecursive(const wxString& pattern, const wxTreeItemId& start, ItemIdTextListClass& results,
                   const FieldSelection& selection, int level);

// Visits the headings below start in the order of FindRecursive, within the
// depth limit; visit gives false to stop the walk.
template <typename Visit>
void WalkBelow(const wxTreeCtrl& tree, const wxTreeItemId& start, int32_t depthLimit, int level,
               Visit visit);

#include "model/HeadingMatching.inl"
