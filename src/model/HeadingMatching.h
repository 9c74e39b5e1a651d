#pragma once

#include "core/FieldSelection.h"
#include "model/TypedLists.h"

// The texts of a heading that match the wildcard pattern: the labels whole,
// the reference lists line by line, in the order Czech label, English label,
// CzSee, CzAlso, EnSee, EnAlso.
MyStringListClass FindInItem(const wxTreeItemId& item, const wxString& pattern,
                             const FieldSelection& selection);

// Appends one element per matching text of every heading below start,
// depth-first, each heading before its descendants; start itself is never
// matched. Children of start are at the given level, and no heading deeper
// than the selection's depth (when it has one) is matched.
void FindRecursive(const wxString& pattern, const wxTreeItemId& start, ItemIdTextListClass& results,
                   const FieldSelection& selection, int level);
