/*
 * Tells from the first bytes of an input which reader it needs, hands it to ImportMarc or
 * ImportSkos, and words the losses an import records. ImportThesaurusFile streams large RDF input
 * and reads other input whole before it goes through ImportThesaurus. ArrangeImportedHeadings
 * turns a list of one parent per record into headings in tree order, with Ids running parallel to
 * Headings. ImportedRegistryText relies on that pairing when it completes the identifiers and
 * writes the registry.
 */
#include "core/ThesaurusImport.h"

#include "core/FileBytes.h"
#include "core/MarcThesaurus.h"
#include "core/SkosImport.h"

#include <wx/intl.h>

#include <algorithm>

namespace
{

// The length is passed along, so a NUL byte does not cut the text short. Bytes that are not valid
// UTF-8 give an empty string.
wxString Utf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// A text a loss names, on one line whatever it holds: a report has a line
// for each loss.
std::string OneLine(const std::string& text)
{
    // A backslash already in the text is not doubled, so the result is for reading and cannot be
    // turned back reliably.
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

namespace
{

// "<http://example.org/t/c1>": a concept is named by its URI.
std::string ConceptName(const std::string& uri)
{
    return "<" + uri + ">";
}

} // namespace

// The wording without any translation lookup. ImportLossTranslated handles the same kinds in the
// same words, so a new kind or a changed sentence belongs in both. The switch has no default,
// which lets a compiler warn about a kind left out.
std::string ImportLossText(const ImportLoss& loss)
{
    const std::string s =
        loss.Concept ? "concept " + ConceptName(OneLine(loss.Subject)) : "record " + OneLine(loss.Subject);
    const std::string quoted = "\"" + OneLine(loss.Text) + "\"";
    // For the kinds that are counted rather than listed one by one: Count 3 and Subject "12" of a
    // record give "3 times (first in record 12)".
    const std::string times =
        std::to_string(loss.Count) + (loss.Count == 1 ? " time" : " times") + " (first in " + s + ")";
    switch (loss.Kind)
    {
    case ImportLossKind::DeletedRecord:
        return s + ": deleted in the catalogue, so no heading";
    case ImportLossKind::NotTopicalTerm:
        return s + ": no authority record of a topical term (150)";
    case ImportLossKind::Unreadable:
        // Detail means something different from kind to kind: here the whole message, for
        // SecondLabel a language, for BadId of a concept the base URI, and for the counted kinds
        // the name of what was counted.
        return s + ": " + loss.Detail;
    case ImportLossKind::SecondBroader:
        return s + (loss.Concept ? ": a second broader concept " : ": a second broader term ") + quoted +
               "; the first is kept";
    case ImportLossKind::BroaderLoop:
        return s + (loss.Concept ? ": its broader concept " : ": its broader term ") + quoted +
               " leads round to itself; the heading is placed at the top";
    case ImportLossKind::UnknownBroader:
        return loss.Concept ? s + ": its broader concept " + quoted +
                                  " is no concept of the scheme; the heading is placed at the top"
                            : s + ": its broader term " + quoted + " names no record; the heading is placed at the top";
    case ImportLossKind::SecondLabel:
        // Any Detail other than "en" is reported as Czech.
        return s + ": a second " + (loss.Detail == "en" ? "English" : "Czech") + " label " + quoted +
               "; the first is kept";
    case ImportLossKind::ChangedText:
        return s + ": " + quoted + " holds a line break or ^, which a heading cannot hold; taken out";
    case ImportLossKind::OtherField:
        return "field " + loss.Detail + ", " + times;
    case ImportLossKind::DuplicateId:
        return s + ": an earlier record has the same identifier; the heading gets a new one";
    case ImportLossKind::BadId:
        return loss.Concept ? s + ": its URI is not the base URI " + ConceptName(loss.Detail) +
                                  " and an identifier a registry can keep; the heading gets a new one"
                            : s + ": its identifier cannot be kept in the registry; the heading gets a new one";
    case ImportLossKind::DeprecatedConcept:
        return s + ": deprecated, so no heading";
    case ImportLossKind::OtherScheme:
        return s + ": of another concept scheme only, so no heading";
    case ImportLossKind::OtherLanguage:
        return loss.Detail.empty() ? "labels without a language, " + times
                                   : "labels in the language \"" + loss.Detail + "\", " + times;
    case ImportLossKind::Note:
        return "notes " + loss.Detail + ", " + times;
    case ImportLossKind::Mapping:
        return "mappings to other schemes " + loss.Detail + ", " + times;
    case ImportLossKind::OtherProperty:
        return "property " + loss.Detail + ", " + times;
    }
    return s;
}

// Each variant is a whole format string, where ImportLossText joins pieces: a translation can then
// change the word order and inflect the words around the inserted texts. The arguments must keep
// the order and types of the placeholders.
wxString ImportLossTranslated(const ImportLoss& loss)
{
    const wxString s = loss.Concept ? wxString::Format(_("concept %s"), Utf8(ConceptName(OneLine(loss.Subject))))
                                    : wxString::Format(_("record %s"), Utf8(OneLine(loss.Subject)));
    const wxString text = Utf8(OneLine(loss.Text));
    const wxString detail = Utf8(loss.Detail);
    switch (loss.Kind)
    {
    case ImportLossKind::DeletedRecord:
        return wxString::Format(_("%s: deleted in the catalogue, so no heading"), s);
    case ImportLossKind::NotTopicalTerm:
        return wxString::Format(_("%s: no authority record of a topical term (150)"), s);
    case ImportLossKind::Unreadable:
        // Detail is inserted as it came, with no translation lookup here.
        return s + ": " + detail;
    case ImportLossKind::SecondBroader:
        return loss.Concept ? wxString::Format(_("%s: a second broader concept \"%s\"; the first is kept"), s, text)
                            : wxString::Format(_("%s: a second broader term \"%s\"; the first is kept"), s, text);
    case ImportLossKind::BroaderLoop:
        return loss.Concept
                   ? wxString::Format(
                         _("%s: its broader concept \"%s\" leads round to itself; the heading is placed at the top"),
                         s, text)
                   : wxString::Format(
                         _("%s: its broader term \"%s\" leads round to itself; the heading is placed at the top"), s,
                         text);
    case ImportLossKind::UnknownBroader:
        return loss.Concept
                   ? wxString::Format(_("%s: its broader concept \"%s\" is no concept of the scheme; the heading is "
                                        "placed at the top"),
                                      s, text)
                   : wxString::Format(
                         _("%s: its broader term \"%s\" names no record; the heading is placed at the top"), s, text);
    case ImportLossKind::SecondLabel:
        return loss.Detail == "en"
                   ? wxString::Format(_("%s: a second English label \"%s\"; the first is kept"), s, text)
                   : wxString::Format(_("%s: a second Czech label \"%s\"; the first is kept"), s, text);
    case ImportLossKind::ChangedText:
        return wxString::Format(_("%s: \"%s\" holds a line break or ^, which a heading cannot hold; taken out"), s,
                                text);
    case ImportLossKind::OtherField:
        // The count is given twice: wxPLURAL picks the plural form of the current language by it,
        // and Format prints it. %zu requires it to be a size_t.
        return wxString::Format(wxPLURAL("field %s, %zu time (first in %s)", "field %s, %zu times (first in %s)",
                                         loss.Count),
                                detail, loss.Count, s);
    case ImportLossKind::DuplicateId:
        return wxString::Format(_("%s: an earlier record has the same identifier; the heading gets a new one"), s);
    case ImportLossKind::BadId:
        return loss.Concept
                   ? wxString::Format(_("%s: its URI is not the base URI %s and an identifier a registry can keep; "
                                        "the heading gets a new one"),
                                      s, Utf8(ConceptName(loss.Detail)))
                   : wxString::Format(
                         _("%s: its identifier cannot be kept in the registry; the heading gets a new one"), s);
    case ImportLossKind::DeprecatedConcept:
        return wxString::Format(_("%s: deprecated, so no heading"), s);
    case ImportLossKind::OtherScheme:
        return wxString::Format(_("%s: of another concept scheme only, so no heading"), s);
    case ImportLossKind::OtherLanguage:
        return loss.Detail.empty()
                   ? wxString::Format(wxPLURAL("labels without a language, %zu time (first in %s)",
                                               "labels without a language, %zu times (first in %s)", loss.Count),
                                      loss.Count, s)
                   : wxString::Format(wxPLURAL("labels in the language \"%s\", %zu time (first in %s)",
                                               "labels in the language \"%s\", %zu times (first in %s)", loss.Count),
                                      detail, loss.Count, s);
    case ImportLossKind::Note:
        return wxString::Format(wxPLURAL("notes %s, %zu time (first in %s)", "notes %s, %zu times (first in %s)",
                                         loss.Count),
                                detail, loss.Count, s);
    case ImportLossKind::Mapping:
        return wxString::Format(wxPLURAL("mappings to other schemes %s, %zu time (first in %s)",
                                         "mappings to other schemes %s, %zu times (first in %s)", loss.Count),
                                detail, loss.Count, s);
    case ImportLossKind::OtherProperty:
        return wxString::Format(wxPLURAL("property %s, %zu time (first in %s)",
                                         "property %s, %zu times (first in %s)", loss.Count),
                                detail, loss.Count, s);
    }
    return s;
}

std::string ImportLossCountText(ImportLossKind kind, size_t count)
{
    // Indexed by the value of the kind, so the names must stand in the order of the enumeration.
    static const char* const names[] = {
        "deleted records",      "records of no topical term", "unreadable records", "second broader terms",
        "broader loops",        "unknown broader terms",      "second labels",      "texts changed",
        "other fields",         "repeated identifiers",       "unusable identifiers", "deprecated concepts",
        "concepts of other schemes", "labels in other languages", "notes",          "mappings to other schemes",
        "other properties",
    };
    // Catches a missing or surplus name as long as OtherProperty is the last kind; two names in
    // the wrong order still compile.
    static_assert(sizeof names / sizeof *names == static_cast<size_t>(ImportLossKind::OtherProperty) + 1);
    return std::string(names[static_cast<size_t>(kind)]) + ": " + std::to_string(count);
}

// Gives back text itself when nothing has to change, without a copy, and otherwise a view of
// changed. The result is therefore valid only while both the bytes behind text and the buffer live
// unmodified. text must not point into changed, which is cleared before text is read.
std::string_view StorableText(std::string_view text, std::string& changed, bool& wasChanged)
{
    wasChanged = text.find_first_of("\r\n^") != std::string_view::npos;
    if (!wasChanged)
        return text;
    changed.clear();
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n')
        {
            // A CR directly before a LF adds nothing, as the LF adds the blank for both; a lone
            // CR, even the last character, adds its own. "a\r\nb^c" becomes "a bc".
            if (text[i] == '\n' || i + 1 == text.size() || text[i + 1] != '\n')
                changed += ' ';
        }
        else if (text[i] != '^')
            changed += text[i];
    return changed;
}

// A bound that grows with the input: 250 identifiers give 3500. ImportedRegistryText keeps a flag
// for each number up to the highest and adds an entry for each gap, so identifiers within this
// bound keep its work in proportion to the input.
uint64_t HighestImportedNumber(size_t identifiers)
{
    return 10 * static_cast<uint64_t>(identifiers) + 1000;
}

namespace
{

// The white space of both Turtle and XML, tested without regard to the locale.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The bytes from the first that is no byte order mark, blank or comment
// (Turtle's "#" to the end of the line, or XML's "<!-- -->" when xml).
std::string_view Content(std::string_view bytes, bool xml)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // Blanks and comments may alternate, so each round drops one run of blanks and one comment,
    // until something else comes first.
    for (;;)
    {
        while (!bytes.empty() && IsBlank(bytes.front()))
            bytes.remove_prefix(1);
        // The line feed that ends the comment stays and goes as a blank in the next round. Without
        // one, find gives npos and the minimum drops all that is left.
        if (!xml && bytes.starts_with('#'))
            bytes.remove_prefix(std::min(bytes.size(), bytes.find('\n')));
        else if (xml && bytes.starts_with("<!--"))
            bytes.remove_prefix(std::min(bytes.size(), bytes.find("-->", 4) + 3));
        else if (xml && bytes.starts_with("<?"))
            bytes.remove_prefix(std::min(bytes.size(), bytes.find("?>", 2) + 2));
        else
            return bytes;
    }
}

// Matches in either case, but keyword must be given in capital letters: clearing bit 0x20 turns
// 'p' (0x70) into 'P' (0x50). A blank has to follow, so a text that ends with the keyword does not
// match.
bool StartsWithKeyword(std::string_view text, std::string_view keyword)
{
    if (text.size() <= keyword.size() || !IsBlank(text[keyword.size()]))
        return false;
    for (size_t i = 0; i < keyword.size(); ++i)
        if ((text[i] & ~0x20) != keyword[i])
            return false;
    return true;
}

// Turtle (and N-Triples) starts with a directive, an IRI, a blank node, a
// collection or a prefixed name.
bool LooksLikeTurtle(std::string_view bytes)
{
    // Only the first token is judged; whether the rest is valid is left to the reader.
    const std::string_view text = Content(bytes, false);
    if (text.empty())
        return false;
    const char first = text.front();
    if (first == '@' || first == '[' || first == '(' || first == ':' || text.starts_with("_:"))
        return true;
    if (first == '<')
    {
        // An absolute IRI: a scheme, and no blank before its ">", which an
        // XML tag with attributes has ("<rdf:RDF xmlns...").
        const size_t end = text.find_first_of(" \t\r\n>");
        // "<urn:a>" passes. "<collection>" also reaches its ">" but has no colon, and "<rdf:RDF
        // xmlns" meets a blank first.
        return end != std::string_view::npos && text[end] == '>' &&
               text.substr(0, end).find(':') != std::string_view::npos;
    }
    // Has to come before the name test below, which would stop at the blank after PREFIX, find no
    // colon and refuse the text.
    if (StartsWithKeyword(text, "PREFIX") || StartsWithKeyword(text, "BASE"))
        return true;
    // Bytes from 0x80 up count as name characters, so names in UTF-8 pass without being decoded.
    auto nameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || (static_cast<unsigned char>(c) & 0x80);
    };
    // A name may not begin with a digit here. The record length at the start of an ISO 2709 file
    // is thus not taken for a prefix.
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') ||
          (static_cast<unsigned char>(first) & 0x80)))
        return false;
    size_t i = 1;
    while (i < text.size() && nameChar(text[i]))
        ++i;
    // "ex:a" stops at index 2 on the colon and passes; plain words stop at a blank and do not.
    return i < text.size() && text[i] == ':';
}

