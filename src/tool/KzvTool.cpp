/*
 * Runs the thesaurus commands of a command line tool without a window. RunKzvTool picks the
 * command by the first argument, lets ReadOptions store option values through pointers into that
 * command's struct, and passes the struct to the function that does the work. Those functions load
 * their input through Read or its variants, call the shared comparison, merge, publishing and
 * import code, and turn the outcome into text and an exit status. Input and output streams are not
 * opened here: results go to out and complaints to err, both given by the caller. A helper that
 * fails has already written its message, so its caller just returns the status.
 */
#include "tool/KzvTool.h"

#include "core/Comparison.h"
#include "core/ConceptRegistryFile.h"
#include "core/DeadLinkCheck.h"
#include "core/DuplicateCheck.h"
#include "core/ExportLines.h"
#include "core/FileBytes.h"
#include "core/FileNames.h"
#include "core/HeadingList.h"
#include "core/HeadingWriter.h"
#include "core/MarcThesaurus.h"
#include "core/RegistryMerge.h"
#include "core/SafeFileWriter.h"
#include "core/ThesaurusPublishing.h"
#include "core/TextEncoding.h"
#include "core/ThesaurusImport.h"
#include "core/ThesaurusMerge.h"

#include "KzvVersion.h"

#include <wx/filename.h>
#include <wx/string.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace
{

// Printed after the message of a UsageError and at the top of --help. A new command or option has
// to be added here, in HelpText and in RunKzvTool, as nothing derives one from another.
const char* const UsageText =
    "usage: kzvtool check FILE\n"
    "       kzvtool compare FILE OTHER\n"
    "       kzvtool export FILE [--from LABEL] [--depth N] [--fields LIST]\n"
    "       kzvtool skos FILE --base URI [--title TEXT[@LANG]]... [--ids FILE]\n"
    "                    [--format turtle|ntriples] [-o OUT]\n"
    "       kzvtool marc FILE [--format iso2709|marcxml] [--org CODE] [--source CODE]\n"
    "                    [--ids FILE] [-o OUT]\n"
    "       kzvtool import FILE [-o OUT] [--ids IDS] [--scheme URI] [--cs LANG]\n"
    "                    [--en LANG]\n"
    "       kzvtool merge BASE MINE THEIRS [-o OUT] [--name NAME]\n"
    "       kzvtool merge-ids BASE MINE THEIRS [-o OUT]\n"
    "       kzvtool git-diff PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE\n"
    "       kzvtool --help | --version\n";

// Printed by --help alone, below the usage. The defaults it states, such as cz, turtle, iso2709
// and local, are repeated by hand from the option structs further down, so a default changed there
// has to be changed here too.
const char* const HelpText =
    "Checks, compares, exports and imports thesaurus files of KZV Manager without a\n"
    "window.\n"
    "\n"
    "  check FILE     lists every problem as FILE:LINE: message: lines nested too\n"
    "                 deep, duplicate Czech and English labels, See Also lines\n"
    "                 that name no heading\n"
    "  compare FILE OTHER\n"
    "                 prints the change report of OTHER against FILE\n"
    "  export FILE    prints a subtree drawn as an indented tree:\n"
    "    --from LABEL   from the heading with this Czech label; / is the root\n"
    "                   (default /)\n"
    "    --depth N      levels below it, a whole number, 0 for all (default 0)\n"
    "    --fields LIST  comma-separated from cz, cz-see, cz-also, en, en-see,\n"
    "                   en-also (default cz)\n"
    "  skos FILE      writes the thesaurus as SKOS (UTF-8), each heading a concept\n"
    "                 named by the base URI and an identifier that lasts, kept in\n"
    "                 a registry next to the thesaurus; reports the See Also lines\n"
    "                 that name no heading, several, or one above or below their\n"
    "                 own (exit status 0 all the same)\n"
    "    --base URI     the concept scheme's URI, and the start of every concept's:\n"
    "                   with a host (or a URN), ending in / or # (default: the\n"
    "                   one the registry remembers)\n"
    "    --title TEXT   the scheme's title, with @cs or @en for its language; may\n"
    "                   be given more times (default: the file's name)\n"
    "    --ids FILE     the identifier registry (default: FILE.ids)\n"
    "    --format F     turtle (default) or ntriples, sorted one triple a line\n"
    "    -o OUT         into OUT, replaced only once it is whole, never FILE or\n"
    "                   its registry (default: the standard output)\n"
    "  marc FILE      writes the thesaurus as MARC 21 authority records, one\n"
    "                 established topical term a heading, its 001 the identifier\n"
    "                 that SKOS publishes it under (same registry), then a deleted\n"
    "                 record for each deprecated identifier; reports what no valid\n"
    "                 record can hold as FILE:LINE: not exported: ... (exit 1)\n"
    "    --format F     iso2709 (default) or marcxml\n"
    "    --org CODE     the publishing organization's MARC code (003, 040 $a $c)\n"
    "    --source CODE  the thesaurus' code (040 $f, 750 $2; default: local)\n"
    "    --ids FILE     the identifier registry (default: FILE.ids)\n"
    "    -o OUT         into OUT, replaced only once it is whole\n"
    "  import FILE    reads MARC 21 authority records (ISO 2709 or MARCXML) or SKOS\n"
    "                 (Turtle, N-Triples or RDF/XML), told apart by their content,\n"
    "                 into a thesaurus, UTF-8; reports what cannot be carried over\n"
    "                 as FILE: not imported: ... and counts it (exit status 1)\n"
    "    -o OUT         into OUT, replaced only once it is whole, never FILE\n"
    "    --ids IDS      writes the new thesaurus' identifier registry, keeping the\n"
    "                   identifiers the records or concepts came with (IDS must\n"
    "                   not exist)\n"
    "    --scheme URI   SKOS: the concept scheme to read (default: the only one)\n"
    "    --cs LANG      SKOS: the language tag of the Czech labels (default cs)\n"
    "    --en LANG      SKOS: the language tag of the English labels (default en)\n"
    "                   (--scheme, --cs and --en are ignored for MARC 21)\n"
    "  merge BASE MINE THEIRS\n"
    "                 merges the changes MINE and THEIRS made to BASE, written in\n"
    "                 MINE's encoding; lists each conflict on the error output as\n"
    "                 OUT:LINE: conflict: LABEL: what (mine: ..., theirs: ...),\n"
    "                 OUT being <stdout> without -o; the result holds MINE's side\n"
    "                 of each (exit status 1). An empty BASE is an empty thesaurus.\n"
    "    -o OUT         into OUT, replaced only once it is whole; may be MINE\n"
    "                   (default: the standard output)\n"
    "    --name NAME    the result's name in the conflict lines, and MINE's in\n"
    "                   its skipped lines (git's %P, where OUT is a temporary file)\n"
    "  merge-ids BASE MINE THEIRS\n"
    "                 merges two copies of an identifier registry (FILE.ids) so\n"
    "                 that no identifier is given twice: THEIRS' new identifiers\n"
    "                 take numbers after MINE's; a base URI both changed is a\n"
    "                 conflict, MINE's kept (exit status 1). An empty BASE is an\n"
    "                 empty registry.\n"
    "    -o OUT         into OUT, replaced only once it is whole; may be MINE\n"
    "                   (default: the standard output)\n"
    "  git-diff PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX NEW-MODE\n"
    "                 the change report of NEW against OLD for git's diff.*.command;\n"
    "                 /dev/null is an empty thesaurus; exit status 0 whatever the\n"
    "                 differences\n"
    "\n"
    "Output is UTF-8 whatever the file's encoding; merge's is in MINE's. Exit\n"
    "status: 0 nothing found or no difference, 1 something found, some difference,\n"
    "a conflict, or something left out (marc) or not imported (import), 2 an error (a file that cannot be read, output that cannot be\n"
    "written, a label that names no or several headings, a heading the merged\n"
    "file's encoding cannot hold, a wrong argument).\n";

// The exit statuses, as the help text promises them to scripts. Found is no failure: the work was
// done, and a merge that returns it has written its result. Git reads a nonzero status of a merge
// driver as a conflict, which is why Merge returns Clean only when there are no conflicts.
constexpr int Clean = 0;
constexpr int Found = 1;
constexpr int Failed = 2;

// Returns Failed so that a caller can report and leave in one statement. It is meant for wrong
// arguments; trouble with a file is told without the usage, which would bury the message.
int UsageError(std::ostream& err, const std::string& problem)
{
    err << "kzvtool: " << problem << "\n" << UsageText;
    return Failed;
}

wxString FileNameOf(const std::string& argument)
{
    // The bytes as given, whatever the locale: a name need not be UTF-8.
    return FileNameFromBytes(argument);
}

// When this gives false the reason is already on err, so callers return Failed without a word of
// their own. The message shows the argument as it was typed, not the converted file name.
bool Read(const std::string& name, ThesaurusHeadings& out, std::ostream& err)
{
    wxString reason;
    if (ReadThesaurusHeadings(FileNameOf(name), out, reason))
        return true;
    err << "kzvtool: " << name << ": cannot be read: " << reason.utf8_string() << "\n";
    return false;
}

// Problems come out grouped by kind, not by line: skipped lines, duplicate Czech labels, duplicate
// English labels, then dead links. They are the result of this command and so go to out; err gets
// only a file that cannot be read.
int Check(const std::string& name, std::ostream& out, std::ostream& err)
{
    ThesaurusHeadings file;
    if (!Read(name, file, err))
        return Failed;
    size_t problems = 0;
    // Line numbers are held counting from 0 and shown counting from 1, so index 0 prints as
    // FILE:1. Every report passes through here, which keeps the count behind the exit status
    // right.
    auto report = [&](uint32_t line, std::string_view message, std::string_view text = {}) {
        out << name << ':' << line + 1 << ": " << message << text << '\n';
        ++problems;
    };
    for (uint32_t line : file.SkippedLines)
        report(line, "invalid item skipped");
    // One pass a language with a single label field selected, so that a Czech label is not
    // compared with an English one. A label repeated in both languages is reported in both passes.
    for (const bool english : {false, true})
    {
        FieldSelection labels;
        (english ? labels.EnLabel : labels.CzLabel) = true;
        // A duplicate names its heading by index; HeadingLines, which runs parallel to Headings,
        // gives the line. An empty label is shown as [no name], since the message would otherwise
        // end after its colon.
        for (const DuplicateEntry& duplicate : FindDuplicates(file.Headings, labels, file.Format.Encoding))
            report(file.HeadingLines[duplicate.Heading],
                   english ? "duplicate English label: " : "duplicate Czech label: ",
                   duplicate.Text.empty() ? std::string_view("[no name]") : duplicate.Text);
    }
    // Text is the See Also line itself, while the line number is that of the heading that holds
    // it.
    for (const DeadLink& link : FindDeadLinks(file.Headings))
        report(file.HeadingLines[link.Heading], link.English ? "dead English See Also: " : "dead See Also: ",
               link.Line);
    return problems ? Found : Clean;
}

// Lines nested too deep are no differences, but the user should know that a
// file lost some: they go to the error output, as the editor shows them.
void ReportSkipped(const std::string& name, const ThesaurusHeadings& file, std::ostream& err)
{
    for (uint32_t line : file.SkippedLines)
        err << name << ':' << line + 1 << ": invalid item skipped\n";
}

// The change report of other against file, as compare and git-diff print
// it; false when there is no difference.
bool WriteComparison(const std::string& name, const ThesaurusHeadings& file, const std::string& otherName,
                     const ThesaurusHeadings& other, std::ostream& out, std::ostream& err)
{
    // Skipped lines are told before the comparison and do not count as differences: two files that
    // differ in nothing else still give false.
    ReportSkipped(name, file, err);
    ReportSkipped(otherName, other, err);
    const ComparisonReport report = CompareHeadings(file.Headings, other);
    for (const ComparisonLine& line : report.Lines)
        out << line.Text << '\n';
    return !report.Lines.empty();
}

int Compare(const std::string& name, const std::string& otherName, std::ostream& out, std::ostream& err)
{
    // The first file is the old side and the second the new one, so swapping them turns additions
    // into removals. If the first cannot be read the second is not tried.
    ThesaurusHeadings file, other;
    if (!Read(name, file, err) || !Read(otherName, other, err))
        return Failed;
    return WriteComparison(name, file, otherName, other, out, err) ? Found : Clean;
}

// git names a file that is not there (added, deleted, no common ancestor)
// /dev/null, or passes an empty file: both are an empty thesaurus.
bool ReadVersion(const std::string& name, ThesaurusHeadings& out, std::ostream& err)
{
    // For /dev/null nothing is read and out stays as the caller passed it. It therefore has to be
    // a freshly made object, which is what makes it an empty thesaurus.
    return name == "/dev/null" || Read(name, out, err);
}

// givenName, when not empty, names the result and MINE (which it stands for)
// in the reports.
int Merge(const std::string& baseName, const std::string& mineName, const std::string& theirsName,
          const std::string& outName, const std::string& givenName, std::ostream& out, std::ostream& err)
{
    // All three are read before anything is written: git's driver writes
    // the result over MINE.
    ThesaurusHeadings base, mine, theirs;
    // The chain stops at the first file that fails, so one message is printed and nothing has been
    // written yet.
    if (!ReadVersion(baseName, base, err) || !ReadVersion(mineName, mine, err) ||
        !ReadVersion(theirsName, theirs, err))
        return Failed;
    ReportSkipped(baseName, base, err);
    ReportSkipped(givenName.empty() ? mineName : givenName, mine, err);
    ReportSkipped(theirsName, theirs, err);

    // The name given wins, then the output file's, then <stdout>. With "-o tmp --name a.kzv" the
    // conflicts read a.kzv:LINE, and without either option <stdout>:LINE.
    const std::string shownName = !givenName.empty() ? givenName : outName.empty() ? "<stdout>" : outName;
    const MergedThesaurus merged = MergeThesauri(base.Headings, mine.Headings, theirs.Headings);
    // The whole result is built in memory before any output is opened. A heading that MINE's
    // encoding cannot hold is thus found while the file named by -o, which may be MINE itself, is
    // still untouched.
    std::string text;
    ReserveForRewriteOf(FileNameOf(mineName), text);
    UnencodableLine problem;
    if (!WriteThesaurusText(merged.Headings, mine.Format, text, &problem))
    {
        err << "kzvtool: " << shownName
            << ": cannot be written: " << DescribeUnencodable(merged.Headings, problem).utf8_string() << "\n";
        return Failed;
    }
    if (outName.empty())
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    else if (wxString reason; !WriteFileSafely(FileNameOf(outName), text, reason))
    {
        err << "kzvtool: " << outName << ": cannot be written: " << reason.utf8_string() << "\n";
        return Failed;
    }
    // Conflicts are listed once the result is out, so they describe something that exists. They go
    // to err to keep them apart from a thesaurus written to the standard output.
    for (const MergeConflict& conflict : merged.Conflicts)
        err << ConflictLine(shownName, conflict) << '\n';
    return merged.Conflicts.empty() ? Clean : Found;
}

// One of the registries merge-ids merges; an empty BASE (git's, for copies
// without a common ancestor) is an empty registry.
bool ReadRegistryVersion(const std::string& name, bool emptyIsNone, ConceptRegistry& registry, std::ostream& err)
{
    const wxString fileName = FileNameOf(name);
    std::string bytes;
    wxString problem;
    // Only a file that was read and found empty ends here. One that cannot be read falls through
    // to the next read, which tells the reason.
    if (emptyIsNone && ReadFileBytes(fileName, bytes, problem) && bytes.empty())
    {
        registry = ConceptRegistry();
        return true;
    }
    // Reading the bytes first separates a file that cannot be opened from one whose content is
    // refused. The first is reported with the name as typed; for the second the text
    // LoadConceptRegistry gives is printed as it comes.
    if (!ReadFileBytes(fileName, bytes, problem))
    {
        err << "kzvtool: " << name << ": cannot be read: " << problem.utf8_string() << "\n";
        return false;
    }
    if (LoadConceptRegistry(fileName, registry, problem))
        return true;
    err << "kzvtool: " << problem.utf8_string() << "\n";
    return false;
}

int MergeIds(const std::string& baseName, const std::string& mineName, const std::string& theirsName,
             const std::string& outName, std::ostream& out, std::ostream& err)
{
    // All three are read before anything is written: git's driver writes
    // the result over MINE.
    ConceptRegistry base, mine, theirs;
    // Only BASE may be empty and count as no registry. MINE and THEIRS are passed with false, so
    // an empty one goes to LoadConceptRegistry like any other content.
    if (!ReadRegistryVersion(baseName, true, base, err) || !ReadRegistryVersion(mineName, false, mine, err) ||
        !ReadRegistryVersion(theirsName, false, theirs, err))
        return Failed;
    const MergedRegistry merged = MergeConceptRegistries(base, mine, theirs);
    if (outName.empty())
        out << ConceptRegistryText(merged.Registry);
    else if (wxString reason; !SaveConceptRegistry(FileNameOf(outName), merged.Registry, {}, {}, reason))
    {
        err << "kzvtool: " << outName << ": cannot be written: " << reason.utf8_string() << "\n";
        return Failed;
    }
    const std::string shownName = outName.empty() ? "<stdout>" : outName;
    // A renumbered identifier is a notice and leaves the exit status alone: a merge with
    // renumbering but no conflict still ends with 0. The user needs the line because the old
    // number may already be in use where THEIRS came from.
    for (const auto& [was, now] : merged.Renumbered)
        err << shownName << ": identifier " << was << " of " << theirsName << " is " << now << " now\n";
    for (const std::string& conflict : merged.Conflicts)
        err << shownName << ": conflict: " << conflict << "\n";
    return merged.Conflicts.empty() ? Clean : Found;
}

// git's external diff: the path and, for each of the old and new file, its
// temporary copy, hash and mode; a rename adds the new path and a message.
int GitDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The positions are fixed by git: args[1] is the path, 2 to 4 the old file, its hash and mode,
    // 5 to 7 the new one's. With 10 arguments, 8 is the new path and 9 the message. RunKzvTool
    // lets only 2, 8 or 10 through, so these indexes exist.
    const std::string& path = args[1];
    // Git passes the path alone for a file with an unresolved merge, when there are no two
    // versions to compare.
    if (args.size() == 2)
    {
        out << "* Unmerged path " << path << "\n";
        return Clean;
    }
    const std::string& newPath = args.size() == 10 ? args[8] : path;
    ThesaurusHeadings before, after;
    if (!ReadVersion(args[2], before, err) || !ReadVersion(args[5], after, err))
        return Failed;
    // The header is written only after both versions were read, so a failure leaves no half report
    // on out.
    out << "diff --kzv a/" << path << " b/" << newPath << "\n";
    // The message may or may not end in a newline; one is added only when it is missing, so that
    // the report starts on a line of its own without a blank one before it.
    if (args.size() == 10 && !args[9].empty())
        out << args[9] << (args[9].back() == '\n' ? "" : "\n");
    // The answer is dropped on purpose: git takes a nonzero status from an external diff as a
    // crash of the program and stops, so differences have to end with 0 as well.
    WriteComparison(path, before, newPath, after, out, err);
    return Clean;
}

