/*
 * Turns MARC authority records into the headings of an imported thesaurus, in two stages. While
 * the records are read, Take files each one as a heading, a deleted entry or a loss, and only
 * notes what it says of its broader term. Finish must run after the last Take: it settles the
 * identifiers, turns the noted references into indexes of headings and passes the whole to
 * ArrangeImportedHeadings. Between the stages ids, numbers and broaders run parallel to
 * out.Records, so one index means the same heading in all four, which needs out.Records to be
 * empty at the start.
 */
#include "core/MarcThesaurus.h"

#include "core/LabelTable.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace
{

// What a record says of the heading above it, resolved once all are read.
struct BroaderReference
{
    std::string Id;    // $0, without the organization in parentheses
    std::string Label; // $a
    bool Given = false;
};

// A control number as $0 writes it, "(ORG)c12", without the organization.
std::string_view WithoutOrganization(std::string_view number)
{
    // With no closing parenthesis the number is returned whole, so "(ORGc12" stays as it is.
    // "(ORG)" alone gives an empty number, and Finish then goes by the label.
    if (!number.empty() && number.front() == '(')
        if (const size_t close = number.find(')'); close != std::string_view::npos)
            return number.substr(close + 1);
    return number;
}

// A reference list built line by line; an empty line is kept where the file
// keeps it, between two others.
struct LineList
{
    std::string Text;
    size_t Lines = 0;

    void Add(std::string_view line)
    {
        // The count decides on the separator, not whether Text is empty: the lines "" and "b" must
        // give "\nb", which a test of Text would turn into "b".
        if (Lines++ > 0)
            Text += '\n';
        Text.append(line);
    }
};

// Gives the first of several subfields with the code, or nullptr. The pointer goes into the field
// itself, which lets OtherSubfields tell the taken subfield from a repeated one by its address.
const MarcSubfield* FirstSubfield(const MarcField& field, char code)
{
    for (const MarcSubfield& subfield : field.Subfields)
        if (subfield.Code == code)
            return &subfield;
    return nullptr;
}

class MarcImporter
{
public:
    MarcImporter(const ImportOptions& options, ImportedThesaurus& out) : options(options), out(out) {}

    // Returns true on every path, so a record that is turned down costs one loss and reading goes
    // on.
    bool Take(MarcRecord& record)
    {
        std::string id;
        // The first 001 counts. Without one the id stays empty and reports name the record by its
        // place, such as "#7".
        for (const MarcField& field : record.Fields)
            if (field.Tag == "001")
            {
                id = field.Data;
                break;
            }
        // Named only in a loss, which is rare.
        const auto subject = [&] { return id.empty() ? "#" + std::to_string(record.Number) : id; };
        // Leader/05 is the record status, 'd' for deleted, and Leader/06 the record type, 'z' for
        // authority data. The sizes are tested first, so a short leader reads as neither.
        const bool deleted = record.Leader.size() > 5 && record.Leader[5] == 'd';
        const bool authority = record.Leader.size() > 6 && record.Leader[6] == 'z';
        const auto topical = std::find_if(record.Fields.begin(), record.Fields.end(),
                                           [](const MarcField& f) { return f.Tag == "150"; });
        // A deleted record may lack its 150, since its identifier alone is worth keeping. It must
        // still be an authority record.
        if (!authority || (topical == record.Fields.end() && !deleted))
        {
            out.Losses.push_back({ImportLossKind::NotTopicalTerm, subject(), {}, {}, 1});
            return true;
        }

        HeadingRecord heading;
        LineList czSee, czAlso, enSee, enAlso;
        BroaderReference broader;
        // Flags, not a test for an empty label: a first 150 without $a sets an empty label, and a
        // later 150 is then still reported as a second one.
        bool czLabel = false, enLabel = false;
        for (const MarcField& field : record.Fields)
        {
            const std::string_view tag = field.Tag;
            if (tag == "001" || tag == "003" || tag == "005" || tag == "008" || tag == "040")
                continue;
            if (tag == "150" || tag == "750")
            {
                const bool czech = tag == "150";
                const MarcSubfield* label = FirstSubfield(field, 'a');
                // The view is used up before the next call of Storable, which may overwrite the
                // text behind it.
                const std::string_view text = Storable(label ? label->Value : std::string_view(), subject);
                if (czech ? czLabel : enLabel)
                    out.Losses.push_back(
                        {ImportLossKind::SecondLabel, subject(), czech ? "cs" : "en", std::string(text), 1});
                else
                {
                    (czech ? heading.CzLabel : heading.EnLabel) = RecordText::FromUtf8(text);
                    (czech ? czLabel : enLabel) = true;
                }
                OtherSubfields(field, label, czech ? "" : "2", subject);
                continue;
            }
            if (tag == "450" || tag == "550")
            {
                const MarcSubfield* text = FirstSubfield(field, 'a');
                const std::string_view value = Storable(text ? text->Value : std::string_view(), subject);
                const MarcSubfield* control = FirstSubfield(field, 'w');
                // The first character of $w gives the relation: 'g' makes the field the broader
                // term, 'h' a narrower one, and anything else leaves it a See Also line.
                if (tag == "550" && control && control->Value.starts_with('g'))
                {
                    const MarcSubfield* number = FirstSubfield(field, '0');
                    // A heading has one place in the tree, so the first broader term stays and a
                    // later one is reported by its label.
                    if (broader.Given)
                        out.Losses.push_back({ImportLossKind::SecondBroader, subject(), {}, std::string(value), 1});
                    else
                        broader = {number ? std::string(WithoutOrganization(number->Value)) : std::string(),
                                   std::string(value), true};
                    OtherSubfields(field, text, "w0", subject);
                    continue;
                }
                // A narrower term is placed by its own record's broader
                // term: as a See Also line it would be wrong.
                if (tag == "550" && control && control->Value.starts_with('h'))
                {
                    CountOther("550 $w h", subject);
                    continue;
                }
                const MarcSubfield* language = FirstSubfield(field, '9');
                // The mark in $9 is taken as known only when it chooses the English list. Any
                // other $9 leaves the line Czech and is counted among the other subfields.
                const bool english = language && language->Value == MarcEnglishMark;
                LineList& list = tag == "450" ? (english ? enSee : czSee) : (english ? enAlso : czAlso);
                list.Add(value);
                OtherSubfields(field, text, english ? "9" : "", subject);
                continue;
            }
            CountOther(std::string(tag), subject);
        }
        if (deleted)
        {
            // A deleted record gives no heading, only an entry for the registry, and only if
            // identifiers are kept and its own can be one. A parent that cannot be an identifier
            // is left empty, as its label is not looked up.
            if (options.KeepIds && CanBeIdentifier(id))
                deletedEntries.push_back({id, CanBeIdentifier(broader.Id) ? std::move(broader.Id) : std::string(),
                                          std::string(heading.CzLabel.View()),
                                          std::string(heading.EnLabel.View())});
            else
                out.Losses.push_back({ImportLossKind::DeletedRecord, subject(), {}, {}, 1});
            return true;
        }
        heading.CzSee = RecordText::FromUtf8(czSee.Text);
        heading.CzAlso = RecordText::FromUtf8(czAlso.Text);
        heading.EnSee = RecordText::FromUtf8(enSee.Text);
        heading.EnAlso = RecordText::FromUtf8(enAlso.Text);
        // These four additions belong together, or the indexes drift apart. After id is moved,
        // subject must not be called, since it reads id.
        out.Records.push_back(std::move(heading));
        ids.push_back(std::move(id));
        numbers.push_back(static_cast<uint32_t>(record.Number));
        broaders.push_back(std::move(broader));
        return true;
    }

    void Unreadable(const UnreadableRecord& record)
    {
        out.Losses.push_back({ImportLossKind::Unreadable,
                              record.Id.empty() ? "#" + std::to_string(record.Number) : record.Id, record.Reason, {},
                              1});
    }

    void Finish()
    {
        // Identifiers: of the deleted records (kept in the registry), then
        // of the headings; one the registry cannot keep, or one an earlier
        // record has, is given up and the heading gets a new one, as is one
        // numbered far above the count of records.
        const uint64_t highest = HighestImportedNumber(ids.size() + deletedEntries.size());
        // The keys are views into the strings of ids and deletedEntries. Neither vector may grow,
        // and no string that is a key may change, while this map is in use.
        std::unordered_map<std::string_view, int32_t> byId;
        byId.reserve(ids.size() + deletedEntries.size());
        // The value -1 marks a deleted record, which cannot be a parent. Since these go in first,
        // a heading that has the number of a deleted record loses it as a duplicate.
        for (const DeletedEntry& entry : deletedEntries)
            if (IdentifierNumber(entry.Id) <= highest && byId.emplace(entry.Id, -1).second)
                out.Registry.Add({entry.Id, true, entry.Parent, entry.CzLabel, entry.EnLabel});
        for (size_t i = 0; i < ids.size(); ++i)
        {
            if (ids[i].empty())
                continue;
            const bool usable = CanBeIdentifier(ids[i]) && IdentifierNumber(ids[i]) <= highest;
            // The first heading with an identifier keeps it. A refused one never became a key, so
            // its string can be moved away below.
            if (usable && byId.emplace(ids[i], static_cast<int32_t>(i)).second)
                continue;
            out.Losses.push_back({usable ? ImportLossKind::DuplicateId : ImportLossKind::BadId, ids[i], {}, {}, 1});
            // The old identifier is kept for SubjectOf, so later losses still name the record as
            // its source does. The clear is needed because a moved string may hold anything.
            givenUp.emplace(i, std::move(ids[i]));
            ids[i].clear();
        }

        std::vector<int32_t> parents(broaders.size(), -1);
        // Czech label -> the first record that carries it, + 1.
        LabelTable byLabel;
        // The table is built at the first reference that its identifier does not settle, so an
        // input whose references all match by $0 does without it.
        bool labelsTabled = false;
        // The table numbers records from 1, because 0 from CarriersOf means that no record has the
        // label.
        auto labelOf = [&](uint32_t number) { return out.Records[number - 1].CzLabel.View(); };
        for (size_t i = 0; i < broaders.size(); ++i)
        {
            const BroaderReference& broader = broaders[i];
            if (!broader.Given)
                continue;
            // The identifier goes before the label. An unknown one, or one of a deleted record, is
            // not yet a loss: the label gets its try below.
            if (const auto found = byId.find(broader.Id);
                !broader.Id.empty() && found != byId.end() && found->second >= 0)
            {
                parents[i] = found->second;
                continue;
            }
            if (!labelsTabled)
            {
                labelsTabled = true;
                // Only the first record with a label goes in. If records 1 and 3 share one, a
                // reference to it finds number 1 and the parent becomes index 0.
                byLabel.Reserve(out.Records.size());
                for (size_t r = 0; r < out.Records.size(); ++r)
                    if (const std::string_view label = out.Records[r].CzLabel.View();
                        CarriersOf(byLabel, label, labelOf).Count == 0)
                        byLabel.Insert(LabelTable::Hash(label), static_cast<uint32_t>(r + 1));
            }
            if (const uint32_t first = CarriersOf(byLabel, broader.Label, labelOf).First; first != 0)
                parents[i] = static_cast<int32_t>(first - 1);
            else
                out.Losses.push_back({ImportLossKind::UnknownBroader, SubjectOf(i), {}, broader.Label, 1});
        }
        // From here parents holds all that the references said, so the tables are given back
        // before the headings are arranged.
        byId = {};
        byLabel.Clear();
        broaders = {};
        // One loss per kind of field, in the order of the tags: three fields 680 give one with the
        // count 3 and the first record that had one.
        for (const auto& [tag, other] : others)
            out.Losses.push_back({ImportLossKind::OtherField, other.First, tag, {}, other.Count});
        ArrangeImportedHeadings(std::move(parents), ids, [this](size_t i) { return SubjectOf(i); }, out);
    }

private:
    // The record's 001, also one given up, or else its place.
    std::string SubjectOf(size_t heading) const
    {
        // This must be asked first: Finish has cleared the identifier in ids, which alone would
        // give the place.
        if (const auto found = givenUp.find(heading); found != givenUp.end())
            return found->second;
        return ids[heading].empty() ? "#" + std::to_string(numbers[heading]) : ids[heading];
    }

    // A text as the thesaurus file can hold it, reported when changed. The
    // text given back lasts until the next call.
    template <typename Subject>
    std::string_view Storable(std::string_view text, const Subject& subject)
    {
        bool wasChanged = false;
        const std::string_view storable = StorableText(text, changed, wasChanged);
        // The loss carries the text as it was read, since the stored form can be seen in the
        // result.
        if (wasChanged)
            out.Losses.push_back({ImportLossKind::ChangedText, subject(), {}, std::string(text), 1});
        return storable;
    }

    // Subfields other than the one taken and those the mapping knows.
    template <typename Subject>
    void OtherSubfields(const MarcField& field, const MarcSubfield* taken, std::string_view known,
                        const Subject& subject)
    {
        // Compared by address, so a second $a is counted although the first was taken. known is a
        // set of codes: "w0" stands for $w and $0.
        for (const MarcSubfield& subfield : field.Subfields)
            if (&subfield != taken && known.find(subfield.Code) == std::string_view::npos)
                CountOther(field.Tag + " $" + subfield.Code, subject);
    }

    template <typename Subject>
    void CountOther(const std::string& tag, const Subject& subject)
    {
        Other& other = others[tag];
        // The subject is worked out for the first case alone, which spares building a string for
        // each further one.
        if (other.Count++ == 0)
            other.First = subject();
    }

    struct DeletedEntry
    {
        std::string Id, Parent, CzLabel, EnLabel;
    };

    struct Other
    {
        size_t Count = 0;
        std::string First;
    };

    // Both are references, so the options and the result must outlive the importer.
    const ImportOptions& options;
    ImportedThesaurus& out;
    std::vector<std::string> ids;
    std::vector<uint32_t> numbers; // each heading's record's place in the input
    std::vector<BroaderReference> broaders;
    std::unordered_map<size_t, std::string> givenUp;
    std::map<std::string, Other> others;
    std::vector<DeletedEntry> deletedEntries;
    // Handed to StorableText by each Storable call, which is why a text given back lasts only
    // until the next one.
    std::string changed;
};

} // namespace

bool IsMarcCode(std::string_view code)
{
    // From 1 to 32 ASCII letters, digits and "-._:/". "AB-1" passes; an empty code, a blank or a
    // parenthesis does not.
    return !code.empty() && code.size() <= 32 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("-._:/").find(c) != std::string_view::npos;
    });
}

bool ImportMarc(std::string_view bytes, const ImportOptions& options, ImportedThesaurus& out, std::string& error)
{
    MarcImporter importer(options, out);
    const MarcReadResult read = ReadMarcRecords(bytes, [&](MarcRecord& record) { return importer.Take(record); });
    // On a failed read Finish is not run: out keeps what Take had added by then, with no parents
    // and identifiers settled, and is not to be used as a thesaurus.
    if (!read.Ok)
    {
        error = read.Error;
        return false;
    }
    for (const UnreadableRecord& record : read.Unreadable)
        importer.Unreadable(record);
    importer.Finish();
    return true;
}