// The start tag of an XML document's root element ("<rdf:RDF xmlns:...>"),
// past a byte order mark, blanks, the declaration, comments and a document
// type declaration; empty when the bytes start with no tag.
std::string_view RootTag(std::string_view bytes)
{
    std::string_view text = Content(bytes, true);
    if (text.starts_with("<!DOCTYPE"))
    {
        // In <!DOCTYPE r [<!ENTITY a "b">]> the bracket comes before the first ">", so the search
        // for the end resumes at "]". Otherwise the ">" of the entity would be taken for the end
        // of the declaration.
        const size_t subset = text.find_first_of("[>");
        const size_t end = subset != std::string_view::npos && text[subset] == '[' ? text.find(']', subset) : subset;
        // A declaration that is not closed within these bytes uses them up, and the result is then
        // empty.
        text.remove_prefix(std::min(text.size(), end == std::string_view::npos ? text.size() : text.find('>', end)));
        if (!text.empty())
            text.remove_prefix(1);
        // Comments and blanks may also stand between the declaration and the root element.
        text = Content(text, true);
    }
    if (text.size() < 2 || text.front() != '<' || text[1] == '!' || text[1] == '?')
        return {};
    // The ">" is left out. When the bytes end inside the tag, all of the tag that is there comes
    // back.
    return text.substr(0, text.find('>'));
}