// The values stay text as given, because ReadOptions stores plain strings. Export checks and
// converts them; an option left out keeps the default set here.
struct ExportOptions
{
    std::string From = "/";
    std::string Depth = "0";
    std::string Fields = "cz";
};

// A sign and decimal digits, nothing else: what ReadDepthText would read
// from any other text is a guess that a script should not get.
bool IsWholeNumber(std::string_view text)
{
    // One sign at most is taken off, and digits have to remain: "12" and "+3" pass, while "", "+",
    // "3a" and "--3" do not.
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The label an argument names, as the headings hold it (UTF-8): arguments
// are bytes, which for a Windows-1250 file may be its own encoding. A text
// that is valid UTF-8 is taken as UTF-8, as a file's text is.
std::string LabelOfArgument(const std::string& argument, FileEncoding encoding)
{
    // Validity is tested first because the argument may come from a UTF-8 terminal even when the
    // file is Windows-1250. Plain ASCII is valid UTF-8 and passes unchanged, which is right in
    // both encodings.
    if (encoding == FileEncoding::Windows1250 && !IsValidUtf8(argument))
        return DecodeFileBytes(argument).Utf8;
    return argument;
}

// The fields named in a comma-separated list; false for an unknown name.
bool ReadFields(const std::string& list, FieldSelection& selection)
{
    // Maps each name to a pointer to the member it switches on, so that a further field needs one
    // more entry and no new branch.
    const std::map<std::string, bool FieldSelection::*> names{
        {"cz", &FieldSelection::CzLabel}, {"cz-see", &FieldSelection::CzSee}, {"cz-also", &FieldSelection::CzAlso},
        {"en", &FieldSelection::EnLabel}, {"en-see", &FieldSelection::EnSee}, {"en-also", &FieldSelection::EnAlso},
    };
    size_t start = 0;
    // The test is <= so that the piece after a last comma is looked at too. For "cz,en" start goes
    // 0, 3, 6 and the loop ends, as 6 is past the length 5. For "cz," it reaches 3, equal to the
    // length, and the empty name there is refused; an empty list is refused in the same way.
    while (start <= list.size())
    {
        const size_t end = std::min(list.find(',', start), list.size());
        const auto field = names.find(list.substr(start, end - start));
        if (field == names.end())
            return false;
        // Fields add up, so naming one twice changes nothing. On a later unknown name those
        // already set stay set, and the caller must not use the selection.
        selection.*(field->second) = true;
        start = end + 1;
    }
    return true;
}

int Export(const std::string& name, const ExportOptions& options, std::ostream& out, std::ostream& err)
{
    // Both options are checked before the file is opened, so that a wrong argument is told even
    // when the file could not be read.
    FieldSelection selection;
    if (!ReadFields(options.Fields, selection))
        return UsageError(err, "unknown field in --fields " + options.Fields);
    if (!IsWholeNumber(options.Depth))
        return UsageError(err, "--depth needs a whole number, not \"" + options.Depth + "\"");
    selection.Depth = ReadDepthText(options.Depth);
    ThesaurusHeadings file;
    if (!Read(name, file, err))
        return Failed;

    // "/" is the root, as the trees show it.
    if (options.From == "/")
    {
        // The root is no entry of Headings, so a record is made up for it and the whole list is
        // passed as what lies below it.
        HeadingRecord root;
        root.CzLabel = "/";
        root.EnLabel = "/";
        WriteSubtreeExport(out, root, file.Headings, selection, ExportWords());
        return Clean;
    }
    const std::string label = LabelOfArgument(options.From, file.Format.Encoding);
    // All headings with the label are gathered rather than stopping at the first, because the
    // label has to name exactly one. None or several is an error, and the message tells how many
    // there were. The comparison is exact, letter case included.
    std::vector<size_t> carriers;
    for (size_t i = 0; i < file.Headings.size(); ++i)
        if (file.Headings[i].Record->CzLabel.View() == label)
            carriers.push_back(i);
    if (carriers.size() != 1)
    {
        err << "kzvtool: " << name << ": "
            << (carriers.empty() ? "no heading has" : std::to_string(carriers.size()) + " headings have")
            << " the Czech label " << label << "\n";
        return Failed;
    }
    // SubtreeOf takes the heading's index in the list and not the record, since what lies below a
    // heading is told by its place among the others.
    WriteSubtreeExport(out, *file.Headings[carriers[0]].Record, SubtreeOf(file.Headings, carriers[0]), selection,
                       ExportWords());
    return Clean;
}

// Empty strings mean that the option was not given: no Base leaves the one the registry remembers,
// no Ids the registry next to the thesaurus, and no Output the standard output.
struct SkosCommand
{
    std::string Base;
    std::vector<std::string> Titles;
    std::string Ids;
    std::string Format = "turtle";
    std::string Output;
};

// A title's text and language: "TEXT@cs" is Czech, a title without a tag
// has no language. What follows the last "@" is taken for a tag when it is
// made of letters, digits, hyphens and underscores only ("TEXT@-cs" and
// "TEXT@cs_CZ" too, which are then refused); anything else there is part
// of the text (a@b.c).
std::pair<std::string, std::string> TitleOfArgument(const std::string& argument)
{
    // The last "@" counts, so "a@b@cs" gives the text "a@b" with the tag "cs". An "@" at the very
    // end has no tag after it and stays in the text.
    const size_t at = argument.rfind('@');
    if (at == std::string::npos || at + 1 == argument.size())
        return {argument, ""};
    // The cast is needed because isalnum is undefined for negative values, which the bytes of a
    // UTF-8 title give where char is signed.
    for (size_t i = at + 1; i < argument.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(argument[i])) && argument[i] != '-' && argument[i] != '_')
            return {argument, ""};
    return {argument.substr(0, at), argument.substr(at + 1)};
}

