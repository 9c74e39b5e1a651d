#include "core/MarcThesaurus.h"

#include "core/ThesaurusFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace
{

// The reference lists, in the order the file writes them.
enum ListIndex
{
    CzSeeList,
    CzAlsoList,
    EnSeeList,
    EnAlsoList,
};

// A heading's texts as its line in the file holds them: the labels and each
// line of the lists, trimmed as the writer trims them. A record holds what
// the file holds, so that importing it gives the same line back.
struct WrittenTexts
{
    std::string_view CzLabel;
    std::string_view EnLabel;
    std::vector<std::string_view> Lists[4];
};

void ReadWrittenTexts(const HeadingRecord& record, std::string& line, WrittenTexts& out)
{
    line.clear();
    AppendSerializedRecord(line, record);
    out.CzLabel = out.EnLabel = {};
    for (auto& list : out.Lists)
        list.clear();
    // Each field is "^", its tag and its value; the value holds no "^".
    const std::string_view text = line;
    size_t start = text.find('^');
    while (start != std::string_view::npos && start + 1 < text.size())
    {
        size_t end = text.find('^', start + 1);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view value = text.substr(start + 2, end - start - 2);
        switch (text[start + 1])
        {
        case '_': out.CzLabel = value; break;
        case 'c': out.EnLabel = value; break;
        case 'a': out.Lists[CzSeeList].push_back(value); break;
        case 'b': out.Lists[CzAlsoList].push_back(value); break;
        case 'd': out.Lists[EnSeeList].push_back(value); break;
        case 'e': out.Lists[EnAlsoList].push_back(value); break;
        default: break;
        }
        start = end == text.size() ? std::string_view::npos : end;
    }
}

const char* const ListNames[4] = {"Czech See line", "Czech See Also line", "English See line",
                                   "English See Also line"};

std::string WithThousands(size_t number)
{
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

// Writes the records of a thesaurus one after another, reusing one record's
// room for all.
class MarcWriter
{
public:
    MarcWriter(const MarcOptions& options, const PieceWriter& write, std::vector<MarcLeftOut>& leftOut)
        : options(options), write(write), leftOut(leftOut)
    {
        std::tm time{};
        gmtime_r(&options.Time, &time);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S.0", &time);
        latestTransaction = buffer;
        std::strftime(buffer, sizeof buffer, "%y%m%d", &time);
        entered = buffer;
        if (options.Syntax == MarcSyntax::MarcXml)
            out.append(MarcXmlHead());
    }

    bool Heading(const HeadingList& headings, size_t index, const std::vector<std::string>& ids)
    {
        heading = index;
        if (!Begin(false, ids[index]))
            return true;
        ReadWrittenTexts(*headings[index].Record, line, texts);

        AddLabel("150", texts.CzLabel, "the Czech label");
        for (const ListIndex list : {CzSeeList, EnSeeList})
            AddLines("450", list);
        if (const int32_t parent = headings[index].Parent; parent >= 0)
        {
            MarcField& broader = Add("550", ' ', ' ');
            AddSubfield(broader, 'w', "g");
            // A parent's label that cannot be held was reported at the parent.
            const std::string_view parentLabel = headings[static_cast<size_t>(parent)].Record->CzLabel.View();
            if (IsMarcValue(parentLabel))
                AddSubfield(broader, 'a', parentLabel);
            AddSubfield(broader, '0', ControlNumber(ids[static_cast<size_t>(parent)]));
            if (MarcFieldBytes(broader) > MaxMarcFieldBytes)
                broader.Subfields.erase(broader.Subfields.begin() + 1);
        }
        for (const ListIndex list : {CzAlsoList, EnAlsoList})
            AddLines("550", list);
        if (!texts.EnLabel.empty())
            AddLabel("750", texts.EnLabel, "the English label");
        KeepWithinRecordLimit();
        return Finish();
    }

    // A deprecated identifier: a deleted record, so that a catalogue that
    // took the heading removes it. Its last labels name it.
    bool Deleted(const ConceptEntry& entry)
    {
        heading = SIZE_MAX;
        if (!Begin(true, entry.Id))
            return true;
        AddLabel("150", entry.CzLabel, {});
        if (!entry.EnLabel.empty())
            AddLabel("750", entry.EnLabel, {});
        return Finish();
    }

    bool End()
    {
        if (options.Syntax == MarcSyntax::MarcXml)
            out.append(MarcXmlTail());
        return Flush();
    }

private:
    // The leader and the fields about the record; false, listed, when its
    // identifier is longer than a field holds (one written so by hand).
    bool Begin(bool deleted, std::string_view id)
    {
        if (id.size() + 1 > MaxMarcFieldBytes)
        {
            LeaveOut("the whole record: its identifier is longer than a field of a record holds");
            return false;
        }
        used = 0;
        references.clear();
        record.Leader = "00000nz  a2200000n  4500";
        record.Leader[5] = deleted ? 'd' : 'n';
        AddControl("001", id);
        if (!options.Organization.empty())
            AddControl("003", options.Organization);
        AddControl("005", latestTransaction);
        // 00-05 entered, 06 no attempt to code geographic subdivision, 07 no
        // romanization, 08 no attempt to code the catalog's language, 09 an
        // established heading, 10 no descriptive rules, 11 a thesaurus named
        // in 040 $f, 12-13 no series, 14 no main or added entry, 15 a subject
        // added entry, 16 no series entry, 17 no subdivision, 28 no
        // government agency, 29 tracings consistent with the heading (set
        // once the tracings are known: none, not applicable), 31 can be used,
        // 32 no personal name, 33 fully established, 38 not modified, 39
        // another cataloguing source.
        fixedField = used;
        AddControl("008", entered + "|n|anznnbabn           n ana     d");
        MarcField& source = Add("040", ' ', ' ');
        if (!options.Organization.empty())
            AddSubfield(source, 'a', options.Organization);
        AddSubfield(source, 'b', "cze");
        if (!options.Organization.empty())
            AddSubfield(source, 'c', options.Organization);
        AddSubfield(source, 'f', options.Source);
        return true;
    }

    MarcField& Add(const char* tag, char indicator1, char indicator2)
    {
        if (used == record.Fields.size())
            record.Fields.emplace_back();
        MarcField& field = record.Fields[used++];
        field.Tag = tag;
        field.Data.clear();
        field.Indicator1 = indicator1;
        field.Indicator2 = indicator2;
        field.Subfields.clear();
        return field;
    }

    void AddControl(const char* tag, std::string_view data) { Add(tag, ' ', ' ').Data = data; }

    static void AddSubfield(MarcField& field, char code, std::string_view value)
    {
        field.Subfields.push_back({code, std::string(value)});
    }

    // A heading named in another record's $0: the organization's code in
    // parentheses, then the identifier, as MARC 21 writes a control number.
    std::string ControlNumber(std::string_view id) const
    {
        return options.Organization.empty() ? std::string(id) : "(" + options.Organization + ")" + std::string(id);
    }

    void LeaveOut(const std::string& what)
    {
        if (heading != SIZE_MAX)
            leftOut.push_back({heading, what});
    }

    // Whether the value can be held at all; listed as left out (what) when
    // not.
    bool CanHold(std::string_view value, const std::string& what)
    {
        if (IsMarcValue(value))
            return true;
        LeaveOut(what + ": it holds a control character, which no record can hold");
        return false;
    }

    // Whether the field last added is within the limit; taken out again,
    // listed, when not.
    bool WithinFieldLimit(const std::string& what)
    {
        const size_t bytes = MarcFieldBytes(record.Fields[used - 1]);
        if (bytes <= MaxMarcFieldBytes)
            return true;
        --used;
        LeaveOut(what + ": with it the field would take " + WithThousands(bytes) + " bytes, more than the " +
                 WithThousands(MaxMarcFieldBytes) + " a field of a record holds");
        return false;
    }

    // 150 or 750 with the label; false when it cannot be held, the 150 then
    // still added, with an empty label, since every record names a heading.
    bool AddLabel(const char* tag, std::string_view label, const std::string& what)
    {
        const bool czech = tag[0] == '1';
        MarcField& field = Add(tag, ' ', czech ? ' ' : '7');
        const bool holdable = CanHold(label, what);
        AddSubfield(field, 'a', holdable ? label : std::string_view());
        if (!czech)
            AddSubfield(field, '2', options.Source);
        if (!holdable)
        {
            if (!czech)
                --used;
            return false;
        }
        if (WithinFieldLimit(what))
            return true;
        if (czech)
            Add(tag, ' ', ' ').Subfields.push_back({'a', {}});
        return false;
    }

    void AddLines(const char* tag, ListIndex list)
    {
        const std::vector<std::string_view>& lines = texts.Lists[list];
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const std::string what = std::string(ListNames[list]) + " " + std::to_string(i + 1);
            if (!CanHold(lines[i], what))
                continue;
            MarcField& field = Add(tag, ' ', ' ');
            AddSubfield(field, 'a', lines[i]);
            if (list == EnSeeList || list == EnAlsoList)
                AddSubfield(field, '9', MarcEnglishMark);
            if (WithinFieldLimit(what))
                references.push_back(used - 1);
        }
    }

    // Leaves out the last reference lines until the record is within its
    // limit; the label, the place and the English label stay, and alone
    // they always fit.
    void KeepWithinRecordLimit()
    {
        size_t bytes = 24 + 1 + 1; // leader, the directory's and the record's terminators
        for (size_t f = 0; f < used; ++f)
            bytes += 12 + MarcFieldBytes(record.Fields[f]);
        size_t dropped = 0;
        while (bytes > MaxMarcRecordBytes && !references.empty())
        {
            const size_t last = references.back();
            references.pop_back();
            bytes -= 12 + MarcFieldBytes(record.Fields[last]);
            record.Fields.erase(record.Fields.begin() + static_cast<ptrdiff_t>(last));
            --used;
            ++dropped;
        }
        if (dropped > 0)
            LeaveOut((dropped == 1 ? std::string("the last reference line")
                                   : "the last " + WithThousands(dropped) + " reference lines") +
                     ": with " + (dropped == 1 ? "it" : "them") + " the record would take more than the " +
                     WithThousands(MaxMarcRecordBytes) + " bytes a record holds");
    }

    bool Finish()
    {
        const bool tracings = std::any_of(record.Fields.begin(), record.Fields.begin() + static_cast<ptrdiff_t>(used),
                                          [](const MarcField& f) { return f.Tag[0] == '4' || f.Tag[0] == '5'; });
        record.Fields[fixedField].Data[29] = tracings ? 'a' : 'n';
        record.Fields.resize(used);
        if (options.Syntax == MarcSyntax::Iso2709)
            AppendIso2709(record, out);
        else
            AppendMarcXml(record, out);
        return out.size() < (1u << 20) || Flush();
    }

    bool Flush()
    {
        const bool written = out.empty() || write(out);
        out.clear();
        return written;
    }

    const MarcOptions& options;
    const PieceWriter& write;
    std::vector<MarcLeftOut>& leftOut;
    std::string latestTransaction;
    std::string entered;
    std::string out;
    std::string line;
    WrittenTexts texts;
    MarcRecord record;
    size_t used = 0;
    size_t fixedField = 0;
    size_t heading = 0;
    // The fields of reference lines, which give way when a record is too long.
    std::vector<size_t> references;
};

} // namespace

std::time_t ExportTime()
{
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
    {
        long long seconds = 0;
        const char* end = epoch + std::char_traits<char>::length(epoch);
        const auto [last, code] = std::from_chars(epoch, end, seconds);
        if (code == std::errc() && last == end && seconds >= 0)
            return static_cast<std::time_t>(seconds);
    }
    return std::time(nullptr);
}

bool WriteMarcRecords(const HeadingList& headings, const std::vector<std::string>& ids,
                      const ConceptRegistry& registry, const MarcOptions& options, const PieceWriter& write,
                      std::vector<MarcLeftOut>& leftOut)
{
    MarcWriter writer(options, write, leftOut);
    for (size_t i = 0; i < headings.size(); ++i)
        if (!writer.Heading(headings, i, ids))
            return false;
    for (size_t e = 0; e < registry.Size(); ++e)
        if (registry.DeprecatedAt(e) && !writer.Deleted(registry[e]))
            return false;
    return writer.End();
}