constexpr std::string_view RdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

} // namespace

// Leaves format unchanged when it gives false, so a caller may read format only after true.
bool RecognizeImportFormat(std::string_view bytes, ImportFormat& format)
{
    MarcSyntax syntax;
    if (LooksLikeTurtle(bytes))
    {
        format = ImportFormat::Turtle;
        return true;
    }
    if (!RecognizeMarc(bytes, syntax))
        return false;
    format = ImportFormat::Marc;
    if (syntax == MarcSyntax::Iso2709)
        return true;
    // XML: MARCXML by its namespace or the names of its root; any other
    // root is left to the RDF/XML reader, whose root element may be a
    // concept itself.
    const std::string_view root = RootTag(bytes);
    // "<marc:record xmlns" gives the name "marc:record" and the local name "record", so the prefix
    // a file chose does not matter. When nothing follows the name, find gives npos, and the huge
    // count takes the rest of the tag.
    const std::string_view name = root.empty() ? root : root.substr(1, root.find_first_of(" \t\r\n/") - 1);
    const std::string_view local = name.substr(name.find(':') == std::string_view::npos ? 0 : name.find(':') + 1);
    // An empty root matches neither test, so XML whose root tag was not found is also called
    // RdfXml. ImportThesaurusFile checks for that case before it relies on the answer.
    if (root.find("http://www.loc.gov/MARC21/slim") == std::string_view::npos && local != "collection" &&
        local != "record")
        format = ImportFormat::RdfXml;
    return true;
}

