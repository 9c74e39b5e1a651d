#pragma once

#include "core/RecordText.h"
#include "core/TextEncoding.h"

#include <wx/string.h>
#include <vector>

// A reference list is a text of lines separated by "\n"; readers split it at
// every CR and LF and skip empty lines.

// The lines of a list, for the toolkit (SplitLinesUtf8 gives them as UTF-8).
std::vector<wxString> SplitReferenceLines(const RecordText& list);

// Appends text as a further line: a single "\n" first unless the list is empty.
void AppendLine(std::string& list, std::string_view utf8Text);
void AppendLine(RecordText& list, std::string_view utf8Text);
inline void AppendLine(RecordText& list, const RecordText& text) { AppendLine(list, text.View()); }

// Sorts the lines of a reference list in place, dropping empty lines: byte
// by byte as the document's file holds them, with only A-Z folded to lower
// case.
void SortLines(RecordText& text, FileEncoding encoding = FileEncoding::Utf8);

// True when some line of the list matches the wildcard pattern.
bool ListContains(const RecordText& list, const RecordText& pattern);

// What a reference list can store of a typed or pasted text: without "^",
// with every line break a "\n". caret is moved back by what was taken out
// before it; droppedCarets tells whether a "^" was taken out.
wxString StorableReferenceText(const wxString& text, long& caret, bool& droppedCarets);