// A thesaurus published by the command line: its registry next to it or
// where --ids says, into the file -o names or else the standard output.
Publication PublicationOf(const std::string& name, const std::string& ids, const std::string& output,
                          std::ostream& out)
{
    // The two lambdas hold out by reference, so the publication must not outlive the stream.
    // Callers set what differs, such as the base URI or Write, on the object returned.
    Publication publication;
    publication.ThesaurusFile = FileNameOf(name);
    publication.RegistryFile = ids.empty() ? RegistryFileOf(FileNameOf(name)) : FileNameOf(ids);
    publication.Output = output.empty() ? wxString() : FileNameOf(output);
    // Gives the stream's state after each piece, so that the publishing code can learn of a failed
    // write.
    publication.Sink = [&out](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        return bool(out);
    };
    // A buffered stream may accept pieces that later cannot be written. The flush brings such an
    // error out while publishing can still react to it.
    publication.FinishSink = [&out] { return bool(out.flush()); };
    return publication;
}

// What went wrong with a publication, said on the error output; 0 when
// nothing did.
int PublishingFailed(const Published& published, const std::string& outputArgument, const std::string& what,
                     std::ostream& err)
{
    // The file the failure concerns, for the messages below. Depending on the failure it is the
    // output or the registry, and an empty name stands for the standard output.
    const std::string shown = published.File.empty() ? std::string("the standard output") : DisplayFileName(published.File).utf8_string();
    switch (published.Failure)
    {
    case PublishingFailure::None:
        return Clean;
    case PublishingFailure::BadTitle:
        return UsageError(err, "--title: " + published.Reason.utf8_string());
    case PublishingFailure::BadBaseUri:
        // A file name here means that the URI came from a registry and not from --base, and the
        // message says so, since the user has to look there for it.
        return UsageError(err, "the base URI \"" + published.BaseUri + "\"" +
                                   (published.File.empty() ? "" : " remembered by " + shown) +
                                   " cannot be used: " + published.Reason.utf8_string());
    case PublishingFailure::NoBaseUri:
        return UsageError(err, "skos needs --base URI: " + shown + " remembers none");
    // For this failure Reason holds the name of the file that would be replaced, not a sentence.
    case PublishingFailure::OutputIsInput:
        return UsageError(err, "-o " + outputArgument + " would replace " +
                                   DisplayFileName(published.Reason).utf8_string());
    case PublishingFailure::RegistryNotLocked:
    case PublishingFailure::RegistryUnreadable:
        err << "kzvtool: " << published.Reason.utf8_string() << "\n";
        return Failed;
    case PublishingFailure::OutputNotWritten:
        err << "kzvtool: " << shown << ": cannot be written"
            << (published.Reason.empty() ? "" : ": " + published.Reason.utf8_string())
            << "; the registry is as it was\n";
        return Failed;
    // Two situations that ask for different action. If the output already went out, its
    // identifiers are recorded nowhere and could later be given to other headings, hence the
    // warning not to publish it. Otherwise nothing has changed.
    case PublishingFailure::RegistryNotWritten:
        err << "kzvtool: " << shown << ": cannot be written: " << published.Reason.utf8_string()
            << (published.Exported ? "; the " + what + " written holds identifiers the registry does not keep: do not "
                                     "publish it\n"
                                   : "; nothing was written\n");
        return Failed;
    }
    return Clean;
}

