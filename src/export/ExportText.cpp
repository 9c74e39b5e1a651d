#include "export/ExportText.h"

#include <wx/log.h>

#include <cstdint>
#include <cstring>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace
{

#ifdef wxNEEDS_UTF8_FOR_TEXT_DATAOBJ
// Plain text kept as the UTF-8 that the desktop asks for: an export of a
// whole thesaurus is neither widened into a wxString (four times its size)
// nor copied again on the way.
class Utf8TextDataObject : public wxTextDataObject
{
public:
    explicit Utf8TextDataObject(std::string utf8) : utf8(std::move(utf8)) {}

    size_t GetTextLength() const override { return GetText().length() + 1; }
    wxString GetText() const override { return wxString::FromUTF8(utf8); }

    size_t GetDataSize(const wxDataFormat& format) const override
    {
        return format == wxDF_UNICODETEXT ? utf8.size() : wxTextDataObject::GetDataSize(format);
    }
    bool GetDataHere(const wxDataFormat& format, void* buffer) const override
    {
        if (format != wxDF_UNICODETEXT)
            return wxTextDataObject::GetDataHere(format, buffer);
        std::memcpy(buffer, utf8.data(), utf8.size());
        return true;
    }

private:
    std::string utf8;
};
#endif

// wxGTK serves no data at all for a text of no bytes: the clipboard would
// offer text and then refuse it to every reader. GTK's own clipboard text
// serves it as an empty text. GTK is loaded already as the program's
// toolkit, so its two functions are taken by name. Only for the program's
// clipboard, and false where this cannot be done.
bool OfferedEmptyText([[maybe_unused]] const std::string& utf8, [[maybe_unused]] wxClipboard* clipboard)
{
#ifdef __WXGTK__
    if (!utf8.empty() || clipboard != wxTheClipboard)
        return false;
    using GetClipboard = void* (*)(void* selection);
    using SetText = void (*)(void* clipboard, const char* text, int length);
    const auto get = reinterpret_cast<GetClipboard>(dlsym(RTLD_DEFAULT, "gtk_clipboard_get"));
    const auto set = reinterpret_cast<SetText>(dlsym(RTLD_DEFAULT, "gtk_clipboard_set_text"));
    if (!get || !set)
        return false;
    void* const clipboardSelection = reinterpret_cast<void*>(uintptr_t{69}); // GDK_SELECTION_CLIPBOARD
    set(get(clipboardSelection), "", 0);
    return true;
#else
    return false;
#endif
}

wxTextDataObject* TextObject(std::string utf8)
{
#ifdef wxNEEDS_UTF8_FOR_TEXT_DATAOBJ
    return new Utf8TextDataObject(std::move(utf8));
#else
    return new wxTextDataObject(wxString::FromUTF8(utf8));
#endif
}

} // namespace

ExportWords TranslatedExportWords()
{
    ExportWords words;
    words.See = _(" See: ").utf8_string();
    words.Also = _(" Also: ").utf8_string();
    return words;
}

void CopyToClipboard(std::string utf8, wxClipboard* clipboard)
{
    if (!clipboard->Open())
    {
        wxLogError(_("Unable to open clipboard!"));
        return;
    }
    const bool copied = OfferedEmptyText(utf8, clipboard) || clipboard->SetData(TextObject(std::move(utf8)));
    clipboard->Close();
    if (!copied)
        wxLogError(_("Unable to open clipboard!"));
}
