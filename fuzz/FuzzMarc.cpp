// Any bytes as MARC 21 records, in ISO 2709 or MARCXML: reading must
// neither crash nor read out of bounds nor hand on a record it could not
// write again, and what it hands on must come back the same from both forms.
#include "core/MarcRecord.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Declared ahead because CheckWritable uses it.
std::string WithoutLineBreaks(std::string text);

void CheckWritable(const MarcRecord& record)
{
    // The size is tested first, so that position 9 exists when it is read. In MARC 21 an 'a' there
    // means Unicode.
    Check(record.Leader.size() == 24 && record.Leader[9] == 'a', "a record handed on has a UTF-8 leader");
    Check(MarcRecordBytes(record) <= MaxMarcRecordBytes, "a record handed on fits ISO 2709");
    for (const MarcField& field : record.Fields)
    {
        Check(field.Tag.size() == 3, "a tag has three characters");
        Check(MarcFieldBytes(field) <= MaxMarcFieldBytes, "a field handed on fits ISO 2709");
        // Line breaks become blanks before the test, since a value as read may hold them; anything
        // else IsMarcValue rejects still fails.
        if (field.IsControl())
            Check(IsMarcValue(WithoutLineBreaks(field.Data)), "a control field's value is a MARC value");
        for (const MarcSubfield& subfield : field.Subfields)
            Check(IsMarcValue(WithoutLineBreaks(subfield.Value)), "a subfield's value is a MARC value");
    }
}

// A value read may break its line, which no record written holds.
std::string WithoutLineBreaks(std::string text)
{
    // One blank replaces each character, so the length stays the same and a CRLF becomes two
    // blanks.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// Such records are checked but kept out of the round trip, as their breaks could not come back
// from the written form.
bool HoldsLineBreaks(const MarcRecord& record)
{
    for (const MarcField& field : record.Fields)
    {
        if (field.Data.find_first_of("\r\n") != std::string::npos)
            return true;
        for (const MarcSubfield& subfield : field.Subfields)
            if (subfield.Value.find_first_of("\r\n") != std::string::npos)
                return true;
    }
    return false;
}

std::vector<MarcRecord> ReadBack(const std::string& bytes, MarcSyntax expected)
{
    MarcSyntax syntax;
    // syntax has no value until RecognizeMarc sets it, so it is compared only after that call
    // succeeds.
    Check(RecognizeMarc(bytes, syntax) && syntax == expected, "written records are recognized");
    std::vector<MarcRecord> records;
    const MarcReadResult result = ReadMarcRecords(bytes, [&](MarcRecord& record) {
        records.push_back(std::move(record));
        return true;
    });
    // A record skipped as unreadable counts as a failure too, even if the reading as a whole went
    // well.
    Check(result.Ok && result.Unreadable.empty(), "written records read back without a fault");
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<MarcRecord> records;
    const MarcReadResult result = ReadMarcRecords(bytes, [&](MarcRecord& record) {
        // Both looks at the record come before the move, which may leave it empty.
        CheckWritable(record);
        if (!HoldsLineBreaks(record))
            records.push_back(std::move(record));
        return true;
    });
    // A failed reading does not end the run: the records handed on before the failure still go
    // through the round trip.
    Check(result.Ok == result.Error.empty(), "an error is given exactly when reading fails");
    // Starting at 0 makes the first number at least 1. The numbers must rise strictly: 2, 5 passes
    // and 2, 2 does not.
    size_t last = 0;
    for (const UnreadableRecord& unreadable : result.Unreadable)
    {
        Check(unreadable.Number > last, "unreadable records are numbered in order");
        Check(!unreadable.Reason.empty(), "an unreadable record has a reason");
        last = unreadable.Number;
    }
    // Without records iso would stay empty, with nothing in it for ReadBack to recognize.
    if (records.empty())
        return 0;

    // What was handed on is written in both forms and read back as it was.
    std::string iso;
    // The XML form needs its head before the first record and its tail after the last; ISO 2709
    // records simply follow one another.
    std::string xml(MarcXmlHead());
    for (const MarcRecord& record : records)
    {
        AppendIso2709(record, iso);
        AppendMarcXml(record, xml);
    }
    xml += MarcXmlTail();
    for (const auto& [written, syntax] : {std::pair{&iso, MarcSyntax::Iso2709}, {&xml, MarcSyntax::MarcXml}})
    {
        const std::vector<MarcRecord> again = ReadBack(*written, syntax);
        // Equal counts make the index into again valid below. Only the fields are compared there,
        // because a leader holds lengths that depend on the written form.
        Check(again.size() == records.size(), "every record written reads back");
        for (size_t i = 0; i < records.size(); ++i)
            Check(again[i].Fields == records[i].Fields, "a record reads back as it was written");
    }
    return 0;
}