// What a publication that went well kept of headings that are gone.
void ReportDeprecated(const std::string& name, const Published& published, std::ostream& err)
{
    // A notice only: the exit status stays as it is. Both callers come here after PublishingFailed
    // has returned 0, since a failed publication has nothing settled to report.
    for (const std::string& id : published.Match.Deprecated)
        err << name << ": identifier " << id << " names no heading any more and is kept as deprecated\n";
}

int Skos(const std::string& name, const SkosCommand& command, std::ostream& out, std::ostream& err)
{
    if (command.Format != "turtle" && command.Format != "ntriples")
        return UsageError(err, "--format is turtle or ntriples, not \"" + command.Format + "\"");
    Publication publication = PublicationOf(name, command.Ids, command.Output, out);
    publication.BaseUri = command.Base;
    publication.Options.Syntax = command.Format == "ntriples" ? RdfSyntax::NTriples : RdfSyntax::Turtle;
    // Titles are taken apart here but not judged; a bad tag comes back as BadTitle. When none was
    // given the file's name without its directories serves below: in a name without "/" rfind
    // gives npos, and npos + 1 wraps to 0, so the whole name is used.
    for (const std::string& title : command.Titles)
        publication.Options.Titles.push_back(TitleOfArgument(title));
    // The file's name as people read it: it need not be UTF-8.
    if (publication.Options.Titles.empty())
        publication.Options.Titles.push_back(
            {DisplayFileName(FileNameOf(name.substr(name.rfind('/') + 1))).utf8_string(), ""});

    ThesaurusHeadings file;
    if (!Read(name, file, err))
        return Failed;

    // Publishing covers both the output and the registry. It gets the headings alone, so what it
    // reports names them by index and is turned into line numbers here, where the file is known.
    const Published published = PublishThesaurus(file.Headings, publication);
    // Told before the outcome is looked at, so the user sees these lines even when writing failed.
    // They do not change the exit status, unlike what Marc leaves out.
    for (const UnexportedLine& line : published.Unexported)
        err << name << ":" << file.HeadingLines[line.Heading] + 1 << ": See Also not exported: " << line.Text << "\n";
    if (const int failed = PublishingFailed(published, command.Output, "SKOS", err))
        return failed;
    ReportDeprecated(name, published, err);
    return Clean;
}


