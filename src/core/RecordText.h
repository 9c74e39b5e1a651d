#pragma once

#include <wx/string.h>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// A text of a heading record, kept as UTF-8. Thesaurus texts are mostly
// ASCII, so this takes about a quarter of the memory of a wide string, and a
// file read as UTF-8 goes into the records without conversion. Converts to
// and from wxString wherever the toolkit needs one.
class RecordText
{
public:
    RecordText() = default;
    RecordText(const wxString& text) : utf8(text.utf8_string()) {}
    RecordText(const char* utf8Text) : utf8(utf8Text) {}
    RecordText(const wchar_t* text) : RecordText(wxString(text)) {}

    // Takes bytes that are known to be valid UTF-8.
    static RecordText FromUtf8(std::string_view bytes)
    {
        RecordText text;
        text.utf8.assign(bytes);
        return text;
    }

    operator wxString() const { return ToWx(); }
    wxString ToWx() const;
    // The same into an existing string, reusing its buffer.
    void ToWx(wxString& into) const;

    const std::string& Utf8() const { return utf8; }
    std::string& Utf8() { return utf8; }
    std::string_view View() const { return utf8; }
    bool empty() const { return utf8.empty(); }
    void clear() { utf8.clear(); }

    friend bool operator==(const RecordText& a, const RecordText& b) { return a.utf8 == b.utf8; }
    friend bool operator==(const RecordText& a, const wxString& b) { return a.utf8 == b.utf8_string(); }
    friend bool operator==(const RecordText& a, const char* b) { return a.utf8 == b; }
    friend bool operator==(const RecordText& a, const wchar_t* b) { return a == wxString(b); }

private:
    std::string utf8;
};

std::ostream& operator<<(std::ostream& out, const RecordText& text);

// Calls visit(line) for each piece of a reference list between carriage
// returns and line feeds, empty pieces left out.
template <typename Visit>
void ForEachLineUtf8(std::string_view list, Visit visit)
{
    size_t start = 0;
    for (size_t i = 0; i <= list.size(); ++i)
    {
        if (i == list.size() || list[i] == '\n' || list[i] == '\r')
        {
            if (i > start)
                visit(list.substr(start, i - start));
            start = i + 1;
        }
    }
}

// The same pieces as a vector.
std::vector<std::string_view> SplitLinesUtf8(std::string_view list);

// The toolkit's wildcard match on UTF-8: "*" any run, "?" one character,
// every other character equal, the whole text covered.
bool WildcardMatchUtf8(std::string_view text, std::string_view pattern);

bool HasWildcards(std::string_view pattern);
