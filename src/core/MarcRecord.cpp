/*
 * Reads MARC records from ISO 2709 or MARCXML and writes them in both. ReadMarcRecords tells the
 * syntax by the first bytes and runs one of two readers, which fill a single reused MarcRecord,
 * check it with RecordFault and hand it to the caller's function. A fault within a record puts it
 * among the unreadable ones and reading goes on; a fault in the framing or the XML structure ends
 * reading with an error. Records leave the readers as UTF-8, those in MARC-8 having gone through
 * Marc8Converter. The writers and the size check share the same byte counts, so these must change
 * together.
 */
#include "core/MarcRecord.h"

#include "core/TextEncoding.h"

#include <libxml/xmlreader.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <yaz/yaz-iconv.h>

#include "core/SharedLibrary.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace
{

// yaz, loaded when a MARC-8 record is first read.
struct YazLibrary
{
    SharedLibrary Library{KZV_YAZ_LIBRARY};
    KZV_LIBRARY_FUNCTION(yaz_iconv_open)
    KZV_LIBRARY_FUNCTION(yaz_iconv_close)
    KZV_LIBRARY_FUNCTION(yaz_iconv_error)
    KZV_LIBRARY_FUNCTION(yaz_iconv)
};

const YazLibrary& Yaz()
{
    // Built at the first call and once only. Convert gets here just for a value that is not plain
    // ASCII, so most catalogues of plain text do without the library.
    static const YazLibrary library;
    return library;
}


constexpr char SubfieldDelimiter = '\x1F';
constexpr char FieldTerminator = '\x1E';
constexpr char RecordTerminator = '\x1D';
constexpr size_t LeaderBytes = 24;
// Three bytes of tag, four of field length and five of start, as Frame reads them and
// AppendIso2709 writes them.
constexpr size_t EntryBytes = 12;
// The reader compares this with the namespace of each element, character by character, and
// MarcXmlHead writes the same address out.
constexpr const char* MarcNamespace = "http://www.loc.gov/MARC21/slim";

// ---------------------------------------------------------------------------
// Values, tags, indicators and codes

// What keeps a text from being a value, or nullptr. A value read may break
// its line (MARCXML text does, written by hand or pretty-printed): the
// reader of a record decides what becomes of the break.
const char* ValueFault(std::string_view text, bool lineBreaks = false)
{
    // Without the cast, bytes above 0x7F would be negative where char is signed and pass for
    // control characters. The test also keeps out 0x1D to 0x1F, which would break the structure of
    // an ISO 2709 record.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && !(lineBreaks && (c == '\n' || c == '\r')))
            return "holds a control character";
    // This has to come before the search below: in valid UTF-8 the byte EF only starts a character
    // of three bytes, so EF BF BE is U+FFFE and not parts of two others.
    if (!IsValidUtf8(text))
        return "is not valid UTF-8";
    // U+FFFE and U+FFFF are not characters XML allows.
    for (size_t at = text.find('\xEF'); at != std::string_view::npos; at = text.find('\xEF', at + 1))
        if (text.substr(at, 2) == "\xEF\xBF" && at + 2 < text.size() &&
            (text[at + 2] == '\xBE' || text[at + 2] == '\xBF'))
            return "holds U+FFFE or U+FFFF, which XML does not allow";
    return nullptr;
}

// Written out because std::isalnum follows the locale and is undefined for negative values of
// char.
bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsTag(std::string_view tag)
{
    return tag.size() == 3 && IsAsciiAlnum(tag[0]) && IsAsciiAlnum(tag[1]) && IsAsciiAlnum(tag[2]);
}

// Indicators are printable ASCII, blank included; subfield codes graphic.
bool IsIndicator(char c)
{
    // Bytes above 0x7E fail whether char is signed or not: they are either negative or too large.
    return c >= 0x20 && c <= 0x7E;
}

bool IsSubfieldCode(char c)
{
    return c > 0x20 && c <= 0x7E;
}

bool IsPrintableAscii(std::string_view text)
{
    for (const char c : text)
        if (!IsIndicator(c))
            return false;
    return true;
}

std::string FieldName(const MarcField& field)
{
    return "field " + field.Tag;
}

std::string SubfieldName(const MarcField& field, char code)
{
    return "field " + field.Tag + " $" + std::string(1, code);
}

// Why a record read cannot be handed on, or empty: every value within
// IsMarcValue but for line breaks, the tags, indicators and codes as MARC 21
// has them, and the whole within what ISO 2709 holds.
std::string RecordFault(const MarcRecord& record)
{
    // The length comes first because the MARCXML reader writes Leader/09 once this function has
    // found no fault.
    if (record.Leader.size() != LeaderBytes || !IsPrintableAscii(record.Leader))
        return "its leader is not 24 ASCII characters";
    for (const MarcField& field : record.Fields)
    {
        if (!IsTag(field.Tag))
            return "it has a field whose tag is not three letters or digits";
        if (field.IsControl())
        {
            // Line breaks pass here, though IsMarcValue refuses them, so a pretty-printed record
            // is still handed on.
            if (const char* fault = ValueFault(field.Data, true))
                return FieldName(field) + " " + fault;
        }
        else
        {
            if (!IsIndicator(field.Indicator1) || !IsIndicator(field.Indicator2))
                return FieldName(field) + " has an indicator that is not a printable ASCII character";
            for (const MarcSubfield& subfield : field.Subfields)
            {
                if (!IsSubfieldCode(subfield.Code))
                    return FieldName(field) + " has a subfield code that is not a printable ASCII character";
                if (const char* fault = ValueFault(subfield.Value, true))
                    return SubfieldName(field, subfield.Code) + " " + fault;
            }
        }
        // Counted on the UTF-8 text. A field that fitted in MARC-8 can be too long here, since its
        // letters with diacritics may take more bytes.
        if (MarcFieldBytes(field) > MaxMarcFieldBytes)
            return FieldName(field) + " takes " + std::to_string(MarcFieldBytes(field)) +
                   " bytes, more than a field can hold";
    }
    if (MarcRecordBytes(record) > MaxMarcRecordBytes)
        return "it takes " + std::to_string(MarcRecordBytes(record)) + " bytes, more than a record can hold";
    return {};
}

std::string CodingFault(char coding)
{
    std::string fault = "its character coding (Leader/09) is \"?\", neither MARC-8 (blank) nor UTF-8 (a)";
    // The first "?" of the message is the place for the code, so 'x' gives (Leader/09) is "x". A
    // code that cannot be printed leaves the question mark.
    if (IsIndicator(coding))
        fault[fault.find('?')] = coding;
    return fault;
}

std::string RecordId(const MarcRecord& record)
{
    // The first 001 decides. If it has a control character, a line break or broken UTF-8, the
    // answer is empty and the report falls back on the record's number.
    for (const MarcField& field : record.Fields)
        if (field.Tag == "001")
            return ValueFault(field.Data) ? std::string() : field.Data;
    return {};
}

// ---------------------------------------------------------------------------
// Writing

void PutDigits(char* at, size_t value, int width)
{
    // Fills from the right and pads with zeros: 42 in five places gives 00042. Higher digits that
    // do not fit are dropped, 123456 giving 23456, so the value must be within the width. No
    // terminating zero is written.
    for (int i = width - 1; i >= 0; --i)
    {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// The leader as written: the record's own, with the computed length and base
// address, UTF-8, and the counts and entry map MARC 21 fixes.
void PutLeader(const MarcRecord& record, size_t length, size_t base, char* at)
{
    // A short leader is filled up with blanks and a long one cut, so the fixed positions below
    // exist in any case.
    for (size_t i = 0; i < LeaderBytes; ++i)
        at[i] = i < record.Leader.size() ? record.Leader[i] : ' ';
    // The record length goes to positions 0 to 4 and the base address to 12 to 16; what the
    // record's own leader had there is overwritten.
    PutDigits(at, length, 5);
    at[9] = 'a';
    // Two indicators, and two bytes for a delimiter with its code. Frame refuses a record that
    // says otherwise.
    at[10] = '2';
    at[11] = '2';
    PutDigits(at + 12, base, 5);
    // Four digits of field length, five of start and nothing more in a directory entry, which must
    // agree with the widths AppendIso2709 uses.
    std::memcpy(at + 20, "4500", 4);
}

size_t BaseAddress(const MarcRecord& record)
{
    // Where the first field begins: the leader, an entry for each field and the terminator of the
    // directory. Three fields give 24 + 36 + 1 = 61.
    return LeaderBytes + EntryBytes * record.Fields.size() + 1;
}

void PutTag(const std::string& tag, char* at)
{
    // Always fills three bytes, so a short tag cannot shift the rest of its directory entry.
    for (size_t i = 0; i < 3; ++i)
        at[i] = i < tag.size() ? tag[i] : ' ';
}

// Which bytes XML text and attributes need written as references.
struct XmlEscapes
{
    bool Text[256] = {};
    bool Attribute[256] = {};
    XmlEscapes()
    {
        // The loop variable is unsigned, like the index in AppendEscaped, since the tables are
        // indexed by byte value from 0 to 255.
        for (const unsigned char c : {'&', '<', '>', '"'})
            Text[c] = Attribute[c] = true;
        // An attribute's tabs and line ends would come back as blanks.
        for (const unsigned char c : {'\t', '\n', '\r'})
            Attribute[c] = true;
    }
};
const XmlEscapes xmlEscapes;

void AppendEscaped(std::string_view text, const bool (&escaped)[256], std::string& out)
{
    // Start of the stretch not yet copied. For "a&b" the "a" is copied at the ampersand, then the
    // reference, and "b" after the loop.
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!escaped[c])
            continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        // Only a carriage return is left here, as the tables mark no other byte.
        default: out += "&#13;"; break;
        }
    }
    out.append(text.data() + run, text.size() - run);
}

