#include "core/FileNames.h"

#include <wx/strconv.h>

#include <fstream>
#include <iterator>

namespace
{

const wxMBConvUTF8& NameEncoding()
{
    static const wxMBConvUTF8 encoding(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return encoding;
}

// Where the encoding above keeps the bytes that are no UTF-8.
constexpr wxUniChar::value_type KeptByteFirst = 0x100000;
constexpr wxUniChar::value_type KeptByteLast = 0x1000FF;

bool ShowsAsItself(wxUniChar::value_type c)
{
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return !surrogate && c <= 0x10FFFF && (c < KeptByteFirst || c > KeptByteLast);
}

} // namespace

wxString FileNameFromBytes(std::string_view bytes)
{
    return wxString(bytes.data(), NameEncoding(), bytes.size());
}

std::string FileNameBytes(const wxString& name)
{
    const wxCharBuffer bytes = name.mb_str(NameEncoding());
    return std::string(bytes.data(), bytes.length());
}

wxString DisplayFileName(const wxString& name)
{
    wxString shown;
    shown.reserve(name.length());
    for (const wxUniChar c : name)
        shown += ShowsAsItself(c.GetValue()) ? c : wxUniChar(0xFFFD);
    return shown;
}

wxString CommandLineFileName(const wxArrayString& converted, const std::vector<std::string>& raw,
                             const wxMBConv& argumentEncoding)
{
    if (converted.size() > 1)
    {
        // Back to the bytes it came from: a locale other than UTF-8 (the
        // plain "C" of a script, say) converts a UTF-8 name byte by byte.
        const wxCharBuffer bytes = converted[1].mb_str(argumentEncoding);
        return FileNameFromBytes(std::string_view(bytes.data(), bytes.length()));
    }
    // Every argument wx could convert went to the toolkit, which took it as
    // its own option; one it could not was dropped with a warning.
    for (size_t i = 1; i < raw.size(); ++i)
        if (!argumentEncoding.cMB2WC(raw[i].c_str()).data())
            return FileNameFromBytes(raw[i]);
    return wxString();
}

std::vector<std::string> RawProgramArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> arguments;
    for (size_t start = 0; start < all.size();)
    {
        const size_t end = all.find('\0', start);
        arguments.push_back(all.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return arguments;
}
