#pragma once

#include "core/RecordArena.h"

#include <wx/string.h>

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A text of a heading record, kept as UTF-8 in the record arena and named by
// a 32-bit handle: thesaurus texts are mostly ASCII and short, and half a
// million headings hold six of them each. A file read as UTF-8 goes into the
// records without conversion. Converts to and from wxString wherever the
// toolkit needs one. The bytes of a text never change; assigning stores new
// ones.
class RecordText
{
public:
    RecordText() = default;
    RecordText(const wxString& text) { Assign(text); }
    RecordText(const char* utf8Text) : handle(RecordArena::StoreText(utf8Text)) {}
    RecordText(const wchar_t* text) : RecordText(wxString(text)) {}
    RecordText(const RecordText& other) : handle(RecordArena::StoreText(other.View())) {}
    RecordText(RecordText&& other) noexcept : handle(std::exchange(other.handle, 0)) {}
    ~RecordText() { RecordArena::ReleaseText(handle); }

    RecordText& operator=(const RecordText& other)
    {
        if (this != &other)
            Replace(RecordArena::StoreText(other.View()));
        return *this;
    }
    RecordText& operator=(RecordText&& other) noexcept
    {
        if (this != &other)
            Replace(std::exchange(other.handle, 0));
        return *this;
    }
    // The old bytes go first, so that typing, which replaces the text that
    // was stored last, reuses their place.
    RecordText& operator=(const wxString& text)
    {
        clear();
        Assign(text);
        return *this;
    }
    RecordText& operator=(const char* utf8Text) { return *this = FromUtf8(utf8Text); }
    RecordText& operator=(const wchar_t* text) { return *this = wxString(text); }

    // Takes bytes that are known to be valid UTF-8.
    static RecordText FromUtf8(std::string_view bytes)
    {
        RecordText text;
        text.handle = RecordArena::StoreText(bytes);
        return text;
    }

    operator wxString() const { return ToWx(); }
    wxString ToWx() const;
    // The same into an existing string, reusing its buffer.
    void ToWx(wxString& into) const;

    std::string_view View() const { return RecordArena::TextOf(handle); }
    bool empty() const { return handle == 0; }
    void clear() { Replace(0); }

    friend bool operator==(const RecordText& a, const RecordText& b) { return a.View() == b.View(); }
    friend bool operator==(const RecordText& a, const wxString& b) { return a.View() == b.utf8_string(); }
    friend bool operator==(const RecordText& a, const char* b) { return a.View() == b; }
    friend bool operator==(const RecordText& a, const wchar_t* b) { return a == wxString(b); }

private:
    void Assign(const wxString& text);
    void Replace(RecordArena::TextHandle with)
    {
        RecordArena::ReleaseText(handle);
        handle = with;
    }

    RecordArena::TextHandle handle = 0;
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
