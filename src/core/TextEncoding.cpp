/*
 * Turns a file's bytes into UTF-8 and back, and compares texts in the order their encoded bytes
 * would have. Decoding tries strict UTF-8 validation first and falls back to Windows-1250, where
 * every byte has an entry in a table. Encoding uses the inverse of that table and can fail, since
 * most characters have no byte in the code page. The ordering functions take their ranks from the
 * same inverse table, so the full comparison and the sixteen-byte sort prefix agree with each
 * other. The tables are function-local statics, built at first use and only read afterwards.
 */
#include "core/TextEncoding.h"

#include "core/HugePages.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace
{

// Bytes 0x80-0xFF. The five bytes the code page leaves undefined map to the
// C1 control characters of the same value, as Windows itself decodes them.
static const char16_t kWindows1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Windows-1250 bytes to UTF-8, one table entry per byte.
class Windows1250Decoder
{
public:
    Windows1250Decoder()
    {
        for (unsigned b = 0; b < 256; ++b)
        {
            const char32_t c = b < 0x80 ? b : kWindows1250High[b - 0x80];
            Entry& entry = entries[b];
            if (c < 0x80)
            {
                entry.Bytes[0] = static_cast<char>(c);
                entry.Length = 1;
            }
            else if (c < 0x800)
            {
                // For example byte 0x8A is U+0160: 0xC0 | 5 gives C5 and 0x80 | 0x20 gives A0.
                entry.Bytes[0] = static_cast<char>(0xC0 | (c >> 6));
                entry.Bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
                entry.Length = 2;
            }
            else
            {
                // The code page's euro sign, byte 0x80, is U+20AC and becomes E2 82 AC. No table
                // value exceeds U+FFFF, so no entry needs four bytes.
                entry.Bytes[0] = static_cast<char>(0xE0 | (c >> 12));
                entry.Bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                entry.Bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
                entry.Length = 3;
            }
        }
    }
    // Replaces whatever out held, since writing starts at its first byte.
    void Decode(std::string_view bytes, std::string& out) const
    {
        // Sized exactly first: a large file's text is not touched twice. The
        // three spare bytes take each entry's four-byte copy at the end.
        size_t length = 0;
        for (char b : bytes)
            length += entries[static_cast<unsigned char>(b)].Length;
        ReserveInHugePages(out, length + 3);
        out.resize(length + 3);
        char* dest = out.data();
        for (char b : bytes)
        {
            const Entry& entry = entries[static_cast<unsigned char>(b)];
            // A constant size copies without a branch on the length. The surplus bytes are
            // overwritten by the next entry, because dest advances only by the entry's real
            // length.
            std::memcpy(dest, entry.Bytes, 4);
            dest += entry.Length;
        }
        out.resize(length);
    }

private:
    struct Entry
    {
        char Bytes[4] = {};
        size_t Length = 0;
    };
    Entry entries[256];
};

// The inverse of kWindows1250High, indexed directly by code point. The highest value there is
// U+2122, so 0x2200 slots hold them all, and Lookup's bound check covers anything above. Slots
// never filled stay 0, which cannot be confused with a mapping because those start at 0x80.
class Windows1250Encoder
{
public:
    Windows1250Encoder()
    {
        for (unsigned i = 0; i < 128; ++i)
            table[kWindows1250High[i]] = static_cast<unsigned char>(0x80 + i);
    }
    // 0 means "not in the code page"; ASCII is handled before the lookup.
    unsigned char Lookup(char32_t c) const { return c < table.size() ? table[c] : 0; }

private:
    std::array<unsigned char, 0x2200> table{};
};

// The code point at text[i] of valid UTF-8, and the length of its sequence.
char32_t DecodeAt(std::string_view text, size_t i, size_t& length)
{
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80)
    {
        length = 1;
        return b;
    }
    char32_t c;
    // The lead byte gives the length and the top bits: C5 A0 starts with c = 5, and the loop makes
    // it (5 << 6) | 0x20 = 0x160.
    if ((b & 0xE0) == 0xC0) { length = 2; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { length = 3; c = b & 0x0F; }
    else { length = 4; c = b & 0x07; }
    // The size check keeps a sequence cut off by the end of the text from being read past it. The
    // length still counts the whole sequence, so a caller's index may end up beyond the size;
    // loops must test with < and not !=.
    for (size_t k = 1; k < length && i + k < text.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return c;
}

} // namespace

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end)
    {
        // Runs of ASCII are the common case: eight bytes at a time.
        while (end - p >= 8)
        {
            uint64_t word;
            std::memcpy(&word, p, 8);
            // A set top bit in any of the eight bytes means non-ASCII. ASCII bytes ahead of it in
            // the word are then stepped over one at a time below.
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char b = *p;
        if (b < 0x80)
        {
            ++p;
            continue;
        }
        // Two-byte sequences, the accented letters of Czech, take the short way.
        if (b >= 0xC2 && b < 0xE0)
        {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                return false;
            p += 2;
            continue;
        }
        int extra;
        char32_t cp;
        char32_t min;
        // C0 and C1 get here only to fail the minimum: C1 BF decodes to 0x7F, below 0x80.
        if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; min = 0x10000; }
        else return false;
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // E0 80 80 fails as overlong (0 is below 0x800), and ED A0 80 as the surrogate U+D800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

// Never fails. Empty and pure ASCII input counts as UTF-8; a byte order mark is removed from the
// text and remembered in the format.
DecodedText DecodeFileBytes(std::string bytes)
{
    DecodedText result;
    if (IsValidUtf8(bytes))
    {
        result.Format.Encoding = FileEncoding::Utf8;
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        {
            bytes.erase(0, 3);
            result.Format.ByteOrderMark = true;
        }
        result.Utf8 = std::move(bytes);
        return result;
    }
    static const Windows1250Decoder decoder;
    result.Format.Encoding = FileEncoding::Windows1250;
    decoder.Decode(bytes, result.Utf8);
    return result;
}

// Appends to out. On failure out is cut back to its old length and badIndex, if given, receives
// the byte offset in utf8 of the first character without a mapping; on success badIndex is left
// alone. UTF-8 is copied without being validated.
bool EncodeText(std::string_view utf8, FileEncoding encoding, std::string& out, size_t* badIndex)
{
    if (encoding == FileEncoding::Utf8)
    {
        out.append(utf8);
        return true;
    }
    static const Windows1250Encoder encoder;
    const size_t oldSize = out.size();
    out.reserve(oldSize + utf8.size());
    for (size_t i = 0; i < utf8.size();)
    {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80)
        {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        size_t length = 1;
        const unsigned char mapped = encoder.Lookup(DecodeAt(utf8, i, length));
        if (mapped == 0)
        {
            out.resize(oldSize);
            if (badIndex)
                *badIndex = i;
            return false;
        }
        out.push_back(static_cast<char>(mapped));
        i += length;
    }
    return true;
}

// In Windows-1250 a character ranks by its byte: U+010D ranks 0xE8. One outside the code page
// ranks 0x100 + c, after every byte and by code point among its kind.
uint32_t FileOrderRank(char32_t c, FileEncoding encoding)
{
    if (c < 0x80 || encoding == FileEncoding::Utf8)
        return c;
    static const Windows1250Encoder encoder;
    const unsigned char mapped = encoder.Lookup(c);
    return mapped ? mapped : 0x100 + c;
}

// Only the sign of the result has meaning. Folding makes A-Z equal to a-z and touches nothing
// else, as the ranks of other characters lie outside that range.
int CompareInFileOrder(std::string_view a, std::string_view b, FileEncoding encoding, bool foldAscii)
{
    // UTF-8 bytes order as their characters do: a plain unsigned byte compare.
    if (encoding == FileEncoding::Utf8 && !foldAscii)
        return a.compare(b);
    auto fold = [foldAscii](uint32_t c) { return foldAscii && c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        const auto ba = static_cast<unsigned char>(a[i]);
        const auto bb = static_cast<unsigned char>(b[j]);
        uint32_t ra, rb;
        if ((ba | bb) < 0x80 || encoding == FileEncoding::Utf8)
        {
            // UTF-8 bytes order as their characters do.
            ra = ba;
            rb = bb;
            ++i;
            ++j;
        }
        else
        {
            size_t la = 1, lb = 1;
            ra = FileOrderRank(DecodeAt(a, i, la), encoding);
            rb = FileOrderRank(DecodeAt(b, j, lb), encoding);
            i += la;
            j += lb;
        }
        ra = fold(ra);
        rb = fold(rb);
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
    // One text is a prefix of the other, or they are equal: the shorter sorts first.
    const bool aLeft = i < a.size(), bLeft = j < b.size();
    return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

// When two prefixes differ, they order as CompareInFileOrder does without folding; equal ones
// decide nothing, and the full texts must be compared. Short texts are padded with zeros.
std::array<uint64_t, 2> FileOrderPrefix(std::string_view text, FileEncoding encoding)
{
    unsigned char bytes[16] = {};
    size_t n = 0;
    for (size_t i = 0; i < text.size() && n < sizeof bytes;)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80 || encoding == FileEncoding::Utf8)
        {
            bytes[n++] = b;
            ++i;
            continue;
        }
        size_t length = 1;
        const uint32_t rank = FileOrderRank(DecodeAt(text, i, length), encoding);
        if (rank > 0xFF)
        {
            // Sorts after every byte; 0xFF to the end keeps the prefix from
            // ever sorting before a text that this one sorts after.
            while (n < sizeof bytes)
                bytes[n++] = 0xFF;
            break;
        }
        bytes[n++] = static_cast<unsigned char>(rank);
        i += length;
    }
    std::array<uint64_t, 2> words{};
    // The first byte goes to the top of the first word, so comparing words as numbers compares the
    // bytes in order: "ab" gives 0x6162000000000000 and 0.
    for (size_t k = 0; k < sizeof bytes; ++k)
        words[k / 8] = (words[k / 8] << 8) | bytes[k];
    return words;
}