void AppendText(std::string_view text, std::string& out)
{
    AppendEscaped(text, xmlEscapes.Text, out);
}

void AppendAttribute(std::string_view text, std::string& out)
{
    AppendEscaped(text, xmlEscapes.Attribute, out);
}

// ---------------------------------------------------------------------------
// MARC-8

// The character sets in force: G0 for the bytes 0x21-0x7E, G1 for 0xA1-0xFE,
// by their final characters ('1' is the CJK set of three bytes a character).
struct Marc8Sets
{
    // 'B' is ASCII and 'E' is ANSEL, the sets in force until an escape sequence changes them.
    char G0 = 'B';
    char G1 = 'E';
};

bool IsMarc8Set(char final)
{
    // The zero byte is refused by itself, because strchr would find it at the end of the list.
    return final != '\0' && std::strchr("BENQS234gbp", final) != nullptr;
}

std::string ByteName(unsigned char byte)
{
    static const char hex[] = "0123456789ABCDEF";
    // The upper four bits give the first digit and the lower four the second, so the byte 155
    // becomes 0x9B.
    return std::string("0x") + hex[byte >> 4] + hex[byte & 15];
}

// Counts the characters of a MARC-8 text, following its escape sequences
// from the sets given; false, with why, on a byte or an escape sequence that
// MARC-8 does not have. The conversion is checked against this count, since
// yaz leaves out what it has no character for.
bool CountMarc8(std::string_view text, Marc8Sets& sets, size_t& count, std::string& why)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The sets are changed in place, not restored: the next value of the same field goes on with
    // those this one ended with.
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char b = byte(i);
        if (b == 0x1B)
        {
            if (i + 1 >= text.size())
            {
                why = "an escape sequence is cut short";
                return false;
            }
            const char next = text[i + 1];
            // The short form has two bytes and always sets G0. ESC s goes back to ASCII, which is
            // kept as 'B', so that Convert can recognize it.
            if (next == 'g' || next == 'b' || next == 'p' || next == 's')
            {
                sets.G0 = next == 's' ? 'B' : next;
                i += 2;
                continue;
            }
            // The long form is ESC, a "$" for a set of several bytes, a character that chooses G0
            // or G1, and the final one. ESC ) N puts the set N in G1.
            size_t j = i + 1;
            const bool multibyte = text[j] == '$';
            if (multibyte)
                ++j;
            // Stays in force for ESC $ 1, which names no target: the set then goes to G0. Without
            // the "$" the target must be given.
            char target = '(';
            // The test for a zero byte is needed since strchr also matches the end of its list.
            if (j < text.size() && std::strchr("(,)-", text[j]) != nullptr && text[j] != '\0')
                target = text[j++];
            else if (!multibyte)
            {
                why = "it has an escape sequence that MARC-8 does not have";
                return false;
            }
            if (j >= text.size())
            {
                why = "an escape sequence is cut short";
                return false;
            }
            const char final = text[j];
            // After "$" only the CJK set exists, and without it only the sets of one byte a
            // character.
            if (multibyte ? final != '1' : !IsMarc8Set(final))
            {
                why = "it has an escape sequence that MARC-8 does not have";
                return false;
            }
            (target == '(' || target == ',' ? sets.G0 : sets.G1) = final;
            i = j + 1;
            continue;
        }
        // Four codes between 0x80 and 0xA0 are let through: the marks around text not sorted by
        // (88, 89) and the joiner and non-joiner (8D, 8E).
        if (b < 0x20 || b == 0x7F || b == 0xFF || (b >= 0x80 && b <= 0xA0 && b != 0x88 && b != 0x89 &&
                                                    b != 0x8D && b != 0x8E))
        {
            why = "it holds the byte " + ByteName(b) + ", which MARC-8 does not have";
            return false;
        }
        // A blank and those four are one character whatever sets are in force, so a blank between
        // CJK characters is not taken for the first of three bytes.
        if (b == 0x20 || (b >= 0x80 && b <= 0xA0))
        {
            ++count;
            ++i;
            continue;
        }
        // The high bit chooses the set: 0x41 is looked up in G0 and 0xC1 in G1.
        const char set = b < 0x80 ? sets.G0 : sets.G1;
        if (set == '1')
        {
            // All three bytes must lie in the same half. The length is tested first, which keeps
            // the two bytes ahead within the text.
            if (text.size() - i < 3 || (byte(i + 1) & 0x80) != (b & 0x80) || (byte(i + 2) & 0x80) != (b & 0x80))
            {
                why = "a character of three bytes is cut short";
                return false;
            }
            ++count;
            i += 3;
            continue;
        }
        // The second halves of ANSEL's double diacritics join the first.
        const unsigned char low = b & 0x7F;
        // In G1 these are 0xEC and 0xFB. The bytes EB, t, EC, s therefore count as three
        // characters: one mark and two letters.
        if (!(set == 'E' && (low == 0x6C || low == 0x7B)))
            ++count;
        ++i;
    }
    return true;
}