// Source has a default while Organization may stay empty, which is why Marc checks the one without
// condition and the other only when it was given.
struct MarcCommand
{
    std::string Format = "iso2709";
    std::string Organization;
    std::string Source = "local";
    std::string Ids;
    std::string Output;
};

int Marc(const std::string& name, const MarcCommand& command, std::ostream& out, std::ostream& err)
{
    if (command.Format != "iso2709" && command.Format != "marcxml")
        return UsageError(err, "--format is iso2709 or marcxml, not \"" + command.Format + "\"");
    // The codes are checked before any file is read, so a mistyped one costs no work and leaves
    // the registry alone.
    if (!command.Organization.empty() && !IsMarcCode(command.Organization))
        return UsageError(err, "--org: \"" + command.Organization +
                                   "\" is no code: 1 to 32 letters, digits and - . _ : /");
    if (!IsMarcCode(command.Source))
        return UsageError(err, "--source: \"" + command.Source + "\" is no code: 1 to 32 letters, digits and - . _ : /");
    MarcOptions options;
    options.Syntax = command.Format == "marcxml" ? MarcSyntax::MarcXml : MarcSyntax::Iso2709;
    options.Organization = command.Organization;
    options.Source = command.Source;
    // Taken once, before the export, so that all records of one run share the same time.
    options.Time = ExportTime();
    std::vector<MarcLeftOut> leftOut;
    Publication publication = PublicationOf(name, command.Ids, command.Output, out);
    // Replaces the writing step of the publication; identifiers, registry and output are handled
    // as for SKOS, and so a heading keeps one identifier in both formats. The lambda holds options
    // and leftOut by reference: both have to live until PublishThesaurus returns, and leftOut is
    // filled during that call.
    publication.Write = [&](const HeadingList& headings, const std::vector<std::string>& ids,
                            const ConceptRegistry& registry, const PieceWriter& write) {
        return WriteMarcRecords(headings, ids, registry, options, write, leftOut);
    };

    ThesaurusHeadings file;
    if (!Read(name, file, err))
        return Failed;
    const Published published = PublishThesaurus(file.Headings, publication);
    // Listed even if the publication failed. When it went well, one such line is enough for exit
    // status 1, because the output then lacks something the thesaurus has.
    for (const MarcLeftOut& left : leftOut)
        err << name << ":" << file.HeadingLines[left.Heading] + 1 << ": not exported: " << left.What << "\n";
    if (const int failed = PublishingFailed(published, command.Output, "MARC 21", err))
        return failed;
    ReportDeprecated(name, published, err);
    return leftOut.empty() ? Clean : Found;
}

