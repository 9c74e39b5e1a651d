#include "core/ThesaurusImport.h"

#include "core/MarcThesaurus.h"

#include <wx/intl.h>

#include <algorithm>

namespace
{

wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// A text a loss names, on one line whatever it holds: a report has a line
// for each loss.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text)
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    return line;
}

} // namespace

std::string ImportLossText(const ImportLoss& loss)
{
    const std::string s = "record " + OneLine(loss.Subject);
    const std::string quoted = "\"" + OneLine(loss.Text) + "\"";
    switch (loss.Kind)
    {
    case ImportLossKind::DeletedRecord:
        return s + ": deleted in the catalogue, so no heading";
    case ImportLossKind::NotTopicalTerm:
        return s + ": no authority record of a topical term (150)";
    case ImportLossKind::Unreadable:
        return s + ": " + loss.Detail;
    case ImportLossKind::SecondBroader:
        return s + ": a second broader term " + quoted + "; the first is kept";
    case ImportLossKind::BroaderLoop:
        return s + ": its broader term " + quoted + " leads round to itself; the heading is placed at the top";
    case ImportLossKind::UnknownBroader:
        return s + ": its broader term " + quoted + " names no record; the heading is placed at the top";
    case ImportLossKind::SecondLabel:
        return s + ": a second " + (loss.Detail == "en" ? "English" : "Czech") + " label " + quoted +
               "; the first is kept";
    case ImportLossKind::ChangedText:
        return s + ": " + quoted + " holds a line break or ^, which a heading cannot hold; taken out";
    case ImportLossKind::OtherField:
        return "field " + loss.Detail + ", " + std::to_string(loss.Count) + (loss.Count == 1 ? " time" : " times") +
               " (first in " + s + ")";
    case ImportLossKind::DuplicateId:
        return s + ": an earlier record has the same identifier; the heading gets a new one";
    case ImportLossKind::BadId:
        return s + ": its identifier cannot be kept in the registry; the heading gets a new one";
    }
    return s;
}

wxString ImportLossTranslated(const ImportLoss& loss)
{
    const wxString s = wxString::Format(_("record %s"), Utf8(OneLine(loss.Subject)));
    const wxString text = Utf8(OneLine(loss.Text));
    switch (loss.Kind)
    {
    case ImportLossKind::DeletedRecord:
        return wxString::Format(_("%s: deleted in the catalogue, so no heading"), s);
    case ImportLossKind::NotTopicalTerm:
        return wxString::Format(_("%s: no authority record of a topical term (150)"), s);
    case ImportLossKind::Unreadable:
        return s + ": " + Utf8(loss.Detail);
    case ImportLossKind::SecondBroader:
        return wxString::Format(_("%s: a second broader term \"%s\"; the first is kept"), s, text);
    case ImportLossKind::BroaderLoop:
        return wxString::Format(
            _("%s: its broader term \"%s\" leads round to itself; the heading is placed at the top"), s, text);
    case ImportLossKind::UnknownBroader:
        return wxString::Format(_("%s: its broader term \"%s\" names no record; the heading is placed at the top"),
                                s, text);
    case ImportLossKind::SecondLabel:
        return loss.Detail == "en"
                   ? wxString::Format(_("%s: a second English label \"%s\"; the first is kept"), s, text)
                   : wxString::Format(_("%s: a second Czech label \"%s\"; the first is kept"), s, text);
    case ImportLossKind::ChangedText:
        return wxString::Format(_("%s: \"%s\" holds a line break or ^, which a heading cannot hold; taken out"), s,
                                text);
    case ImportLossKind::OtherField:
        return wxString::Format(wxPLURAL("field %s, %zu time (first in %s)", "field %s, %zu times (first in %s)",
                                         loss.Count),
                                Utf8(loss.Detail), loss.Count, s);
    case ImportLossKind::DuplicateId:
        return wxString::Format(_("%s: an earlier record has the same identifier; the heading gets a new one"), s);
    case ImportLossKind::BadId:
        return wxString::Format(_("%s: its identifier cannot be kept; the heading gets a new one"), s);
    }
    return s;
}

std::string ImportLossCountText(ImportLossKind kind, size_t count)
{
    static const char* const names[] = {
        "deleted records",      "records of no topical term", "unreadable records", "second broader terms",
        "broader loops",        "unknown broader terms",      "second labels",      "texts changed",
        "other fields",         "repeated identifiers",       "unusable identifiers",
    };
    static_assert(sizeof names / sizeof *names == static_cast<size_t>(ImportLossKind::BadId) + 1);
    return std::string(names[static_cast<size_t>(kind)]) + ": " + std::to_string(count);
}

bool RecognizeImportFormat(std::string_view bytes, ImportFormat& format)
{
    MarcSyntax syntax;
    if (RecognizeMarc(bytes, syntax))
    {
        format = ImportFormat::Marc;
        return true;
    }
    return false;
}