size_t CountCodePoints(std::string_view utf8)
{
    // Continuation bytes, 10xxxxxx in bits, are passed over. A letter of two bytes such as "č"
    // counts once.
    size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// Converts the values of a record from MARC-8 to UTF-8 in NFC: MARC-8 has
// diacritics only as combining marks, which the thesaurus, like any UTF-8
// catalogue, has composed.
class Marc8Converter
{
public:
    Marc8Converter() = default;
    // The object owns the yaz handle, and a copy would close it a second time.
    Marc8Converter(const Marc8Converter&) = delete;
    Marc8Converter& operator=(const Marc8Converter&) = delete;
    ~Marc8Converter()
    {
        if (converter_ != nullptr)
            Yaz().yaz_iconv_close(converter_);
    }

    // Each field starts with the default sets.
    void StartField()
    {
        // The call with null pointers puts yaz back in its first state. Both must be reset
        // together, or the count and the conversion would follow different sets.
        sets_ = Marc8Sets();
        if (converter_ != nullptr)
            Yaz().yaz_iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    }

    // Must be called for the values of a field in their order, after StartField, as the sets carry
    // over. On false the text in utf8 is not to be used and why tells the reason.
    bool Convert(std::string_view marc8, std::string& utf8, std::string& why)
    {
        // Noted before the count, which moves sets_ on. Under another G0 a byte below 0x80 is not
        // the ASCII letter it looks like.
        const bool defaults = sets_.G0 == 'B';
        size_t count = 0;
        if (!CountMarc8(marc8, sets_, count, why))
            return false;
        bool ascii = defaults;
        // An escape sequence has to reach yaz even if the rest is ASCII; otherwise its state would
        // fall behind sets_ for the next value.
        for (size_t i = 0; ascii && i < marc8.size(); ++i)
            ascii = static_cast<unsigned char>(marc8[i]) < 0x80 && marc8[i] != '\x1B';
        if (ascii)
        {
            utf8.assign(marc8);
            return true;
        }
        if (converter_ == nullptr)
        {
            if (!Yaz().Library.Error().empty())
            {
                why = "the MARC-8 converter cannot be loaded: " + Yaz().Library.Error();
                return false;
            }
            // Opened at the first value that needs it and kept for the records after it, with
            // StartField resetting it between fields.
            converter_ = Yaz().yaz_iconv_open("UTF-8", "MARC8");
            if (converter_ == nullptr)
            {
                why = "the MARC-8 converter is missing";
                return false;
            }
        }
        // A byte of MARC-8 gives at most three of UTF-8.
        buffer_.resize(3 * marc8.size() + 16);
        // The iconv interface takes its input through a pointer to char*, hence the cast. The call
        // moves both pointers and lowers both counts as it goes.
        char* in = const_cast<char*>(marc8.data());
        size_t inLeft = marc8.size();
        char* out = buffer_.data();
        size_t outLeft = buffer_.size();
        const size_t done = Yaz().yaz_iconv(converter_, &in, &inLeft, &out, &outLeft);
        // Input left over means that yaz stopped early, which is a failure even without an error
        // value.
        if (done == static_cast<size_t>(-1) || inLeft != 0)
        {
            // Cut escape sequences and CJK characters were refused by CountMarc8. What can still
            // be unfinished is a diacritic, as MARC-8 writes it before its letter.
            why = Yaz().yaz_iconv_error(converter_) == YAZ_ICONV_EINVAL ? "a diacritic ends a value, with no letter to stand on"
                                                                 : "yaz cannot convert it";
            return false;
        }
        const std::string_view converted(buffer_.data(), buffer_.size() - outLeft);
        // The comparison must come before the text is composed: "c" with a caron is two characters
        // in both counts here, but one afterwards.
        if (CountCodePoints(converted) != count)
        {
            why = "it holds a character that MARC-8 does not have";
            return false;
        }
        UErrorCode status = U_ZERO_ERROR;
        // The instance belongs to ICU and must not be deleted.
        const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status))
        {
            why = "Unicode normalization is missing";
            return false;
        }
        // The sink only appends, so what an earlier record left in the string has to go first.
        utf8.clear();
        icu::StringByteSink<std::string> sink(&utf8);
        nfc->normalizeUTF8(0, icu::StringPiece(converted.data(), static_cast<int32_t>(converted.size())), sink,
                           nullptr, status);
        if (U_FAILURE(status))
        {
            why = "its text cannot be composed";
            return false;
        }
        return true;
    }