// All start empty, which means not given; the defaults for the languages are those of
// ImportOptions.
struct ImportCommand
{
    std::string Output, Ids, Scheme, Czech, English;
};

int Import(const std::string& name, const ImportCommand& command, std::ostream& out, std::ostream& err)
{
    const std::string& output = command.Output;
    const std::string& ids = command.Ids;
    const wxString fileName = FileNameOf(name);
    // The loop keeps pointers so that comparing the address tells which option to name in the
    // message. SameFile is asked instead of comparing the texts, as one file can be written in
    // several ways.
    for (const std::string* written : {&output, &ids})
        if (!written->empty() && SameFile(FileNameOf(*written), fileName))
            return UsageError(err, (written == &output ? "-o " : "--ids ") + *written + " would replace " + name);
    if (!output.empty() && !ids.empty() && SameFile(FileNameOf(output), FileNameOf(ids)))
        return UsageError(err, "-o and --ids name the same file");
    // A registry holds identifiers published before: an import makes a new
    // one, never replaces one.
    if (!ids.empty() && wxFileName::Exists(FileNameOf(ids)))
    {
        err << "kzvtool: " << ids << ": exists; an import writes a new identifier registry and replaces none\n";
        return Failed;
    }
    ImportOptions options;
    // Identifiers are kept only when there will be a registry to hold them.
    options.KeepIds = !ids.empty();
    options.Scheme = command.Scheme;
    if (!command.Czech.empty())
        options.CzechLanguage = command.Czech;
    if (!command.English.empty())
        options.EnglishLanguage = command.English;
    ImportedThesaurus thesaurus;
    std::string problem;
    // SKOS streams from the file; MARC 21 records are read whole.
    switch (ImportThesaurusFile(fileName, options, thesaurus, problem))
    {
    case ImportFileOutcome::Imported:
        break;
    case ImportFileOutcome::Unreadable:
        err << "kzvtool: " << name << ": cannot be read: " << problem << "\n";
        return Failed;
    // The hint about --scheme hangs on how the importer's message begins. Rewording that message
    // there would silently drop the hint here.
    case ImportFileOutcome::Refused:
        err << "kzvtool: " << name << ": cannot be imported: " << problem
            << (problem.starts_with("several concept schemes") ? "; choose one with --scheme" : "") << "\n";
        return Failed;
    }
    // Shared by the thesaurus and the registry, the two files that may be written below.
    wxString reason;

    if (output.empty())
    {
        // Written in pieces, so that the text of a large thesaurus need not be held whole. A false
        // from the lambda tells the writer that the stream has failed.
        const bool written = WriteThesaurusPieces(thesaurus.Headings, FileTextFormat(), [&](std::string_view piece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            return bool(out);
        });
        // The reason is told once the output is closed; the registry is
        // not written for a thesaurus that did not go out.
        if (!written || !out.flush())
            return Failed;
    }
    else if (!WriteFileSafely(
                 FileNameOf(output),
                 [&](const PieceWriter& write) { return WriteThesaurusPieces(thesaurus.Headings, FileTextFormat(), write); },
                 reason))
    {
        err << "kzvtool: " << output << ": cannot be written: " << reason.utf8_string() << "\n";
        return Failed;
    }
    // The registry comes second, so a thesaurus that could not be written leaves none behind. If
    // the registry itself fails, the thesaurus is already in place and the status is 2.
    if (!ids.empty() && !WriteFileSafely(FileNameOf(ids), ImportedRegistryText(thesaurus), reason))
    {
        err << "kzvtool: " << ids << ": cannot be written: " << reason.utf8_string() << "\n";
        return Failed;
    }

    // Losses are listed one by one and then summed up by kind, so the totals stand at the end
    // where a long list does not hide them. The map gives the totals in the order of the kinds,
    // whatever order the losses came in.
    std::map<ImportLossKind, size_t> counts;
    for (const ImportLoss& loss : thesaurus.Losses)
    {
        err << name << ": not imported: " << ImportLossText(loss) << "\n";
        ++counts[loss.Kind];
    }
    for (const auto& [kind, count] : counts)
        err << name << ": not imported: " << ImportLossCountText(kind, count) << "\n";
    return thesaurus.Losses.empty() ? Clean : Found;
}

