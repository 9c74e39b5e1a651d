#pragma once

#include <wx/string.h>
#include <vector>

// A reference list is a text of lines separated by "\n"; readers split it at
// every CR and LF and skip empty lines.

std::vector<wxString> SplitReferenceLines(const wxString& list);

// Appends text as a further line: a single "\n" first unless the list is empty.
void AppendLine(wxString& list, const wxString& text);

wxString JoinLines(const std::vector<wxString>& lines);

// Order of SortLines: bytewise, with only A-Z folded to lower case.
int CompareLinesFoldingAscii(const wxString& a, const wxString& b);

// Sorts the lines of a reference list in place, dropping empty lines.
void SortLines(wxString& text);

// The wildcard match of the toolkit ("*" any run, "?" one character, the
// whole text, case counts), with a plain comparison for a pattern without
// wildcards, which gives the same answer much faster.
bool MatchesPattern(const wxString& text, const wxString& pattern);

// True when some line of the list matches the wildcard pattern.
bool ListContains(const wxString& list, const wxString& pattern);