private:
    yaz_iconv_t converter_ = nullptr;
    Marc8Sets sets_;
    std::string buffer_;
};

// ---------------------------------------------------------------------------
// ISO 2709

bool ReadDigits(std::string_view bytes, size_t at, int width, size_t& value)
{
    // Does not test the bounds: the caller makes sure that at + width lies within bytes. On false,
    // value holds what was read up to the wrong character.
    value = 0;
    for (int i = 0; i < width; ++i)
    {
        const char c = bytes[at + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

struct DirectoryEntry
{
    // Both are views into the input, not copies, and hold for the record framed last.
    std::string_view Tag;
    std::string_view Content; // without its field terminator
};

class Iso2709Reader
{
public:
    Iso2709Reader(std::string_view bytes, const std::function<bool(MarcRecord&)>& take, MarcReadResult& result)
        : bytes_(bytes), take_(take), result_(result)
    {
    }

    void Read()
    {
        size_t at = 0;
        size_t number = 0;
        for (;;)
        {
            // Some systems end each record with a line end.
            while (at < bytes_.size() && (bytes_[at] == '\n' || bytes_[at] == '\r'))
                ++at;
            if (at == bytes_.size())
                break;
            ++number;
            size_t length = 0;
            // A framing fault ends reading, because without a sound length the start of the next
            // record is unknown.
            if (!Frame(number, at, length))
                return;
            const std::string_view bytes = bytes_.substr(at, length);
            // Moved on before the record is decoded, so that continue below goes to the next one
            // after a fault.
            at += length;
            std::string fault = Decode(bytes);
            // Checked after decoding, since the values must be UTF-8 and their sizes those of the
            // converted text.
            if (fault.empty())
                fault = RecordFault(record_);
            if (!fault.empty())
            {
                result_.Unreadable.push_back({number, RecordId(record_), fault});
                continue;
            }
            record_.Number = number;
            // A stop asked for by take is not an error, and Ok is still set. The function may
            // change or empty the record, as Decode fills every part of it anew.
            if (!take_(record_))
                break;
        }
        result_.Ok = true;
    }

private:
    bool Fail(size_t number, size_t at, const std::string& what)
    {
        result_.Error = "record " + std::to_string(number) + " at byte " + std::to_string(at) + ": " + what;
        return false;
    }

    // Checks the record at the offset as far as it is needed to find its
    // fields and the next record; fills entries_.
    bool Frame(size_t number, size_t at, size_t& length)
    {
        // Positions in the record are counted from here, while messages give them in the whole
        // file, which is why at is added to them.
        const std::string_view rest = bytes_.substr(at);
        if (rest.size() < LeaderBytes)
            return Fail(number, at, "the file ends inside the leader");
        if (!ReadDigits(rest, 0, 5, length))
            return Fail(number, at, "the record length is not five digits");
        // The least record is a leader, the terminator of an empty directory and the record
        // terminator: 26 bytes.
        if (length < LeaderBytes + 2)
            return Fail(number, at, "the record length " + std::to_string(length) + " is too short for a record");
        if (length > rest.size())
            return Fail(number, at, "the record is cut short: its length is " + std::to_string(length) +
                                        " bytes, the file ends after " + std::to_string(rest.size()));
        const std::string_view record = rest.substr(0, length);
        if (record.back() != RecordTerminator)
            return Fail(number, at + length - 1, "the record does not end with a record terminator");
        // Fill takes two bytes of indicators and one of code after each delimiter without asking
        // again, so it depends on this test.
        if (record[10] != '2' || record[11] != '2')
            return Fail(number, at + 10, "the leader does not give two indicators and subfield codes of two bytes");
        // The lengths of the parts of an entry, which are fixed in the code below. The fourth
        // character of the map is not looked at.
        if (record.substr(20, 3) != "450")
            return Fail(number, at + 20, "the leader's entry map is not 4500");
        size_t base = 0;
        if (!ReadDigits(record, 12, 5, base))
            return Fail(number, at + 12, "the base address is not five digits");
        // These limits keep base - 1 behind the leader and the size of data from going below zero.
        if (base < LeaderBytes + 1 || base > length - 1)
            return Fail(number, at + 12, "the base address " + std::to_string(base) + " lies outside the record");
        // With the base 61, 61 - 24 - 1 = 36 bytes make three entries. The test also means that no
        // entry runs into the fields.
        if ((base - LeaderBytes - 1) % EntryBytes != 0)
            return Fail(number, at + LeaderBytes, "the directory is not a whole number of entries");
        if (record[base - 1] != FieldTerminator)
            return Fail(number, at + base - 1, "the directory does not end with a field terminator");
        // The fields without the record terminator: base 61 and length 100 leave 38 bytes. Starts
        // in the directory count from here.
        const std::string_view data = record.substr(base, length - 1 - base);
        entries_.clear();
        // With the base 61 the entries lie at 24, 36 and 48; at 60 stands the terminator, and the
        // condition ends the loop there.
        for (size_t entry = LeaderBytes; entry + 1 < base; entry += EntryBytes)
        {
            const size_t entryAt = at + entry;
            const std::string_view tag = record.substr(entry, 3);
            if (!IsTag(tag))
                return Fail(number, entryAt, "a directory entry's tag is not three letters or digits");
            size_t fieldLength = 0;
            size_t start = 0;
            if (!ReadDigits(record, entry + 3, 4, fieldLength) || !ReadDigits(record, entry + 7, 5, start))
                return Fail(number, entryAt, "the directory entry of field " + std::string(tag) + " is not digits");
            // The order matters: start is known to be within data before it is subtracted, so the
            // difference cannot wrap round. A length of zero would have no room for the terminator
            // tested next.
            if (fieldLength == 0 || start > data.size() || fieldLength > data.size() - start)
                return Fail(number, entryAt, "field " + std::string(tag) + " lies outside the record");
            if (data[start + fieldLength - 1] != FieldTerminator)
                return Fail(number, at + base + start + fieldLength - 1,
                            "field " + std::string(tag) + " does not end with a field terminator");
            entries_.push_back({tag, data.substr(start, fieldLength - 1)});
        }
        return true;
    }

    // Fills record_ from a framed record; why it cannot, or empty.
    std::string Decode(std::string_view bytes)
    {
        record_.Leader.assign(bytes.substr(0, LeaderBytes));
        // Fields of the record before are reused with their memory, so Fill has to reset every
        // member of each.
        record_.Fields.resize(entries_.size());
        const char coding = record_.Leader[9];
        if (coding != ' ' && coding != 'a')
        {
            // The identifier for the report.
            Fill(false);
            return CodingFault(coding);
        }
        // A blank in Leader/09 means MARC-8. The identifier is available to the report even after
        // a fault, as Fill goes through all the fields.
        if (std::string fault = Fill(coding == ' '); !fault.empty())
            return fault;
        // The values are UTF-8 now, and the leader has to say the same to whoever takes the
        // record.
        record_.Leader[9] = 'a';
        return {};
    }

    std::string Fill(bool marc8)
    {
        std::string fault;
        std::string why;
        const auto value = [&](std::string_view bytes, std::string& out, const std::string& name) {
            if (!marc8)
            {
                out.assign(bytes);
                return;
            }
            // Conversion is tried even after an earlier fault, and only the message is held back:
            // the first fault is the one reported.
            if (!converter_.Convert(bytes, out, why) && fault.empty())
                fault = "it is in MARC-8, and " + name + " cannot be converted: " + why;
        };
        for (size_t i = 0; i < entries_.size(); ++i)
        {
            const DirectoryEntry& entry = entries_[i];
            MarcField& field = record_.Fields[i];
            field.Tag.assign(entry.Tag);
            field.Data.clear();
            field.Subfields.clear();
            field.Indicator1 = field.Indicator2 = ' ';
            // Escape sequences do not reach past the end of a field, so one left open cannot spoil
            // the next.
            converter_.StartField();
            if (field.IsControl())
            {
                value(entry.Content, field.Data, FieldName(field));
                continue;
            }
            const std::string_view content = entry.Content;
            if (content.size() < 2)
            {
                if (fault.empty())
                    fault = FieldName(field) + " is too short for its two indicators";
                continue;
            }
            field.Indicator1 = content[0];
            field.Indicator2 = content[1];
            // Two indicators alone are accepted and give a field without subfields; anything after
            // them must begin with a delimiter.
            if (content.size() > 2 && content[2] != SubfieldDelimiter && fault.empty())
                fault = FieldName(field) + " has text before its first subfield";
            size_t at = content.find(SubfieldDelimiter, 2);
            while (at != std::string_view::npos)
            {
                const size_t next = content.find(SubfieldDelimiter, at + 1);
                // After the blanks of two indicators, $aLes$9 has its delimiters at 2 and 7: four
                // bytes from 3 on, "aLes", split into the code and the value.
                const std::string_view subfield =
                    content.substr(at + 1, (next == std::string_view::npos ? content.size() : next) - at - 1);
                // Moved on before the test for an empty subfield, whose continue would otherwise
                // repeat the same one for ever.
                at = next;
                if (subfield.empty())
                {
                    if (fault.empty())
                        fault = "a subfield of " + FieldName(field) + " has no code";
                    continue;
                }
                field.Subfields.push_back({subfield[0], {}});
                value(subfield.substr(1), field.Subfields.back().Value, SubfieldName(field, subfield[0]));
            }
        }
        return fault;
    }

    std::string_view bytes_;
    const std::function<bool(MarcRecord&)>& take_;
    MarcReadResult& result_;
    std::vector<DirectoryEntry> entries_;
    MarcRecord record_;
    // Kept for the whole input, so that yaz is opened once and not for each record.
    Marc8Converter converter_;
};

// ---------------------------------------------------------------------------
// MARCXML

struct XmlReaderFree
{
    void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

struct XmlFree
{
    // In libxml2 xmlFree is a variable that holds a function, so it is wrapped in a type that
    // unique_ptr can use.
    void operator()(xmlChar* text) const { xmlFree(text); }
};

// The first error the parser reports, for the message.
struct XmlErrorSink
{
    std::string Message;
    int Line = 0;
};

void KeepFirstError(void* context, xmlErrorPtr error)
{
    auto* sink = static_cast<XmlErrorSink*>(context);
    // Warnings are passed over, and so are later errors, which are often only consequences of the
    // first.
    if (error == nullptr || error->level < XML_ERR_ERROR || !sink->Message.empty())
        return;
    sink->Message = error->message != nullptr ? error->message : "the XML is not well formed";
    // Messages of libxml2 end with a line break, which would break the line they are shown in. If
    // nothing else is left, the general message is used.
    while (!sink->Message.empty() && (sink->Message.back() == '\n' || sink->Message.back() == ' '))
        sink->Message.pop_back();
    if (sink->Message.empty())
        sink->Message = "the XML is not well formed";
    sink->Line = error->line;
}

bool IsXmlBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view View(const xmlChar* text)
{
    // Returns a view and takes no ownership, so it lasts no longer than the parser's text. A null
    // pointer becomes an empty view, which makes a missing value look like an empty one.
    return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// Follows the document node by node, with place_ saying which element is open: Open goes one level
// in, Close one out. Fail ends reading, while Fault only marks the record, which is then followed
// to its end so that its identifier can be reported and the next one read.
class MarcXmlReader
{
public:
    MarcXmlReader(std::string_view bytes, const std::function<bool(MarcRecord&)>& take, MarcReadResult& result)
        : bytes_(bytes), take_(take), result_(result)
    {
    }

    void Read()
    {
        // The parser takes the size as an int, and a larger one would not survive the cast.
        if (bytes_.size() > static_cast<size_t>(INT_MAX))
        {
            result_.Error = "the document is larger than 2 GB, more than can be read";
            return;
        }
        xmlInitParser();
        // No network, no document type loaded, no entity replaced: reading
        // outside input fetches nothing and expands nothing.
        reader_.reset(xmlReaderForMemory(bytes_.data(), static_cast<int>(bytes_.size()), nullptr, nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_BIG_LINES));
        if (reader_ == nullptr)
        {
            result_.Error = "the XML reader cannot start";
            return;
        }
        // The parser gives errors_ back to KeepFirstError as its context, so the address must stay
        // valid while nodes are read.
        xmlTextReaderSetStructuredErrorHandler(reader_.get(), KeepFirstError, &errors_);
        int status;
        // The answer is 1 for a node, 0 at the end of the document and negative on an error.
        while ((status = xmlTextReaderRead(reader_.get())) == 1)
        {
            if (!Step())
            {
                // Stopped by take, or by an error already set.
                result_.Ok = result_.Error.empty();
                return;
            }
        }
        // An error can be reported although the parser reaches the end, so both are asked. Records
        // before it have already gone to take.
        if (status < 0 || !errors_.Message.empty())
        {
            result_.Error = "line " + std::to_string(errors_.Line) + ": " +
                            (errors_.Message.empty() ? std::string("the XML is not well formed") : errors_.Message);
            return;
        }
        result_.Ok = true;
    }

private:
    enum class Place
    {
        Outside,
        Collection,
        Record,
        Leader,
        ControlField,
        DataField,
        Subfield,
        Done,
    };

    long Line() const
    {
        // A node may have no line to give. The line the parser has reached, which can be further
        // on, then stands in for it.
        const long line = xmlGetLineNo(xmlTextReaderCurrentNode(reader_.get()));
        return line > 0 ? line : xmlTextReaderGetParserLineNumber(reader_.get());
    }

    bool Fail(const std::string& what, long line = 0)
    {
        // Returns false, so that Step, Open and Close can end reading in one statement.
        result_.Error = "line " + std::to_string(line > 0 ? line : Line()) + ": " + what;
        return false;
    }

    void Fault(std::string what)
    {
        // The first fault is kept, as in the reader of ISO 2709.
        if (fault_.empty())
            fault_ = std::move(what);
    }

    std::string Attribute(const char* name)
    {
        // The parser returns a copy that has to be freed. An attribute left out gives an empty
        // text, just like one written empty.
        const std::unique_ptr<xmlChar, XmlFree> value(xmlTextReaderGetAttribute(reader_.get(), BAD_CAST name));
        return std::string(View(value.get()));
    }

    // One node; false ends reading.
    bool Step()
    {
        switch (xmlTextReaderNodeType(reader_.get()))
        {
        case XML_READER_TYPE_ELEMENT:
        {
            // The local name, so that a prefix makes no difference: marc:record is a record.
            // Messages use the name as the document writes it.
            const std::string_view name = View(xmlTextReaderConstLocalName(reader_.get()));
            const std::string element = std::string(View(xmlTextReaderConstName(reader_.get())));
            if (View(xmlTextReaderConstNamespaceUri(reader_.get())) != MarcNamespace)
            {
                if (place_ == Place::Outside)
                    return Fail("this is not MARCXML: its element <" + element + "> is not in the namespace " +
                                MarcNamespace);
                return Fail("<" + element + "> is not an element of MARCXML");
            }
            // An element such as <subfield code="a"/> has no end node, so it is closed here at
            // once. Without that place_ would stay inside it.
            const bool empty = xmlTextReaderIsEmptyElement(reader_.get()) == 1;
            if (!Open(name, element))
                return false;
            return !empty || Close();
        }
        case XML_READER_TYPE_END_ELEMENT:
            return Close();
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        {
            const std::string_view text = View(xmlTextReaderConstValue(reader_.get()));
            // Text is added to, since one value can come in several nodes, for instance around a
            // comment. Between elements only blanks are allowed.
            if (place_ == Place::Leader || place_ == Place::ControlField || place_ == Place::Subfield)
                text_ += text;
            else if (!IsXmlBlank(text))
                return Fail("text outside a field");
            return true;
        }
        case XML_READER_TYPE_DOCUMENT_TYPE:
        {
            // The declaration's node has no line of its own.
            const std::string_view before = bytes_.substr(0, bytes_.find("<!DOCTYPE"));
            return Fail("the document has a document type declaration, which MARCXML does not use",
                        1 + static_cast<long>(std::count(before.begin(), before.end(), '\n')));
        }
        case XML_READER_TYPE_ENTITY_REFERENCE:
            // Entities are not replaced, so a reference arrives as a node of its own. Leaving it
            // out would silently shorten the value.
            return Fail("the document refers to an entity, which is not read");
        default:
            // Comments, processing instructions and the like are passed over.
            return true;
        }
    }

    bool Open(std::string_view name, const std::string& element)
    {
        switch (place_)
        {
        case Place::Outside:
            if (name == "collection")
                place_ = Place::Collection;
            else if (name == "record")
            {
                // The record is the whole document, and Close must then go to Done and not to a
                // collection that was never opened.
                single_ = true;
                StartRecord();
            }
            else
                return Fail("this is not MARCXML: the document is <" + element + ">");
            return true;
        case Place::Collection:
            if (name != "record")
                return Fail("<" + element + "> where a record should be");
            StartRecord();
            return true;
        case Place::Record:
            // Drops the blanks and line breaks of no value before a leader or a control field
            // begins to gather its text.
            text_.clear();
            if (name == "leader")
            {
                // A fault and not the end of reading: the second leader is still read and replaces
                // the first, but the record is not handed on.
                if (hasLeader_)
                    Fault("it has two leaders");
                place_ = Place::Leader;
            }
            else if (name == "controlfield")
            {
                record_.Fields.emplace_back();
                // Kept as it is, even if it is empty or too long, because RecordFault tests the
                // tags when the record ends.
                record_.Fields.back().Tag = Attribute("tag");
                place_ = Place::ControlField;
            }
            else if (name == "datafield")
            {
                record_.Fields.emplace_back();
                MarcField& field = record_.Fields.back();
                field.Tag = Attribute("tag");
                field.Indicator1 = Indicator("ind1", field);
                field.Indicator2 = Indicator("ind2", field);
                place_ = Place::DataField;
            }
            else
                return Fail("<" + element + "> in a record, where a leader or a field should be");
            return true;
        case Place::DataField:
        {
            if (name != "subfield")
                return Fail("<" + element + "> in a data field, where a subfield should be");
            const std::string code = Attribute("code");
            // Counted in bytes, so a single letter beyond ASCII is refused as well. The "?" stored
            // below only fills the place in a record that is already marked.
            if (code.size() != 1)
                Fault("a subfield of " + FieldName(record_.Fields.back()) + " has a code that is not one character");
            record_.Fields.back().Subfields.push_back({code.size() == 1 ? code[0] : '?', {}});
            text_.clear();
            place_ = Place::Subfield;
            return true;
        }
        default:
            return Fail("<" + element + "> inside a value");
        }
    }

    char Indicator(const char* name, const MarcField& field)
    {
        // Left out, an indicator is blank.
        const std::string indicator = Attribute(name);
        if (indicator.empty())
            return ' ';
        if (indicator.size() != 1)
            Fault(FieldName(field) + " has an indicator that is not one character");
        // Of a longer text the first byte is kept; the fault noted above keeps the record from
        // being handed on.
        return indicator[0];
    }

    void StartRecord()
    {
        // Counts unreadable records too, so that a number is the record's place in the document.
        ++number_;
        record_.Leader.clear();
        record_.Fields.clear();
        hasLeader_ = false;
        fault_.clear();
        place_ = Place::Record;
    }

    bool Close()
    {
        // No name is needed to tell what ends: the parser has checked that the elements are nested
        // properly, so it is the one place_ stands for.
        switch (place_)
        {
        case Place::Leader:
        {
            // A leader has no blanks at its ends that matter; pretty printers add some.
            const size_t first = text_.find_first_not_of(" \t\r\n");
            const size_t last = text_.find_last_not_of(" \t\r\n");
            // A leader of nothing but blanks becomes empty. It still counts as present, and
            // RecordFault then reports its length.
            record_.Leader = first == std::string::npos ? std::string() : text_.substr(first, last - first + 1);
            hasLeader_ = true;
            place_ = Place::Record;
            return true;
        }
        case Place::ControlField:
        {
            MarcField& field = record_.Fields.back();
            field.Data = std::move(text_);
            // A moved string may hold anything, so it is emptied before the next value is added to
            // it.
            text_.clear();
            // The tag is tested first, so a malformed one is left to RecordFault with its clearer
            // message.
            if (IsTag(field.Tag) && !field.IsControl())
                Fault("the control field " + field.Tag + " has the tag of a data field");
            place_ = Place::Record;
            return true;
        }
        case Place::Subfield:
            record_.Fields.back().Subfields.back().Value = std::move(text_);
            text_.clear();
            place_ = Place::DataField;
            return true;
        case Place::DataField:
        {
            const MarcField& field = record_.Fields.back();
            if (IsTag(field.Tag) && field.IsControl())
                Fault("the data field " + field.Tag + " has the tag of a control field");
            place_ = Place::Record;
            return true;
        }
        case Place::Record:
            // Set before the record is finished, as FinishRecord only passes on the answer of
            // take, where false stops the reading.
            place_ = single_ ? Place::Done : Place::Collection;
            return FinishRecord();
        case Place::Collection:
            place_ = Place::Done;
            return true;
        default:
            return true;
        }
    }

    bool FinishRecord()
    {
        if (!hasLeader_)
            Fault("it has no leader");
        // A fault found in the elements goes before one found in the values. RecordFault runs only
        // if there was none.
        if (fault_.empty())
            fault_ = RecordFault(record_);
        if (!fault_.empty())
        {
            result_.Unreadable.push_back({number_, RecordId(record_), fault_});
            // True, since an unreadable record does not stop the ones after it.
            return true;
        }
        // Its text is Unicode, whatever Leader/09 says.
        record_.Leader[9] = 'a';
        record_.Number = number_;
        return take_(record_);
    }

    std::string_view bytes_;
    const std::function<bool(MarcRecord&)>& take_;
    MarcReadResult& result_;
    std::unique_ptr<xmlTextReader, XmlReaderFree> reader_;
    XmlErrorSink errors_;
    Place place_ = Place::Outside;
    bool single_ = false;
    size_t number_ = 0;
    MarcRecord record_;
    bool hasLeader_ = false;
    std::string fault_;
    // Gathered by Step while a leader, control field or subfield is open, and taken over by Close.
    std::string text_;
};

} // namespace

size_t MarcFieldBytes(const MarcField& field)
{
    // The size in ISO 2709, which AppendIso2709 must match byte for byte. A control field is its
    // data and a terminator.
    if (field.IsControl())
        return field.Data.size() + 1;
    // Two indicators and the terminator, then a delimiter and a code for each subfield. A field
    // with only $a "les" takes 3 + 2 + 3 = 8 bytes.
    size_t bytes = 2 + 1;
    for (const MarcSubfield& subfield : field.Subfields)
        bytes += 2 + subfield.Value.size();
    return bytes;
}

size_t MarcRecordBytes(const MarcRecord& record)
{
    // The added byte is the record terminator. A record with only 001 "c12" takes 37 + 1 + 4 = 42
    // bytes.
    size_t bytes = BaseAddress(record) + 1;
    for (const MarcField& field : record.Fields)
        bytes += MarcFieldBytes(field);
    return bytes;
}

bool IsMarcValue(std::string_view text)
{
    // Stricter than the readers, since a line break is refused here too.
    return ValueFault(text) == nullptr;
}

void AppendIso2709(const MarcRecord& record, std::string& out)
{
    // The limits are not tested here: the record has to be within MaxMarcFieldBytes and
    // MaxMarcRecordBytes, or the numbers in the directory would lose digits.
    const size_t base = BaseAddress(record);
    const size_t length = MarcRecordBytes(record);
    const size_t old = out.size();
    // The space is made before any pointer into it is taken, because growing the string can move
    // it.
    out.resize(old + length);
    char* const begin = out.data() + old;
    PutLeader(record, length, base, begin);
    // One pointer walks the directory and the other the fields. After the last field entry stands
    // just before base, where the directory's terminator belongs, and data on the last byte of the
    // record.
    char* entry = begin + LeaderBytes;
    char* data = begin + base;
    size_t start = 0;
    for (const MarcField& field : record.Fields)
    {
        const size_t bytes = MarcFieldBytes(field);
        PutTag(field.Tag, entry);
        PutDigits(entry + 3, bytes, 4);
        // Starts count from the base address, so the first field has 00000 and each next one the
        // sum of the sizes before it.
        PutDigits(entry + 7, start, 5);
        entry += EntryBytes;
        start += bytes;
        if (field.IsControl())
        {
            std::memcpy(data, field.Data.data(), field.Data.size());
            data += field.Data.size();
        }
        else
        {
            *data++ = field.Indicator1;
            *data++ = field.Indicator2;
            for (const MarcSubfield& subfield : field.Subfields)
            {
                *data++ = SubfieldDelimiter;
                *data++ = subfield.Code;
                std::memcpy(data, subfield.Value.data(), subfield.Value.size());
                data += subfield.Value.size();
            }
        }
        *data++ = FieldTerminator;
    }
    *entry = FieldTerminator;
    *data = RecordTerminator;
}

std::string_view MarcXmlHead()
{
    // The default namespace covers the elements of AppendMarcXml, which have no prefix. A document
    // is this head, the records and MarcXmlTail, in that order.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<collection xmlns=\"http://www.loc.gov/MARC21/slim\">\n";
}

void AppendMarcXml(const MarcRecord& record, std::string& out)
{
    char leader[LeaderBytes];
    // The length and base address are those the record would have in ISO 2709, so both forms carry
    // the same leader.
    PutLeader(record, MarcRecordBytes(record), BaseAddress(record), leader);
    out += "  <record>\n    <leader>";
    AppendText(std::string_view(leader, LeaderBytes), out);
    out += "</leader>\n";
    for (const MarcField& field : record.Fields)
    {
        if (field.IsControl())
        {
            out += "    <controlfield tag=\"";
            AppendAttribute(field.Tag, out);
            out += "\">";
            // Nothing is put between the tags and the value, as the reader keeps blanks there as
            // part of it.
            AppendText(field.Data, out);
            out += "</controlfield>\n";
            continue;
        }
        out += "    <datafield tag=\"";
        AppendAttribute(field.Tag, out);
        out += "\" ind1=\"";
        // A blank indicator is written out as a blank, though the reader would take a missing one
        // as the same.
        AppendAttribute(std::string_view(&field.Indicator1, 1), out);
        out += "\" ind2=\"";
        AppendAttribute(std::string_view(&field.Indicator2, 1), out);
        out += "\">\n";
        for (const MarcSubfield& subfield : field.Subfields)
        {
            out += "      <subfield code=\"";
            AppendAttribute(std::string_view(&subfield.Code, 1), out);
            out += "\">";
            AppendText(subfield.Value, out);
            out += "</subfield>\n";
        }
        out += "    </datafield>\n";
    }
    out += "  </record>\n";
}

std::string_view MarcXmlTail()
{
    return "</collection>\n";
}

bool RecognizeMarc(std::string_view bytes, MarcSyntax& syntax)
{
    // An ISO 2709 record begins with its length in five digits, with which no XML document can
    // begin. Input that is neither leaves syntax unset.
    if (bytes.size() >= 5 && bytes.substr(0, 5).find_first_not_of("0123456789") == std::string_view::npos)
    {
        syntax = MarcSyntax::Iso2709;
        return true;
    }
    std::string_view rest = bytes;
    // A byte order mark may stand before the XML and is not among the blanks skipped below.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    const size_t first = rest.find_first_not_of(" \t\r\n");
    // Only the first character is looked at. Whether the XML is MARCXML shows at its first
    // element, in Step.
    if (first != std::string_view::npos && rest[first] == '<')
    {
        syntax = MarcSyntax::MarcXml;
        return true;
    }
    return false;
}

MarcReadResult ReadMarcRecords(std::string_view bytes, const std::function<bool(MarcRecord& record)>& take)
{
    MarcReadResult result;
    MarcSyntax syntax;
    if (!RecognizeMarc(bytes, syntax))
    {
        // Input of nothing but blanks counts as empty and gets the plainer message.
        result.Error = bytes.find_first_not_of(" \t\r\n") == std::string_view::npos
                           ? "the file is empty"
                           : "the file is neither ISO 2709 nor MARCXML";
        return result;
    }
    // The readers keep references to take and result, which is enough as each lives only for this
    // one call.
    if (syntax == MarcSyntax::Iso2709)
        Iso2709Reader(bytes, take, result).Read();
    else
        MarcXmlReader(bytes, take, result).Read();
    return result;
}