// What a command's options are: those given once at most with the string
// each goes into, those that may be repeated, and where the arguments that
// are no option go (the files of a command that takes them among its
// options; none elsewhere).
struct OptionTable
{
    // The table owns nothing: its pointers lead to strings and vectors of the caller, which have
    // to outlive the call of ReadOptions. Repeated and Files have defaults so that a command
    // without them can leave them out of its braces.
    std::map<std::string, std::string*> Once;
    std::map<std::string, std::vector<std::string>*> Repeated = {};
    std::vector<std::string>* Files = nullptr;
};

// The options of a command from args[first] on, read by the table; empty
// when they are right, else what is wrong.
std::string ReadOptions(const std::vector<std::string>& args, size_t first, const OptionTable& table)
{
    // Holds the options seen so far. The target string cannot tell a repetition, because it may
    // start with a default and a value may be empty.
    std::set<std::string> given;
    for (size_t i = first; i < args.size(); ++i)
    {
        const std::string& option = args[i];
        const auto once = table.Once.find(option);
        const auto repeated = table.Repeated.find(option);
        // An argument that is in neither map is a file, if the command takes files here and it
        // does not look like an option. Where Files is null even a plain word is refused, so
        // "export a.kzv b.kzv" gives "unknown option b.kzv".
        if (once == table.Once.end() && repeated == table.Repeated.end())
        {
            // "-" alone is a file name, as elsewhere; "--frobnicate" is no file.
            if (!table.Files || (option.size() > 1 && option[0] == '-'))
                return "unknown option " + option;
            table.Files->push_back(option);
            continue;
        }
        // The argument after an option is its value whatever it looks like: in "--from --depth"
        // the label is "--depth". Only the end of the arguments counts as a missing value.
        if (i + 1 == args.size())
            return option + " needs a value";
        // Both branches step i over the value, so that the loop goes on with the next option. For
        // "export f --depth 2" it starts at 2, takes args[3] and ends at 4.
        if (once != table.Once.end())
        {
            if (!given.insert(option).second)
                return option + " given twice";
            *once->second = args[++i];
        }
        else
            repeated->second->push_back(args[++i]);
    }
    // An empty text means success, so callers test for a text that is not empty. After an error
    // the values read before it are already stored, and the caller must leave without using them.
    return {};
}

} // namespace