// Gives false with the reason in error when the input is refused. Empty input succeeds and leaves
// out as it was.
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
        error = "neither MARC 21 records (ISO 2709 or MARCXML) nor SKOS (Turtle, N-Triples or RDF/XML)";
        return false;
    }
    switch (format)
    {
    case ImportFormat::Marc:
        break;
    case ImportFormat::Turtle:
        return ImportSkos(bytes, RdfInputSyntax::Turtle, options, out, error);
    case ImportFormat::RdfXml:
        if (ImportSkos(bytes, RdfInputSyntax::RdfXml, options, out, error))
            return true;
        // Without the RDF namespace in the root tag the file may be XML of quite another kind, so
        // the message says that first and keeps the reader's own in brackets. With the namespace,
        // the reader's message stands alone.
        if (RootTag(bytes).find(RdfNamespace) == std::string_view::npos)
            error = "XML that is neither MARCXML nor RDF/XML (" + error + ")";
        return false;
    }
    return ImportMarc(bytes, options, out, error);
}

// Unreadable means that the file could not be opened or read, Refused that its content could not
// be imported; error holds the reason for both.
ImportFileOutcome ImportThesaurusFile(const wxString& fileName, const ImportOptions& options, ImportedThesaurus& out,
                                      std::string& error)
{
    FileSource file;
    wxString reason;
    if (!file.Open(fileName, reason))
    {
        error = reason.utf8_string();
        return ImportFileOutcome::Unreadable;
    }
    // The format is told by the start, which holds the root tag of XML
    // unless a document type declaration fills it.
    std::string bytes(1 << 16, '\0');
    size_t length = 0;
    // One Read may give fewer bytes than asked for, so reading goes on until the buffer is full or
    // nothing more comes.
    while (length < bytes.size())
        if (const size_t n = file.Read(bytes.data() + length, bytes.size() - length); n > 0)
            length += n;
        else
            break;
    bytes.resize(length);
    // No bytes can mean the end or an error; only Failed tells them apart.
    if (file.Failed())
    {
        error = file.Reason().utf8_string();
        return ImportFileOutcome::Unreadable;
    }
    ImportFormat format;
    // A file of exactly 65536 bytes fills the buffer and counts as not whole, since its end has
    // not been seen.
    const bool whole = length < (1 << 16);
    // format is read only after RecognizeImportFormat gave true, as it has no value before. XML
    // whose root tag lies beyond the buffer may still be MARCXML, so it is not streamed; it is
    // read whole and recognized again from all its bytes.
    if (!whole && RecognizeImportFormat(bytes, format) && format != ImportFormat::Marc &&
        (format == ImportFormat::Turtle || !RootTag(bytes).empty()))
    {
        std::string_view start = bytes;
        // Hands out the bytes already read before it goes on in the file. A call never mixes the
        // two: with a size of 40000 the first calls give 40000 and 25536 bytes, then the file
        // follows. bytes must stay unchanged meanwhile, because start is a view of it.
        const RdfSource source = [&](char* buffer, size_t size) {
            if (start.empty())
                return file.Read(buffer, size);
            const size_t n = std::min(size, start.size());
            std::copy_n(start.data(), n, buffer);
            start.remove_prefix(n);
            return n;
        };
        const RdfInputSyntax syntax = format == ImportFormat::Turtle ? RdfInputSyntax::Turtle : RdfInputSyntax::RdfXml;
        const bool imported = ImportSkos(source, syntax, options, out, error);
        // Asked before the result of the import: to the reader a failed read looks like the end of
        // the input, so even a successful import may have seen only part of the file.
        if (file.Failed())
        {
            error = file.Reason().utf8_string();
            return ImportFileOutcome::Unreadable;
        }
        if (imported)
            return ImportFileOutcome::Imported;
        if (syntax == RdfInputSyntax::RdfXml && RootTag(bytes).find(RdfNamespace) == std::string_view::npos)
            error = "XML that is neither MARCXML nor RDF/XML (" + error + ")";
        return ImportFileOutcome::Refused;
    }
    // Read whole, into a buffer of the file's size.
    if (!whole && !ReadFileBytes(fileName, bytes, reason))
    {
        error = reason.utf8_string();
        return ImportFileOutcome::Unreadable;
    }
    return ImportThesaurus(bytes, options, out, error) ? ImportFileOutcome::Imported : ImportFileOutcome::Refused;
}

