#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// MARC 21 records as fields, apart from the two forms they travel in: ISO 2709
// (the exchange form of library systems) and MARCXML. All texts are UTF-8.

struct MarcSubfield
{
    char Code = 'a';
    std::string Value;

    bool operator==(const MarcSubfield&) const = default;
};

struct MarcField
{
    std::string Tag; // three characters; 001 to 009 are control fields
    // A control field's value.
    std::string Data;
    // A data field's indicators and subfields.
    char Indicator1 = ' ';
    char Indicator2 = ' ';
    std::vector<MarcSubfield> Subfields;

    bool IsControl() const { return Tag.size() == 3 && Tag[0] == '0' && Tag[1] == '0'; }
    bool operator==(const MarcField&) const = default;
};

struct MarcRecord
{
    // 24 characters. The record length (00-04) and the base address (12-16)
    // are computed when the record is written; Leader/09 is "a" (UTF-8).
    std::string Leader;
    std::vector<MarcField> Fields;
    // Where a record read stands in its input, from 1; unreadable records
    // count too.
    size_t Number = 0;
};

enum class MarcSyntax
{
    Iso2709,
    MarcXml,
};

// ISO 2709 holds a record of at most 99,999 bytes, with fields of at most
// 9,999 bytes each; a MARCXML record is kept within the same, so that it can
// always be converted.
constexpr size_t MaxMarcRecordBytes = 99999;
constexpr size_t MaxMarcFieldBytes = 9999;

// The bytes a field takes in ISO 2709: its indicators, each subfield with its
// delimiter and code, and the field terminator; a control field its value and
// the terminator.
size_t MarcFieldBytes(const MarcField& field);
// The bytes the record takes in ISO 2709: leader, directory and fields.
size_t MarcRecordBytes(const MarcRecord& record);
// Whether a text can be a value in both forms: no C0 control character but
// the tab (ISO 2709 uses 0x1D-0x1F as delimiters, XML 1.0 allows none of
// them), valid UTF-8, and neither U+FFFE nor U+FFFF (not XML characters).
bool IsMarcValue(std::string_view text);

// Appends the record in ISO 2709. The caller keeps it within the limits and
// its values within IsMarcValue. The leader is the record's own but for the
// length, the base address, Leader/09 "a", 10-11 "22" and 20-23 "4500".
void AppendIso2709(const MarcRecord& record, std::string& out);

// A MARCXML collection: the head, each record, the tail. A record's leader
// is the one ISO 2709 would have, so that both forms convert into each other
// byte for byte.
std::string_view MarcXmlHead();
void AppendMarcXml(const MarcRecord& record, std::string& out);
std::string_view MarcXmlTail();

// Which form the bytes are in, by their content: MARCXML starts with an XML
// declaration or element (after a byte order mark and blanks), ISO 2709 with
// a record length of five digits. False for anything else.
bool RecognizeMarc(std::string_view bytes, MarcSyntax& syntax);

// A record that was read but cannot be used.
struct UnreadableRecord
{
    size_t Number = 0;      // 1-based, in the order of the input
    std::string Id;         // its 001, when it has one
    std::string Reason;     // in English, for a report: "it is in MARC-8 and cannot be converted"
};

struct MarcReadResult
{
    bool Ok = false;
    // When not Ok: where and what is wrong, ready for a message
    // ("record 12 at byte 4711: the directory is cut short", "line 30: ...");
    // bytes are counted from 0, lines from 1.
    std::string Error;
    std::vector<UnreadableRecord> Unreadable;
};

// Reads every record of an ISO 2709 file or a MARCXML document, recognised by
// content, and hands each to take in order (take may move from it; false from
// take stops reading). A record in MARC-8 (Leader/09 blank) is converted to
// UTF-8 and its Leader/09 set to "a"; one that cannot be converted, or whose
// Leader/09 is neither, is not handed on but listed as unreadable. Input
// whose structure is broken (a length or directory that does not add up, XML
// that is not well formed, no MARC at all) ends reading with an error; the
// records handed on before then stand.
//
// Every record handed on has its values within IsMarcValue (but that they may
// hold line breaks, LF and CR, which MARCXML text may have), tags of three
// ASCII letters or digits, printable indicators and codes, and fits ISO 2709's
// limits; one that does not, or whose fields do not hold together (text
// before the first subfield, a subfield without a code), is listed as
// unreadable with the reason. MARC-8 comes out in NFC, composed as UTF-8
// catalogues write it, since MARC-8 has diacritics only as marks before their
// letter.
//
// ISO 2709 is read strictly: it starts at byte 0, and every record ends with
// the record terminator its length counts, so a file that lacks it at the
// very end is cut short and an error, as a broken transfer looks. Only line
// ends between records and after the last are passed over, since some
// systems end each record with one.
//
// MARCXML is the namespace http://www.loc.gov/MARC21/slim under any prefix,
// with <collection> or a single <record> as the document's element. Nothing
// outside the input is fetched: a document type declaration is refused and
// no entity is expanded. Its text is Unicode whatever Leader/09 says, so
// Leader/09 becomes "a"; an indicator left out is blank.
MarcReadResult ReadMarcRecords(std::string_view bytes, const std::function<bool(MarcRecord& record)>& take);