// The arguments come without the program's name: args[0] is the command. The value returned is the
// exit status, and the streams are passed in, so the tool can be run without a process of its own.
int RunKzvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return UsageError(err, "a command is missing");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h")
    {
        out << UsageText << '\n' << HelpText;
        return Clean;
    }
    if (command == "--version")
    {
        // The version is joined to the text by the compiler, so KZV_VERSION has to be a string
        // literal.
        out << "kzvtool " KZV_VERSION "\n";
        return Clean;
    }
    if (command == "check")
    {
        // The count includes the command itself, here and in the tests below: 2 means one file.
        if (args.size() != 2)
            return UsageError(err, "check takes one file");
        return Check(args[1], out, err);
    }
    if (command == "compare")
    {
        if (args.size() != 3)
            return UsageError(err, "compare takes two files");
        return Compare(args[1], args[2], out, err);
    }
    if (command == "export")
    {
        if (args.size() < 2)
            return UsageError(err, "export needs a file");
        ExportOptions options;
        // The file is args[1] and options start at 2. The names in the table point into options,
        // which is declared first so that it is there when Export uses it.
        if (const std::string wrong = ReadOptions(
                args, 2, {{{"--from", &options.From}, {"--depth", &options.Depth}, {"--fields", &options.Fields}}});
            !wrong.empty())
            return UsageError(err, wrong);
        return Export(args[1], options, out, err);
    }
    if (command == "skos")
    {
        if (args.size() < 2)
            return UsageError(err, "skos needs a file");
        SkosCommand options;
        // --title stands in the second map because a title may be given in several languages; the
        // others are refused when repeated.
        if (const std::string wrong = ReadOptions(args, 2,
                                                  {{{"--base", &options.Base},
                                                    {"--ids", &options.Ids},
                                                    {"--format", &options.Format},
                                                    {"-o", &options.Output}},
                                                   {{"--title", &options.Titles}}});
            !wrong.empty())
            return UsageError(err, wrong);
        return Skos(args[1], options, out, err);
    }
    if (command == "marc")
    {
        if (args.size() < 2)
            return UsageError(err, "marc needs a file");
        MarcCommand options;
        // No base URI is asked for, as a MARC record carries the identifier and not a concept's
        // URI.
        if (const std::string wrong = ReadOptions(args, 2,
                                                  {{{"--format", &options.Format},
                                                    {"--org", &options.Organization},
                                                    {"--source", &options.Source},
                                                    {"--ids", &options.Ids},
                                                    {"-o", &options.Output}}});
            !wrong.empty())
            return UsageError(err, wrong);
        return Marc(args[1], options, out, err);
    }
    if (command == "import")
    {
        if (args.size() < 2)
            return UsageError(err, "import needs a file");
        ImportCommand options;
        if (const std::string wrong = ReadOptions(args, 2,
                                                  {{{"-o", &options.Output},
                                                    {"--ids", &options.Ids},
                                                    {"--scheme", &options.Scheme},
                                                    {"--cs", &options.Czech},
                                                    {"--en", &options.English}}});
            !wrong.empty())
            return UsageError(err, wrong);
        // Only tags that were given are checked; an empty one leaves the importer's default. The
        // test comes before Import, so a bad tag is refused before the file is opened, even for
        // MARC 21 where the tags are not used.
        for (const std::string* tag : {&options.Czech, &options.English})
            if (!tag->empty() && !IsLanguageTag(*tag))
                return UsageError(err, "not a language tag: " + *tag);
        return Import(args[1], options, out, err);
    }
    if (command == "merge")
    {
        std::vector<std::string> files;
        std::string output, shownName;
        // Reading starts at 1 and files are collected, so options may stand before, between or
        // after them: "merge -o OUT A B C" and "merge A B C -o OUT" are the same. The number of
        // files can be checked only afterwards.
        if (const std::string wrong =
                ReadOptions(args, 1, {{{"-o", &output}, {"--name", &shownName}}, {}, &files});
            !wrong.empty())
            return UsageError(err, wrong);
        if (files.size() != 3)
            return UsageError(err, "merge takes three files: BASE MINE THEIRS");
        return Merge(files[0], files[1], files[2], output, shownName, out, err);
    }
    if (command == "merge-ids")
    {
        std::vector<std::string> files;
        std::string output;
        // The order of the files decides their roles, with BASE first, as for merge. There is no
        // --name here, so messages name the output file or <stdout>.
        if (const std::string wrong = ReadOptions(args, 1, {{{"-o", &output}}, {}, &files}); !wrong.empty())
            return UsageError(err, wrong);
        if (files.size() != 3)
            return UsageError(err, "merge-ids takes three registries: BASE MINE THEIRS");
        return MergeIds(files[0], files[1], files[2], output, out, err);
    }
    if (command == "git-diff")
    {
        // With the command counted in, 2 is a path alone, 8 the usual seven arguments and 10 those
        // of a rename. GitDiff relies on this check for its indexes.
        if (args.size() != 2 && args.size() != 8 && args.size() != 10)
            return UsageError(err, "git-diff takes the 7 arguments git gives an external diff");
        return GitDiff(args, out, err);
    }
    return UsageError(err, "unknown command " + command);
}