// parents holds for each record the index of its broader record, or exactly -1 at the top; it is a
// copy because breaking loops changes it. ids and out.Records need an entry for each parent. The
// strings in ids are moved out, and the headings point into out.Records, which must not be resized
// afterwards.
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
            // Marked before its parent is looked at, so a record that is its own parent is found
            // as a loop too.
            state[static_cast<size_t>(at)] = OnPath;
            path.push_back(at);
            const int32_t up = parents[static_cast<size_t>(at)];
            if (up >= 0 && state[static_cast<size_t>(up)] == OnPath)
            {
                // With parents {1, 2, 0} the path runs 0, 1, 2 and record 2 leads back to 0.
                // Record 2 goes to the top and is the subject of the loss, which quotes the label
                // of record 0; 1 then stands below 2, and 0 below 1.
                out.Losses.push_back({ImportLossKind::BroaderLoop, subjectOf(static_cast<size_t>(at)), {},
                                      std::string(out.Records[static_cast<size_t>(up)].CzLabel.View()), 1});
                parents[static_cast<size_t>(at)] = -1;
                break;
            }
            at = up;
        }
        // Later paths may end at these records. Left as OnPath, they would be mistaken for a loop.
        for (const int32_t done : path)
            state[static_cast<size_t>(done)] = Done;
    }

    // Children in the order of the input, each list a range of one array.
    std::vector<uint32_t> firstChild(count + 2, 0);
    // Slot 0 is the top and slot r + 1 is record r. Each count goes one place further on, so after
    // the sums the children of slot s run from firstChild[s] up to firstChild[s + 1]. Parents {-1,
    // 0, 0, -1} give 0, 2, 4, 4, 4, 4.
    for (const int32_t parent : parents)
        ++firstChild[static_cast<size_t>(parent + 1) + 1];
    for (size_t i = 1; i < firstChild.size(); ++i)
        firstChild[i] += firstChild[i - 1];
    std::vector<uint32_t> children(count);
    // Write positions of their own, so that firstChild keeps the starts for the walk below. For
    // the same parents, children becomes 0, 3, 1, 2.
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
    // Walks the tree depth first, each heading before its children. Records are reached from the
    // top only, so a loop left unbroken would be missing from the result.
    while (!stack.empty())
    {
        auto& [slot, next] = stack.back();
        if (next == firstChild[slot + 1])
        {
            stack.pop_back();
            continue;
        }
        // The position is advanced before the push at the end of the loop, which may move the
        // stack's storage and leave slot and next dangling.
        const uint32_t record = children[next++];
        const int32_t parent = parents[record];
        HeadingRef ref;
        ref.Record = &out.Records[record];
        // The parent was placed earlier in the walk, so its list index and its depth are already
        // known.
        ref.Parent = parent < 0 ? -1 : listIndex[static_cast<size_t>(parent)];
        ref.Depth = parent < 0 ? 1 : out.Headings[static_cast<size_t>(ref.Parent)].Depth + 1;
        listIndex[record] = static_cast<int32_t>(out.Headings.size());
        out.Headings.push_back(ref);
        out.Ids.push_back(std::move(ids[record]));
        stack.push_back({static_cast<size_t>(record) + 1, firstChild[record + 1]});
    }
}

// Works on copies of the registry and the identifiers, so the imported thesaurus keeps its empty
// ids.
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
    // Nothing has been added since the highest number was taken, so each index here lies within
    // the table.
    for (const std::string& id : ids)
        taken[IdentifierNumber(id)] = true;
    for (size_t e = 0; e < registry.Size(); ++e)
        taken[IdentifierNumber(registry.IdAt(e))] = true;
    for (uint64_t number = 1; number <= highest; ++number)
        if (!taken[number])
            registry.Add({"c" + std::to_string(number), true, {}, {}, {}});
    // Set before the empty ids are filled, so new numbers start above those in use. With 1 and 4
    // in use, c2 and c3 are added as entries, the first heading without an id gets c5, and
    // NextNumber ends past the last number given.
    registry.NextNumber = highest + 1;
    for (std::string& id : ids)
        if (id.empty())
            id = "c" + std::to_string(registry.NextNumber++);
    return ConceptRegistryText(registry, thesaurus.Headings, ids);
}
