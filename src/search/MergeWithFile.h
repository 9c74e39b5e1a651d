#pragma once

class wxWindow;

// Merges into the document the changes another copy made to the version
// both started from: asks for that copy's file and the original's, puts the
// merge in as one step, and lists its conflicts in the search window, each
// entry going to its heading.
void MergeWithFile(wxWindow* parent);