bool ImportThesaurus(std::string_view bytes, const ImportOptions& options, ImportedThesaurus& out,
                     std::string& error)
{
    // No records at all: what an export of a thesaurus without headings
    // gives in ISO 2709.
    if (bytes.empty())
        return true;
    ImportFormat format;
    if (!RecognizeImportFormat(bytes, format))
    {
        error = "neither MARC 21 records (ISO 2709 or MARCXML) nor SKOS";
        return false;
    }
    return ImportMarc(bytes, options, out, error);
}

void ArrangeImportedHeadings(std::vector<int32_t> parents, std::vector<std::string>& ids,
                             const std::function<std::string(size_t record)>& subjectOf, ImportedThesaurus& out)
{
    const size_t count = parents.size();
    // Loops are found by following each heading's broader ones up to one
    // already placed or the top; meeting one on the way again closes a loop,
    // which is broken at the heading that closes it. No recursion: a chain
    // may be a hundred thousand levels deep.
    enum : uint8_t
    {
        Unseen,
        OnPath,
        Done
    };
    std::vector<uint8_t> state(count, Unseen);
    std::vector<int32_t> path;
    for (size_t start = 0; start < count; ++start)
    {
        path.clear();
        int32_t at = static_cast<int32_t>(start);
        while (at >= 0 && state[static_cast<size_t>(at)] == Unseen)
        {
            state[static_cast<size_t>(at)] = OnPath;
            path.push_back(at);
            const int32_t up = parents[static_cast<size_t>(at)];
            if (up >= 0 && state[static_cast<size_t>(up)] == OnPath)
            {
                out.Losses.push_back({ImportLossKind::BroaderLoop, subjectOf(static_cast<size_t>(at)), {},
                                      std::string(out.Records[static_cast<size_t>(up)].CzLabel.View()), 1});
                parents[static_cast<size_t>(at)] = -1;
                break;
            }
            at = up;
        }
        for (const int32_t done : path)
            state[static_cast<size_t>(done)] = Done;
    }

    // Children in the order of the input, each list a range of one array.
    std::vector<uint32_t> firstChild(count + 2, 0);
    for (const int32_t parent : parents)
        ++firstChild[static_cast<size_t>(parent + 1) + 1];
    for (size_t i = 1; i < firstChild.size(); ++i)
        firstChild[i] += firstChild[i - 1];
    std::vector<uint32_t> children(count);
    std::vector<uint32_t> filled(firstChild.begin(), firstChild.end() - 1);
    for (size_t i = 0; i < count; ++i)
        children[filled[static_cast<size_t>(parents[i] + 1)]++] = static_cast<uint32_t>(i);

    out.Headings.clear();
    out.Headings.reserve(count);
    out.Ids.clear();
    out.Ids.reserve(count);
    std::vector<int32_t> listIndex(count, -1);
    // Each entry: the next child to visit of a heading (slot 0: the top).
    std::vector<std::pair<size_t, uint32_t>> stack{{0, firstChild[0]}};
    while (!stack.empty())
    {
        auto& [slot, next] = stack.back();
        if (next == firstChild[slot + 1])
        {
            stack.pop_back();
            continue;
        }
        const uint32_t record = children[next++];
        const int32_t parent = parents[record];
        HeadingRef ref;
        ref.Record = &out.Records[record];
        ref.Parent = parent < 0 ? -1 : listIndex[static_cast<size_t>(parent)];
        ref.Depth = parent < 0 ? 1 : out.Headings[static_cast<size_t>(ref.Parent)].Depth + 1;
        listIndex[record] = static_cast<int32_t>(out.Headings.size());
        out.Headings.push_back(ref);
        out.Ids.push_back(std::move(ids[record]));
        stack.push_back({static_cast<size_t>(record) + 1, firstChild[record + 1]});
    }
}

std::string ImportedRegistryText(const ImportedThesaurus& thesaurus)
{
    ConceptRegistry registry = thesaurus.Registry;
    std::vector<std::string> ids = thesaurus.Ids;
    uint64_t highest = 0;
    for (const std::string& id : ids)
        highest = std::max(highest, IdentifierNumber(id));
    for (size_t e = 0; e < registry.Size(); ++e)
        highest = std::max(highest, IdentifierNumber(registry.IdAt(e)));
    // Every number up to the highest counts as given: a registry holds them
    // all, and one the input left out may have been published before.
    std::vector<bool> taken(highest + 1, false);
    for (const std::string& id : ids)
        taken[IdentifierNumber(id)] = true;
    for (size_t e = 0; e < registry.Size(); ++e)
        taken[IdentifierNumber(registry.IdAt(e))] = true;
    for (uint64_t number = 1; number <= highest; ++number)
        if (!taken[number])
            registry.Add({"c" + std::to_string(number), true, {}, {}, {}});
    registry.NextNumber = highest + 1;
    for (std::string& id : ids)
        if (id.empty())
            id = "c" + std::to_string(registry.NextNumber++);
    return ConceptRegistryText(registry, thesaurus.Headings, ids);
}
