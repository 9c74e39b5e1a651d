#pragma once

#include <wx/string.h>

#include <string_view>

// How much of a text windows and messages show. A label or reference of
// millions of characters (a binary file loaded by mistake has them) is kept
// whole in its record, but measuring and drawing it would stall the program.
constexpr size_t MaxShownCharacters = 1000;
constexpr size_t MaxMessageCharacters = 200;

// The text itself when it has at most maxCharacters characters, otherwise its
// first maxCharacters characters followed by an ellipsis.
wxString ShortenedText(std::string_view utf8, size_t maxCharacters = MaxShownCharacters);
// The same; shortened tells whether the text was.
wxString ShortenedText(std::string_view utf8, bool& shortened, size_t maxCharacters = MaxShownCharacters);

// A reference list for a panel: each line longer than maxCharacters
// shortened as above. shortened tells whether any line was.
wxString ShortenedLines(std::string_view utf8, bool& shortened, size_t maxCharacters = MaxShownCharacters);
