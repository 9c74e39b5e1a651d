// Times the real editor on generated thesauri of several sizes and prints a
// table, then a table of files that are no thesaurus. Usage: kzv_bench
// [load|subtree|skos|tool|list] [HEADINGS...]  (default 10000 100000 500000;
// "load", "subtree", "skos", "tool" and "list" measure fewer rows, see
// LoadRowsOnly, SkosRowsOnly, ToolRowsOnly, ListRowsOnly),
// or kzv_bench mistaken for the second table alone; needs a display
// (xvfb-run -a).
#include "ThesaurusGenerator.h"

#include "app/MainFrame.h"
#include "core/DeadLinkCheck.h"
#include "core/DuplicateCheck.h"
#include "core/ExportLines.h"
#include "core/FileBytes.h"
#include "core/HeadingWriter.h"
#include "core/HeadingList.h"
#include "core/RecordArena.h"
#include "core/RecoveryJournal.h"
#include "core/ReferenceList.h"
#include "core/ThesaurusFormat.h"
#include "export/ExportDialog.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/FileDialogs.h"
#include "model/Ids.h"
#include "model/LabelLookup.h"
#include "model/ResultList.h"
#include "model/ResultLists.h"
#include "model/ThesaurusFile.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"
#include "model/TreeSync.h"
#include "model/UndoRedo.h"
#include "panels/SeeAlsoTextCtrl.h"
#include "search/ResultsFrame.h"
#include "trees/CzTreeClass.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/init.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Keeps message boxes away; status texts still reach the status bar.
class QuietLog : public wxLog
{
public:
    // While set, errors are only counted: they are what a message box would show.
    size_t* ErrorCount = nullptr;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Status && MainFrame)
            MainFrame->SetStatusText(msg);
        else if (level <= wxLOG_Error && ErrorCount)
            ++*ErrorCount;
        else if (level <= wxLOG_Warning)
            std::fprintf(stderr, "log: %s\n", static_cast<const char*>(msg.utf8_str()));
    }
};

QuietLog* Log = nullptr;

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ProcessorSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// The best of several runs: the least disturbed by the rest of the machine.
double Best(int runs, const std::function<void()>& setup, const std::function<void()>& work)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i)
    {
        setup();
        best = std::min(best, Seconds(work));
    }
    return best;
}

// A memory figure of /proc/self/status ("VmHWM:", "VmRSS:"), in bytes.
size_t StatusMemory(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::strtoull(line.c_str() + key.size(), nullptr, 10) * 1024;
    return 0;
}

// Peak resident memory since the last ResetPeakMemory.
size_t PeakMemory()
{
    return StatusMemory("VmHWM:");
}

size_t ResidentMemory()
{
    return StatusMemory("VmRSS:");
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The heap in use, with the record arena's chunks, which it maps itself.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + RecordArena::BytesHeld();
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
    {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Row
{
    std::string Name;
    std::map<size_t, std::string> Values;
};

std::vector<Row> Rows;

void Report(const std::string& name, size_t size, const std::string& value)
{
    for (Row& row : Rows)
        if (row.Name == name)
        {
            row.Values[size] = value;
            return;
        }
    Rows.push_back({name, {{size, value}}});
}

std::string Ms(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
    return text;
}

std::string Fixed(double value, const char* unit)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", value, unit);
    return text;
}

// Subtree sizes of all headings, to pick one of about the wanted size.
wxTreeItemId SubtreeOfAbout(size_t wanted, size_t& actual)
{
    wxTreeItemId best;
    size_t bestSize = 0;
    std::vector<wxTreeItemId> pending = ChildrenOf(*CzTree, CzTree->GetRootItem());
    while (!pending.empty())
    {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        const size_t size = CzTree->GetChildrenCount(item, true) + 1;
        const auto distance = [wanted](size_t s) { return s > wanted ? s - wanted : wanted - s; };
        if (!best.IsOk() || distance(size) < distance(bestSize))
        {
            best = item;
            bestSize = size;
        }
        if (size > wanted)
        {
            const auto children = ChildrenOf(*CzTree, item);
            pending.insert(pending.end(), children.begin(), children.end());
        }
    }
    actual = bestSize;
    return best;
}

std::vector<wxTreeItemId> AllHeadings()
{
    std::vector<wxTreeItemId> all;
    std::vector<wxTreeItemId> pending{CzTree->GetRootItem()};
    while (!pending.empty())
    {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        for (const wxTreeItemId& child : ChildrenOf(*CzTree, item))
        {
            all.push_back(child);
            pending.push_back(child);
        }
    }
    return all;
}

// The headings spread over the whole thesaurus that the rows work on, the
// same ones in every run.
// The rows a tree shows: its items below expanded ones, the root included.
size_t ShownRows(const wxTreeCtrl& tree)
{
    size_t rows = 1;
    std::vector<wxTreeItemId> open{tree.GetRootItem()};
    while (!open.empty())
    {
        const wxTreeItemId item = open.back();
        open.pop_back();
        if (!tree.IsExpanded(item))
            continue;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetNextChild(item, cookie))
        {
            ++rows;
            open.push_back(child);
        }
    }
    return rows;
}

wxTreeItemId Pick(const std::vector<wxTreeItemId>& all, size_t i)
{
    return all[(i * 7919) % all.size()];
}

void FillHistory(size_t entries)
{
    const std::vector<wxTreeItemId> all = AllHeadings();
    ListEntries history;
    history.Reserve(entries);
    for (size_t i = 0; i < entries; ++i)
    {
        const wxTreeItemId item = all[i * all.size() / entries];
        history.Add(CzTree->Record(item)->CzLabel.View(), item.GetID());
    }
    HistoryListBox->SetEntries(std::move(history));
}

void RunTreeCommand(int id, const wxTreeItemId& item)
{
    CzTree->ContextItem = item;
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(CzTree);
    CzTree->ProcessWindowEvent(event);
}

// Answers the export dialog with every field ticked.
class ExportEveryField : public wxExpectModalBase<ExportDialog, ExportEveryField>
{
protected:
    int OnInvoked(ExportDialog* dialog) const override
    {
        dialog->InitDialog();
        for (const int id : {ID_ExportCzLabel, ID_ExportCzSee, ID_ExportCzAlso, ID_ExportEnLabel, ID_ExportEnSee,
                             ID_ExportEnAlso})
            wxDynamicCast(dialog->FindWindow(id), wxCheckBox)->SetValue(true);
        return dialog->Validate() && dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }
};

const char* const BenchBaseUri = "http://example.org/thesaurus/";

// Answers Export SKOS' question for the base URI.
class AnswerBaseUri : public wxExpectModalBase<wxTextEntryDialog, AnswerBaseUri>
{
protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        dialog->SetValue(BenchBaseUri);
        return wxID_OK;
    }
};

struct CheckFigures
{
    double Found = 1e9;   // Find to filled list
    double Alone = 1e9;   // walk and core check only
    double Settled = 1e9; // the idle time after, while GTK measures the rows
    size_t Entries = 0;
};

// Best of three runs of a check in the search window and of its work alone.
CheckFigures MeasureCheck(const std::function<void()>& find, const std::function<size_t()>& checkAlone)
{
    CheckFigures figures;
    for (int i = 0; i < 3; ++i)
    {
        figures.Found = std::min(figures.Found, Seconds(find));
        figures.Settled = std::min(figures.Settled, Seconds(Settle));
        figures.Alone = std::min(figures.Alone, Seconds([&] { checkAlone(); }));
    }
    figures.Entries = FoundListBox->GetCount();
    return figures;
}

void ReportCheck(const std::string& name, size_t headings, const CheckFigures& figures)
{
    Report(name + ": Find to filled list", headings, Ms(figures.Found) + " (" + std::to_string(figures.Entries) + ")");
    Report(name + ": walk and check alone", headings, Ms(figures.Alone));
    Report(name + ": GTK measuring the rows after", headings, Ms(figures.Settled));
}

// What a run of kzvtool took.
struct ToolFigures
{
    double Seconds = 0;          // wall time, start to exit
    double ProcessorSeconds = 0; // user + system time of the process
    size_t PeakBytes = 0;        // peak resident memory
};

// The kzvtool timed: the one built with the benchmark, or the build that
// KZV_TOOL names.
std::string ToolPath()
{
    const char* const other = std::getenv("KZV_TOOL");
    return other ? other : KZV_TOOL_PATH;
}

// Runs kzvtool (or another build of it, tool) as a whole process, its output
// thrown away. GNU time measures the processor time and the memory: a child
// forked from this large process would inherit its peak.
ToolFigures RunTool(const std::vector<std::string>& args, const std::string& tool = ToolPath())
{
    const std::string figuresFile = std::filesystem::temp_directory_path() / "kzvtool-figures.txt";
    std::vector<std::string> command{"/usr/bin/time", "-f", "%U %S %M", "-o", figuresFile, tool};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Spawned without copying this process's page tables: after a fork
    // every page of the loaded thesaurus would fault on its next write,
    // which would show in whatever is measured next.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        std::fprintf(stderr, "warning: %s could not be started\n", argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(child, &status, 0);
    ToolFigures figures;
    figures.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The figures are the last line; a line about the exit status may come first.
    std::ifstream measured(figuresFile);
    for (std::string line; std::getline(measured, line);)
    {
        double user = 0, system = 0;
        size_t kilobytes = 0;
        if (std::sscanf(line.c_str(), "%lf %lf %zu", &user, &system, &kilobytes) == 3)
            figures = {figures.Seconds, user + system, kilobytes * 1024};
    }
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// "skos" as the first argument measures only kzvtool skos, each row run
// SkosRuns times; with KZV_TOOL_BEFORE naming another build of kzvtool
// (an earlier version, say),
// that one too, the runs of the two taken in turn so that the machine's
// load falls on both alike.
bool SkosRowsOnly = false;
constexpr int SkosRuns = 7;
// "tool" measures every row of kzvtool and nothing of the editor.
bool ToolRowsOnly = false;

// kzvtool as a script runs it: whole processes, from start to exit.
void MeasureTool(size_t headings, const std::filesystem::path& folder, const std::filesystem::path& utf8Path)
{
    const auto changedPath = folder / ("thesaurus-" + std::to_string(headings) + "-changed.txt");
    const std::string file = utf8Path.string();
    // About ten edits on each side, for merge.
    const std::string mine = (folder / ("thesaurus-" + std::to_string(headings) + "-mine.txt")).string();
    const std::string theirs = (folder / ("thesaurus-" + std::to_string(headings) + "-theirs.txt")).string();
    if (!SkosRowsOnly)
    {
        const std::string original = ReadAll(utf8Path);
        std::ofstream(mine, std::ios::binary) << ChangeHeadings(original, 3, std::max<size_t>(headings / 10, 1));
        std::ofstream(theirs, std::ios::binary) << ChangeHeadings(original, 4, std::max<size_t>(headings / 10, 1));
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(utf8Path));
    // Its memory bound: 1.5 times each file it reads plus that file's
    // records, as this process reads them.
    double recordBytes = 0;
    {
        const size_t arenaBefore = RecordArena::BytesHeld();
        ThesaurusHeadings read;
        ReadThesaurusHeadings(wxString::FromUTF8(file), read);
        recordBytes = static_cast<double>(RecordArena::BytesHeld() - arenaBefore +
                                          read.Records.size() * sizeof(HeadingRecord));
    }
    const double bound = 1.5 * fileBytes + recordBytes;
    if (!SkosRowsOnly)
        Report("kzvtool: bound per file read (1.5 x file + records)", headings, Fixed(bound / 1e6, " MB"));
    // skos holds more: the identifiers and the registry.
    const double skosBound = 2 * fileBytes + recordBytes;
    Report("kzvtool skos: bound (2 x file + records)", headings, Fixed(skosBound / 1e6, " MB"));
    const std::string registry = (folder / "bench.ids").string();
    const std::string skosOut = (folder / "bench.nt").string();
    std::filesystem::remove(registry);
    // The records imported are those exported: made once here, so that each
    // import's bound knows the file it reads.
    const std::string marcOut = (folder / "bench.mrc").string();
    const std::string marcXmlOut = (folder / "bench.xml").string();
    const std::string importOut = (folder / "bench-imported.txt").string();
    const std::string turtleOut = (folder / "bench-export.ttl").string();
    double marcBytes = 0, marcXmlBytes = 0, turtleBytes = 0;
    if (!SkosRowsOnly)
    {
        RunTool({"marc", file, "--ids", registry, "-o", marcOut});
        RunTool({"marc", file, "--ids", registry, "--format", "marcxml", "-o", marcXmlOut});
        marcBytes = static_cast<double>(std::filesystem::file_size(marcOut));
        marcXmlBytes = static_cast<double>(std::filesystem::file_size(marcXmlOut));
        Report("kzvtool marc: bound (2 x file + records)", headings, Fixed(skosBound / 1e6, " MB"));
        Report("kzvtool import: bound (2 x MARC file + records)", headings,
               Fixed((2 * marcBytes + recordBytes) / 1e6, " MB"));
        RunTool({"skos", file, "--base", BenchBaseUri, "--ids", registry, "-o", turtleOut});
        turtleBytes = static_cast<double>(std::filesystem::file_size(turtleOut));
        Report("kzvtool import: bound (2 x SKOS Turtle file + records)", headings,
               Fixed((2 * turtleBytes + recordBytes) / 1e6, " MB"));
    }
    const struct
    {
        std::string Name;
        std::vector<std::string> Args;
        double Bound;
        bool Skos;
    } runs[] = {
        {"kzvtool check", {"check", file}, bound, false},
        {"kzvtool compare, same file", {"compare", file, file}, 2 * bound, false},
        {"kzvtool compare, 1 % changed", {"compare", file, changedPath.string()}, 2 * bound, false},
        {"kzvtool export, everything", {"export", file, "--fields", "cz,cz-see,cz-also,en,en-see,en-also"}, bound,
         false},
        // The first run makes the registry; the best is a later one.
        {"kzvtool skos, Turtle", {"skos", file, "--base", BenchBaseUri, "--ids", registry}, skosBound, true},
        {"kzvtool skos, N-Triples sorted, -o FILE",
         {"skos", file, "--ids", registry, "--format", "ntriples", "-o", skosOut},
         skosBound,
         true},
        {"kzvtool merge, a few edits on each side", {"merge", file, mine, theirs}, 3 * bound, false},
        {"kzvtool marc, ISO 2709, -o FILE", {"marc", file, "--ids", registry, "-o", marcOut}, skosBound, false},
        {"kzvtool marc, MARCXML, -o FILE",
         {"marc", file, "--ids", registry, "--format", "marcxml", "-o", marcXmlOut},
         skosBound,
         false},
        {"kzvtool import, ISO 2709, -o FILE", {"import", marcOut, "-o", importOut}, 2 * marcBytes + recordBytes, false},
        {"kzvtool import, MARCXML, -o FILE",
         {"import", marcXmlOut, "-o", importOut},
         2 * marcXmlBytes + recordBytes,
         false},
        {"kzvtool import, SKOS Turtle, -o FILE",
         {"import", turtleOut, "-o", importOut},
         2 * turtleBytes + recordBytes,
         false},
    };
    const char* const before = std::getenv("KZV_TOOL_BEFORE");
    for (const auto& [name, args, runBound, skos] : runs)
    {
        if (SkosRowsOnly && !skos)
            continue;
        if (!SkosRowsOnly)
        {
            ToolFigures best{1e9, 0, 0};
            for (int i = 0; i < 3; ++i)
                if (const ToolFigures run = RunTool(args); run.Seconds < best.Seconds)
                    best = run;
            Report(name, headings,
                   Ms(best.Seconds) + " (peak " + Fixed(double(best.PeakBytes) / runBound, "x") + " the bound)");
            continue;
        }
        // The first run of each makes the registry its own: the old and the
        // new may write it differently, and each is timed on its own.
        const std::string beforeRegistry = registry + ".before";
        std::vector<std::string> beforeArgs = args;
        for (std::string& arg : beforeArgs)
            if (arg == registry)
                arg = beforeRegistry;
        if (name == "kzvtool skos, Turtle")
        {
            RunTool(args);
            if (before)
                RunTool(beforeArgs, before);
        }
        std::vector<double> wall, processor, beforeWall, beforeProcessor;
        ToolFigures best{1e9, 0, 0};
        for (int i = 0; i < SkosRuns; ++i)
        {
            const ToolFigures run = RunTool(args);
            wall.push_back(run.Seconds);
            processor.push_back(run.ProcessorSeconds);
            if (run.Seconds < best.Seconds)
                best = run;
            if (before)
            {
                const ToolFigures old = RunTool(beforeArgs, before);
                beforeWall.push_back(old.Seconds);
                beforeProcessor.push_back(old.ProcessorSeconds);
            }
        }
        Report(name, headings,
               Ms(best.Seconds) + " (peak " + Fixed(double(best.PeakBytes) / runBound, "x") + " the bound)");
        Report(name + ": median of " + std::to_string(SkosRuns) + ", wall / user+sys", headings,
               Ms(Median(wall)) + " / " + Ms(Median(processor)));
        if (before)
            Report(name + ": KZV_TOOL_BEFORE, median, wall / user+sys", headings,
                   Ms(Median(beforeWall)) + " / " + Ms(Median(beforeProcessor)));
    }
    std::filesystem::remove(registry);
    std::filesystem::remove(registry + ".before");
    std::filesystem::remove(skosOut);
    std::filesystem::remove(turtleOut);
}

// Exit, timed until the window is gone.
double CloseMainWindow()
{
    CurrentDocument->SetModified(false);
    return Seconds([] {
        MainFrame->Close(false);
        while (MainFrame)
            Settle();
    });
}

// Stops the benchmark: a row would not measure what it names.
[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "kzv_bench: %s\n", what.c_str());
    std::exit(1);
}

void RunMenuCommand(int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    MainFrame->ProcessWindowEvent(command);
}

// The whole document as its file would hold it, by a hash of that text, and
// the items of both trees. Not the text itself: at 500,000 headings it would
// be 50 MB more in memory while the commands are timed.
struct DocumentState
{
    size_t TextHash = 0;
    size_t TextBytes = 0;
    size_t CzItems = 0;
    size_t EnItems = 0;

    bool operator==(const DocumentState&) const = default;
};

DocumentState StateNow()
{
    std::string text;
    WriteThesaurusText(CollectHeadings(*CzTree, CzTree->GetRootItem()).List, CurrentDocument->FileFormat, text);
    return {std::hash<std::string>()(text), text.size(), CzTree->GetCount(), EnTree->GetCount()};
}

struct ReplayFigures
{
    double Undo = 0;
    double Redo = 0;
};

// Undo and redo, through the menu commands, of the one step that the command
// just done recorded; the document must come back to what it was before the
// command and then to what the command made of it, or the rows would time
// commands that did nothing.
ReplayFigures UndoAndRedo(const DocumentState& before, const std::string& command)
{
    const UndoHistory& history = CurrentDocument->History;
    if (history.Count() != 1 || !history.CanUndo())
        Fail("the " + command + " recorded no undo step");
    ReplayFigures figures;
    {
        const DocumentState after = StateNow();
        if (after == before)
            Fail("the " + command + " changed nothing");
        // The user's pause between the command and the undo.
        Settle();
        figures.Undo = Seconds([] { RunMenuCommand(ID_Undo); });
        Settle();
        if (!(StateNow() == before))
            Fail("undo of the " + command + " did not bring the document back");
        figures.Redo = Seconds([] { RunMenuCommand(ID_Redo); });
        Settle();
        if (!(StateNow() == after))
            Fail("redo of the " + command + " did not do it again");
    }
    if (history.CanRedo() || !history.CanUndo())
        Fail("the history is not back at the " + command + " after its redo");
    return figures;
}

// Where the record arena stores its next text: a text stored and released at
// once takes no room, and its handle gives its chunk's index above its offset
// in the chunk (2 MB chunks, a 32-byte header).
struct ArenaEnd
{
    const char* Chunk = nullptr;
    size_t Offset = 0;
};

constexpr size_t ArenaChunkBytes = size_t{1} << 21;

ArenaEnd ArenaEndNow()
{
    const RecordArena::TextHandle probe = RecordArena::StoreText("x");
    ArenaEnd end;
    end.Offset = probe & (ArenaChunkBytes - 1);
    end.Chunk = RecordArena::TextOf(probe).data() - 1 - end.Offset;
    RecordArena::ReleaseText(probe);
    return end;
}

// The bytes stored between the two ends, with the room left unused at the
// end of a chunk that was full. Less than a chunk is told apart from more
// only when the ends are in the same chunk or in two: the texts of a
// 10,000-heading subtree take under 1 MB.
std::optional<size_t> ArenaBytesStored(const ArenaEnd& from, const ArenaEnd& to)
{
    if (from.Chunk == to.Chunk)
        return to.Offset - from.Offset;
    constexpr size_t header = 32;
    const size_t next = ArenaChunkBytes - from.Offset + to.Offset - header;
    return next < ArenaChunkBytes ? std::optional<size_t>(next) : std::nullopt;
}

// What the history holds once the deleted subtree is kept in it: the
// program's own count, and what emptying the history gives back.
struct HistoryMemory
{
    size_t Held = 0;
    double MallocFreed = 0;
    double ResidentFreed = 0;
};

size_t MallocInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

HistoryMemory EmptyHistory()
{
    HistoryMemory memory;
    memory.Held = CurrentDocument->History.HeldBytes();
    malloc_trim(0);
    const size_t heap = MallocInUse();
    const size_t resident = ResidentMemory();
    CurrentDocument->History.Clear();
    CurrentDocument->HistoryChanged();
    malloc_trim(0);
    memory.MallocFreed = double(heap) - double(MallocInUse());
    memory.ResidentFreed = double(resident) - double(ResidentMemory());
    return memory;
}

// The commands on a large subtree, each through the function the user's
// command runs, and their undo and redo.
// The label index is built by the first lookup by label after a load, and
// kept by every edit after: the edit rows measure that state, the first
// lookup has a row of its own.
void BuildLabelIndex()
{
    CzTree->Labels.Find("any label", true);
}

void MeasureSubtreeCommands(size_t headings, const wxString& utf8File)
{
    const size_t wanted = LargeSubtreeSize(headings);
    size_t deletedSize = 0;
    double deleteSeconds = 0;
    ReplayFigures deleteReplay;
    HistoryMemory deleteMemory;
    std::optional<size_t> deleteTexts;
    for (const bool fast : {false, true})
    {
        LoadThesaurus(utf8File);
        BuildLabelIndex();
        size_t size = 0;
        const wxTreeItemId subtree = SubtreeOfAbout(wanted, size);
        FillHistory(10000);
        CzTree->FastDelete = fast;
        std::optional<DocumentState> before;
        if (!fast)
            before = StateNow();
        const ArenaEnd arenaBefore = ArenaEndNow();
        const double seconds = Seconds([&] {
            wxTEST_DIALOG(RunTreeCommand(ID_DeleteItem, subtree), wxExpectModal<wxMessageDialog>(wxYES));
        });
        // The texts the step keeps are the only ones the delete stores.
        const std::optional<size_t> textsKept = ArenaBytesStored(arenaBefore, ArenaEndNow());
        Report(std::string("delete subtree, Fast Delete ") + (fast ? "on" : "off"), headings,
               Ms(seconds) + " (" + std::to_string(size) + ")");
        if (before)
        {
            // Undo and redo after the delete as the program runs it by default.
            deleteReplay = UndoAndRedo(*before, "subtree delete");
            before.reset();
            deleteSeconds = seconds;
            deletedSize = size;
            deleteMemory = EmptyHistory();
            deleteTexts = textsKept;
        }
        CzTree->FastDelete = false;
    }

    ReplayFigures moveReplay;
    size_t moveHeld = 0;
    std::string moved;
    {
        LoadThesaurus(utf8File);
        BuildLabelIndex();
        size_t size = 0;
        const wxTreeItemId subtree = SubtreeOfAbout(wanted, size);
        wxTreeItemId target;
        for (const wxTreeItemId& top : ChildrenOf(*CzTree, CzTree->GetRootItem()))
        {
            bool holds = false;
            for (wxTreeItemId up = subtree; up.IsOk(); up = CzTree->GetItemParent(up))
                holds = holds || up == top;
            if (!holds)
            {
                target = top;
                break;
            }
        }
        const DocumentState before = StateNow();
        // As a press on the heading's label starts a drag.
        static_cast<CzTreeClass*>(CzTree)->PressedItem = subtree;
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, CzTree, subtree);
        CzTree->ProcessWindowEvent(begin);
        wxTreeEvent end(wxEVT_TREE_END_DRAG, CzTree, target);
        const wxString label = CzTree->GetItemText(subtree);
        moved = " (" + std::to_string(size) + ")";
        Report("move subtree", headings, Ms(Seconds([&] { CzTree->ProcessWindowEvent(end); })) + moved);
        // The heading goes after the target, as its next sibling.
        const wxTreeItemId after = CzTree->GetNextSibling(target);
        if (!after.IsOk() || CzTree->GetItemText(after) != label)
            std::fprintf(stderr, "warning: the subtree was not moved\n");
        moveReplay = UndoAndRedo(before, "subtree move");
        moveHeld = CurrentDocument->History.HeldBytes();
    }

    const std::string deleted = " (" + std::to_string(deletedSize) + ")";
    Report("undo of the subtree delete", headings, Ms(deleteReplay.Undo) + deleted);
    Report("  / the delete", headings, Fixed(deleteReplay.Undo / deleteSeconds, "x"));
    Report("redo of the subtree delete", headings, Ms(deleteReplay.Redo) + deleted);
    Report("undo of the subtree move", headings, Ms(moveReplay.Undo) + moved);
    Report("redo of the subtree move", headings, Ms(moveReplay.Redo) + moved);
    Report("memory held by the undo history after the delete, undo, redo", headings,
           Fixed(double(deleteMemory.Held) / 1e6, " MB") + " (" +
               Fixed(double(deleteMemory.Held) / double(deletedSize), " B") + " per deleted heading)");
    if (!deleteTexts)
        std::fprintf(stderr, "warning: the texts the delete kept filled more than one arena chunk\n");
    const double measured = deleteMemory.MallocFreed + double(deleteTexts.value_or(0));
    Report("  measured: heap freed when it is emptied + arena texts the delete stored", headings,
           Fixed(measured / 1e6, " MB") + " (" + Fixed(measured / double(deletedSize), " B") + " per deleted heading)");
    Report("  resident memory given back when it is emptied", headings, Fixed(deleteMemory.ResidentFreed / 1e6, " MB"));
    Report("memory held by the undo history after the move, undo, redo", headings, std::to_string(moveHeld) + " B");
}

// What keeping the unsaved edits for recovery adds to an edit: the same
// edits with the journal off and on, and the journal's size after many.
void MeasureRecoveryCost(size_t headings, const wxString& utf8File)
{
    struct Figures
    {
        double FirstEdit = 0;
        double Typing = 0;
        double Rename = 0;
        double Delete = 0;
    };
    constexpr size_t typings = 1000;
    constexpr size_t renames = 5;
    uintmax_t journalBytes = 0;
    auto journalSize = [] {
        uintmax_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(RecoveryFolder()))
            if (entry.path().extension() == ".journal")
                bytes += entry.file_size();
        return bytes;
    };
    auto measure = [&](bool recovery) {
        RecoveryKeeper::Enabled = recovery;
        Figures figures;
        LoadThesaurus(utf8File);
        Settle();
        const std::vector<wxTreeItemId> all = AllHeadings();
        auto pick = [&](size_t i) { return Pick(all, i); };
        // Typing in a panel: each on another heading, so each is a step.
        auto type = [&](size_t i) {
            SynchronizeTrees(pick(i));
            // A panel takes typing only while it has the focus.
            MainFrame->CzSeePanel->SetFocus();
            const wxString text = wxString::Format("typed line %zu", i);
            return Seconds([&] { MainFrame->CzSeePanel->SetValue(text); });
        };
        figures.FirstEdit = type(0);
        for (size_t i = 1; i <= typings; ++i)
            figures.Typing += type(i);
        figures.Typing /= typings;
        if (recovery)
            journalBytes = journalSize();
        BuildLabelIndex();
        for (size_t i = 0; i < renames; ++i)
        {
            wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, CzTree, pick(typings + 1 + i));
            event.SetLabel(wxString::Format("renamed heading %zu", i));
            figures.Rename += Seconds([&] { CzTree->ProcessWindowEvent(event); });
        }
        figures.Rename /= renames;
        size_t size = 0;
        const wxTreeItemId subtree = SubtreeOfAbout(LargeSubtreeSize(headings), size);
        figures.Delete = Seconds([&] {
            wxTEST_DIALOG(RunTreeCommand(ID_DeleteItem, subtree), wxExpectModal<wxMessageDialog>(wxYES));
        });
        if (recovery && journalSize() <= journalBytes)
        {
            std::fprintf(stderr, "the recovery journal did not grow with the edits\n");
            std::exit(1);
        }
        // Saved or not, the next load drops the journal.
        return figures;
    };
    const Figures off = measure(false);
    const Figures on = measure(true);
    RecoveryKeeper::Enabled = true;
    auto row = [&](const std::string& name, double offSeconds, double onSeconds, const std::string& note = {}) {
        Report(name + ", recovery off / on", headings, Ms(offSeconds) + " / " + Ms(onSeconds) + note);
    };
    row("first edit after a load (typing in a panel)", off.FirstEdit, on.FirstEdit);
    row("typing in a panel", off.Typing, on.Typing);
    row("label edit", off.Rename, on.Rename);
    row("delete subtree", off.Delete, on.Delete, " (" + std::to_string(LargeSubtreeSize(headings)) + ")");
    Report("recovery data after 1,000 edits", headings,
           Fixed(double(journalBytes) / 1e3, " kB") + " (" + std::to_string(journalBytes / typings) + " B an edit)");
}

// "load" as the first argument measures only reading, loading, New, saving
// and closing; "subtree" those and the commands on a large subtree with
// their undo and redo.
bool LoadRowsOnly = false;
bool SubtreeRowsOnly = false;
// Only the row of the result list of a million entries.
bool ListRowsOnly = false;

// Export MARC 21 and Import as the File menu runs them, on the loaded
// thesaurus: the export under a registry made by its first run, the import
// of what it wrote into a new document; then the file is loaded again.
void MeasureMarcCommands(size_t headings, const std::filesystem::path& folder, const wxString& utf8File)
{
    const auto registryPath = std::filesystem::path(utf8File.utf8_string() + ".ids");
    std::filesystem::remove(registryPath);
    const auto marcPath = folder / "thesaurus.mrc";
    SetFileDialogAnswer([&](const wxString&, long, const wxString&) { return wxString::FromUTF8(marcPath.string()); });
    const double exportSeconds = Best(3, [] {}, [&] {
        RunMenuCommand(ID_ExportMarc);
    });
    Report("Export MARC 21 (ISO 2709), registry made before", headings, Ms(exportSeconds));
    Report("  records written", headings,
           Fixed(static_cast<double>(std::filesystem::file_size(marcPath)) / 1e6, " MB"));
    const double importSeconds = Best(
        3,
        [&] {
            LoadThesaurus(utf8File);
            Settle();
        },
        [&] {
            RunMenuCommand(ID_Import);
            Settle();
        });
    SetFileDialogAnswer(nullptr);
    Report("Import of those records into a new document", headings, Ms(importSeconds));
    LoadThesaurus(utf8File);
    Settle();
    std::filesystem::remove(registryPath);
    std::filesystem::remove(marcPath);
}

// A result list of about a million entries (at 500,000 headings), from the
// command until the list has drawn its first rows and a real key Down has
// moved its selection, in the shown search window. The entries: Duplicates
// over all six fields.
void MeasureLongResultList(size_t headings, const wxString& utf8File)
{
    LoadThesaurus(utf8File);
    ResultsFrame->Show();
    ResultsFrame->Raise();
    ResultList* list = FoundListBox;
    // Counted for as long as the list lives, which may be longer than this.
    static size_t paints = 0;
    list->RowsWindow()->Bind(wxEVT_PAINT, [](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    // Without a window manager the keys go to the window under the pointer.
    wxUIActionSimulator simulator;
    const wxRect rows = list->RowsWindow()->GetScreenRect();
    simulator.MouseMove(rows.GetLeft() + rows.GetWidth() / 2, rows.GetTop() + rows.GetHeight() / 2);
    Settle();

    FieldSelection allFields;
    allFields.CzLabel = allFields.CzSee = allFields.CzAlso = true;
    allFields.EnLabel = allFields.EnSee = allFields.EnAlso = true;
    bool answered = true;
    const double seconds = Best(
        3,
        [&] {
            list->Clear();
            list->RowsWindow()->SetFocus();
            Settle();
        },
        [&] {
            ResultsFrame->OnFindDuplicates(allFields);
            const size_t paintsBefore = paints;
            list->SetSelection(0);
            simulator.Char(WXK_DOWN);
            const auto start = std::chrono::steady_clock::now();
            while (paints == paintsBefore || list->GetSelection() != 1)
            {
                if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20))
                {
                    answered = false;
                    break;
                }
                wxYield();
            }
        });
    Report("result list, 1,000,000 entries: Find to shown", headings,
           answered ? Ms(seconds) + " (" + std::to_string(list->GetCount()) + ")" : std::string("no answer to the key"));
    list->Clear();
    ResultsFrame->Show(false);
}

// Reading and parsing alone, without trees, in both encodings.
void MeasureReading(size_t headings, const std::filesystem::path& utf8Path, const std::filesystem::path& cpPath)
{
    for (const auto& [name, path] : {std::pair{"read+parse UTF-8", utf8Path}, std::pair{"read+parse cp1250", cpPath}})
    {
        const double size = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
        const double seconds = Best(3, [] {}, [&] {
            std::string bytes;
            ReadFileBytes(wxString::FromUTF8(path.string()), bytes);
            const DecodedText text = DecodeFileBytes(std::move(bytes));
            for (std::string_view line : SplitFileLines(text.Utf8))
                ParseRecord(SplitDepth(line).Rest);
        });
        Report(name, headings, Fixed(size / seconds, " MB/s"));
    }
}

// What the program's load and New are set against.
struct FloorFigures
{
    double Append = 0;
    double Delete = 0;
    size_t Bytes = 0;
};

// The floor: the same labels, at the same places, in two bare trees.
FloorFigures MeasureFloor(size_t headings, const wxString& utf8File)
{
    std::vector<std::pair<int, std::pair<wxString, wxString>>> placed;
    {
        std::string bytes;
        ReadFileBytes(utf8File, bytes);
        const DecodedText text = DecodeFileBytes(std::move(bytes));
        for (std::string_view line : SplitFileLines(text.Utf8))
        {
            const DepthSplit split = SplitDepth(line);
            auto record = ParseRecord(split.Rest);
            placed.push_back({split.Depth, {record.CzLabel, record.EnLabel}});
        }
    }
    FloorFigures floor;
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "floor", wxPoint(50, 50), wxSize(800, 600));
        const long style = wxTR_HAS_BUTTONS | wxTR_EDIT_LABELS | wxSUNKEN_BORDER;
        auto* cz = new wxTreeCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 500), style);
        auto* en = new wxTreeCtrl(frame, wxID_ANY, wxPoint(400, 0), wxSize(400, 500), style);
        frame->Show();
        Settle();
        // Both the floor and the load start from memory returned to the
        // system, as a freshly started program does.
        malloc_trim(0);
        const size_t before = HeapInUse();
        floor.Append = Seconds([&] {
            std::vector<wxTreeItemId> czPath{cz->AddRoot("/")};
            std::vector<wxTreeItemId> enPath{en->AddRoot("/")};
            cz->Freeze();
            en->Freeze();
            for (const auto& [depth, labels] : placed)
            {
                const size_t parent = std::min<size_t>(static_cast<size_t>(depth), czPath.size() - 1);
                czPath.resize(parent + 1);
                enPath.resize(parent + 1);
                czPath.push_back(cz->AppendItem(czPath[parent], labels.first));
                enPath.push_back(en->AppendItem(enPath[parent], labels.second));
            }
            cz->Thaw();
            en->Thaw();
            cz->Expand(cz->GetRootItem());
            en->Expand(en->GetRootItem());
            Settle();
        });
        floor.Bytes = HeapInUse() - before;
        floor.Delete = Seconds([&] {
            cz->DeleteAllItems();
            en->DeleteAllItems();
            Settle();
        });
        frame->Destroy();
        Settle();
    }
    placed.clear();
    placed.shrink_to_fit();
    Report("floor: append to two bare trees", headings, Ms(floor.Append));
    return floor;
}

// The program itself: started, the file loaded, New, and the file loaded
// again. Gives the heap the loaded document takes.
size_t MeasureLoadAndNew(size_t headings, const wxString& utf8File, const FloorFigures& floor)
{
    StartMainWindow(wxString());
    Settle();
    const size_t emptyHeap = HeapInUse();
    malloc_trim(0);
    const size_t emptyResident = ResidentMemory();
    ResetPeakMemory();
    const double loadSeconds = Seconds([&] {
        LoadThesaurus(utf8File);
        Settle();
    });
    const size_t loadedBytes = HeapInUse() - emptyHeap;
    const size_t peakBytes = PeakMemory() - emptyResident;
    Report("load", headings, Ms(loadSeconds));
    Report("load / floor", headings, Fixed(loadSeconds / floor.Append, "x"));
    Report("memory per heading (program)", headings, Fixed(double(loadedBytes) / double(headings), " B"));
    Report("memory per heading (floor)", headings, Fixed(double(floor.Bytes) / double(headings), " B"));
    Report("memory program / floor", headings, Fixed(double(loadedBytes) / double(floor.Bytes), "x"));
    Report("peak memory per heading while loading", headings, Fixed(double(peakBytes) / double(headings), " B"));
    // New as the user gives it (emptying the trees and giving the freed
    // memory back), then loading once more into memory the first load
    // touched: reading, parsing and building without the system's first
    // touch of fresh memory.
    const size_t loadedResident = ResidentMemory();
    const double newSeconds = Seconds([&] {
        RunMenuCommand(ID_New);
        Settle();
    });
    const size_t newResident = ResidentMemory();
    Report("floor: delete the items of two bare trees", headings, Ms(floor.Delete));
    Report("New on the loaded thesaurus", headings, Ms(newSeconds));
    Report("  / delete floor", headings, Fixed(newSeconds / floor.Delete, "x"));
    Report("resident memory above the empty window, loaded", headings, Fixed(double(loadedResident - emptyResident) / 1e6, " MB"));
    Report("resident memory above the empty window, after New", headings,
           Fixed(double(newResident > emptyResident ? newResident - emptyResident : 0) / 1e6, " MB"));
    const double reloadSeconds = Seconds([&] {
        LoadThesaurus(utf8File);
        Settle();
    });
    Report("load into memory already touched", headings, Ms(reloadSeconds));
    Report("  / floor", headings, Fixed(reloadSeconds / floor.Append, "x"));
    return loadedBytes;
}

void MeasureSave(size_t headings, const std::filesystem::path& folder, const std::filesystem::path& utf8Path)
{
    const auto savedPath = folder / "saved.txt";
    const double saveSeconds = Best(3, [] {}, [&] { WriteThesaurus(wxString::FromUTF8(savedPath.string())); });
    Report("save", headings, Fixed(static_cast<double>(std::filesystem::file_size(savedPath)) / 1e6 / saveSeconds, " MB/s"));
    if (ReadAll(savedPath) != ReadAll(utf8Path))
        std::fprintf(stderr, "warning: the saved file differs from the loaded one\n");
}

// The label index is built at the first lookup after a load; every lookup
// after finds it kept up to date.
void MeasureLabelLookups(size_t headings, const std::vector<wxTreeItemId>& all)
{
    const wxString firstLabel = CzTree->Record(Pick(all, 0))->CzLabel;
    Report("first lookup by label after a load (builds the label index)", headings,
           Ms(Seconds([&] { LinkToCzId(CzTree, firstLabel, true); })));
    Report("  memory of the label index per heading", headings,
           Fixed(double(CzTree->Labels.Bytes()) / double(headings), " B"));
    double lookup = 0;
    for (size_t i = 0; i < 20; ++i)
    {
        const wxString label = CzTree->Record(Pick(all, i))->CzLabel;
        lookup += Seconds([&] { LinkToCzId(CzTree, label, true); });
    }
    Report("LinkToCzId", headings, Ms(lookup / 20));
}

// Edits of one heading: a label, a click on a See Also line, and Complete
// "also" on a few lines and on tens of thousands.
void MeasureHeadingEdits(size_t headings, const std::vector<wxTreeItemId>& all)
{
    double edit = 0;
    for (size_t i = 0; i < 5; ++i)
    {
        wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, CzTree, Pick(all, 100 + i));
        event.SetLabel(wxString::Format("renamed heading %zu", i));
        edit += Seconds([&] { CzTree->ProcessWindowEvent(event); });
    }
    Report("label edit", headings, Ms(edit / 5));

    // A heading with ten See Also lines, each naming another heading.
    const wxTreeItemId hub = Pick(all, 200);
    ItemData* hubRecord = CzTree->Record(hub);
    hubRecord->CzAlso.clear();
    for (size_t i = 0; i < 10; ++i)
        AppendLine(hubRecord->CzAlso, CzTree->Record(Pick(all, 300 + i))->CzLabel);
    auto clickFirstLine = [&] {
        SynchronizeTrees(hub);
        MainFrame->CzAlsoPanel->SetInsertionPoint(0);
        wxMouseEvent event(wxEVT_LEFT_DCLICK);
        event.SetEventObject(MainFrame->CzAlsoPanel);
        return Seconds([&] { MainFrame->CzAlsoPanel->ProcessWindowEvent(event); });
    };
    // The first jump into a part of the tree never shown has the toolkit
    // measure every row it brings into view (the siblings along the way, in
    // both trees): its own row, apart from the command.
    SynchronizeTrees(hub);
    const size_t rowsBefore = ShownRows(*CzTree) + ShownRows(*EnTree);
    const double firstClick = clickFirstLine();
    const size_t rowsShown = ShownRows(*CzTree) + ShownRows(*EnTree) - rowsBefore;
    double click = 0;
    for (int i = 0; i < 5; ++i)
        click += clickFirstLine();
    Report("double click on a See Also line", headings, Ms(click / 5));
    Report("  the first, into rows never shown (rows the toolkit measures)", headings,
           Ms(firstClick) + " (" + std::to_string(rowsShown) + ")");
    Report("Complete \"also\" (10 lines)", headings, Ms(Seconds([&] { RunTreeCommand(ID_CompleteAlso, hub); })));
    // A heading with tens of thousands of See Also lines: the command must
    // stay linear in them.
    for (const size_t lines : {size_t{10'000}, size_t{40'000}, size_t{100'000}})
    {
        const wxTreeItemId many = Pick(all, 400 + lines);
        std::string czAlso;
        for (size_t i = 0; i < lines; ++i)
            AppendLine(czAlso, CzTree->Record(Pick(all, 1000 + i))->CzLabel.View());
        ItemData* record = CzTree->Record(many);
        record->CzAlso = RecordText::FromUtf8(czAlso);
        record->EnAlso.clear();
        Report("Complete \"also\" (" + std::to_string(lines / 1000) + "k lines)", headings,
               Ms(Seconds([&] { RunTreeCommand(ID_CompleteAlso, many); })));
    }
}

void MeasureReplaceSearch(size_t headings)
{
    ResultsFrame->SearchText->SetValue("*ov*");
    ResultsFrame->LanguageChoice->SetSelection(0);
    ResultsFrame->LabelsCheckBox->SetValue(true);
    ResultsFrame->SeeCheckBox->SetValue(true);
    ResultsFrame->AlsoCheckBox->SetValue(true);
    ResultsFrame->ListModeChoice->SetSelection(ListMode_Replace);
    const double search = Seconds([&] {
        wxCommandEvent find(wxEVT_BUTTON, ID_FindButton);
        ResultsFrame->ProcessWindowEvent(find);
    });
    Report("Replace search *ov* (Czech fields)", headings, Ms(search));
    Report("  results", headings, std::to_string(FoundListBox->GetCount()));
}

// Compare with file, from Find to the report shown in the search window:
// with the loaded file itself, and with a copy of it in which about one
// heading in a hundred was changed. loadedBytes: the heap of the loaded
// document, which the peaks are set against.
void MeasureCompareWithFile(size_t headings, const std::filesystem::path& folder,
                            const std::filesystem::path& utf8Path, const wxString& utf8File, size_t loadedBytes)
{
    const auto changedPath = folder / ("thesaurus-" + std::to_string(headings) + "-changed.txt");
    std::ofstream(changedPath, std::ios::binary) << ChangeHeadings(ReadAll(utf8Path));
    LoadThesaurus(utf8File);
    ResultsFrame->Show();
    ResultsFrame->ListModeChoice->SetSelection(ListMode_CompareWithFile);
    Settle();
    const struct
    {
        std::string Name, Tag;
        std::filesystem::path Path;
    } runs[] = {{"compare with the same file", "same file", utf8Path},
                {"compare with a copy, 1 % changed", "changed copy", changedPath}};
    for (const auto& [name, tag, path] : runs)
    {
        ResultsFrame->SearchText->SetValue(wxString::FromUTF8(path.string()));
        malloc_trim(0);
        const size_t before = ResidentMemory();
        ResetPeakMemory();
        // The machine's other load stretches the time; the processor time
        // of this process shows the work itself.
        const double cpuBefore = ProcessorSeconds();
        const double seconds = Seconds([&] {
            wxCommandEvent find(wxEVT_BUTTON, ID_FindButton);
            ResultsFrame->ProcessWindowEvent(find);
            Settle();
        });
        const double cpu = ProcessorSeconds() - cpuBefore;
        const size_t peak = PeakMemory() - before;
        Report(name, headings, Ms(seconds) + " (" + std::to_string(FoundListBox->GetCount()) + " lines)");
        Report("  processor time, " + tag, headings, Ms(cpu));
        Report("  peak memory per heading, " + tag, headings, Fixed(double(peak) / double(headings), " B"));
        Report("  / memory of the loaded document, " + tag, headings,
               Fixed(double(peak) / double(loadedBytes), "x"));
    }
    {
        // What of that peak stays for the whole comparison: the other
        // file's records, its text gone.
        malloc_trim(0);
        const size_t heapBefore = HeapInUse();
        ThesaurusHeadings held;
        ReadThesaurusHeadings(wxString::FromUTF8(changedPath.string()), held);
        Report("  of which the other file's records, per heading", headings,
               Fixed(double(HeapInUse() - heapBefore) / double(headings), " B"));
    }
    ResultsFrame->Show(false);
}

// The whole thesaurus from the root, every field, as the context menu runs
// it: dialog, walk, text and clipboard.
void MeasureTextExport(size_t headings, const wxString& utf8File)
{
    LoadThesaurus(utf8File);
    const wxTreeItemId root = CzTree->GetRootItem();
    const double seconds = Best(3, [] {}, [&] {
        wxTEST_DIALOG(RunTreeCommand(ID_TextExport, root), ExportEveryField());
    });
    Report("text export of the whole thesaurus (all fields)", headings, Ms(seconds));
    FieldSelection every;
    every.CzLabel = every.CzSee = every.CzAlso = every.EnLabel = every.EnSee = every.EnAlso = true;
    const std::string text =
        ExportSubtreeText(*CzTree->Record(root), CollectHeadings(*CzTree, root).List, every, ExportWords());
    Report("  text size", headings, Fixed(static_cast<double>(text.size()) / 1e6, " MB"));
}

// Export SKOS as the File menu runs it; the first run makes the identifier
// registry, the best is a thesaurus published again. Then what keeping that
// registry adds to saving and loading.
void MeasureSkosExportAndRegistry(size_t headings, const std::filesystem::path& folder,
                                  const std::filesystem::path& utf8Path, const wxString& utf8File)
{
    const auto registryPath = std::filesystem::path(utf8Path.string() + ".ids");
    std::filesystem::remove(registryPath);
    const auto skosPath = folder / "thesaurus.ttl";
    SetFileDialogAnswer([&](const wxString&, long, const wxString&) { return wxString::FromUTF8(skosPath.string()); });
    const double exportSeconds = Best(3, [] {}, [&] {
        wxCommandEvent command(wxEVT_MENU, ID_ExportSkos);
        wxTEST_DIALOG(MainFrame->ProcessWindowEvent(command), AnswerBaseUri());
    });
    SetFileDialogAnswer(nullptr);
    Report("Export SKOS (Turtle), registry made before", headings, Ms(exportSeconds));
    const double saveSeconds = Best(3, [] {}, [&] { WriteThesaurus(utf8File); });
    Report("save, with an identifier registry", headings, Ms(saveSeconds));
    const double loadSeconds = Best(3, [] {}, [&] {
        LoadThesaurus(utf8File);
        Settle();
    });
    Report("load, with an identifier registry", headings, Ms(loadSeconds));
    std::filesystem::remove(registryPath);
    std::filesystem::remove(skosPath);
}

// The checks in the shown search window, each run replacing the list of the
// run before. "Find to filled list" ends when the handler returns with every
// entry in the list; GTK then measures every row of the list in idle time,
// which the next row shows.
void MeasureChecks(size_t headings, const wxString& utf8File)
{
    LoadThesaurus(utf8File);
    ResultsFrame->Show();
    Settle();
    auto find = [](int mode, int language) {
        ResultsFrame->ListModeChoice->SetSelection(mode);
        ResultsFrame->ApplyListMode(mode);
        ResultsFrame->LanguageChoice->SetSelection(language);
        ResultsFrame->LabelsCheckBox->SetValue(true);
        ResultsFrame->SeeCheckBox->SetValue(false);
        ResultsFrame->AlsoCheckBox->SetValue(false);
        ResultsFrame->SubtreeCheckBox->SetValue(false);
        wxCommandEvent event(wxEVT_BUTTON, ID_FindButton);
        ResultsFrame->ProcessWindowEvent(event);
    };
    FieldSelection allFields;
    allFields.CzLabel = allFields.CzSee = allFields.CzAlso = true;
    allFields.EnLabel = allFields.EnSee = allFields.EnAlso = true;
    const FileEncoding encoding = CurrentDocument->FileFormat.Encoding;
    ReportCheck("Duplicates, all six fields", headings,
                MeasureCheck([&] { ResultsFrame->OnFindDuplicates(allFields); }, [&] {
                    return FindDuplicates(CollectHeadings(*CzTree, CzTree->GetRootItem()).List, allFields, encoding).size();
                }));
    ReportCheck("Inconsistencies", headings, MeasureCheck([&] { find(ListMode_Inconsistencies, 0); }, [&] {
            const TreeHeadings all = CollectHeadings(*CzTree, CzTree->GetRootItem());
            FieldSelection cz, en;
            cz.CzLabel = en.EnLabel = true;
            return FindDuplicates(all.List, cz, encoding).size() + FindDuplicates(all.List, en, encoding).size() +
                   FindDeadLinks(all.List).size();
        }));

    // A very long result list: every English label empty, all listed as
    // "[no name]"; per entry, to show how filling the list grows.
    for (const wxTreeItemId& item : AllHeadings())
        CzTree->Record(item)->EnLabel.clear();
    FieldSelection enLabels;
    enLabels.EnLabel = true;
    const CheckFigures noNames = MeasureCheck([&] { find(ListMode_Duplicates, 1); }, [&] {
        return FindDuplicates(CollectHeadings(*CzTree, CzTree->GetRootItem()).List, enLabels, encoding).size();
    });
    ReportCheck("Duplicates, English labels all empty", headings, noNames);
    const double entries = static_cast<double>(noNames.Entries);
    Report("  filling the list, per entry", headings, Fixed((noNames.Found - noNames.Alone) / entries * 1e6, " us"));
    Report("  GTK measuring the rows, per entry", headings, Fixed(noNames.Settled / entries * 1e6, " us"));
    FoundListBox->Clear();
    ResultsFrame->Show(false);
}

// Merge with file as the Command menu runs it, the loaded thesaurus being
// MINE and the generated file BASE, THEIRS the copy with about ten edits
// that MeasureTool wrote; taken back between runs.
void MeasureMergeWithFile(size_t headings, const std::filesystem::path& folder,
                          const std::filesystem::path& utf8Path, const wxString& utf8File)
{
    const std::string file = utf8Path.string();
    const std::string theirs = (folder / ("thesaurus-" + std::to_string(headings) + "-theirs.txt")).string();
    LoadThesaurus(utf8File);
    size_t asked = 0;
    SetFileDialogAnswer([&](const wxString&, long, const wxString&) {
        return wxString::FromUTF8(asked++ % 2 == 0 ? theirs : file);
    });
    const double mergeSeconds = Best(
        3, [] { UndoLastStep(); },
        [&] {
            RunMenuCommand(ID_MergeWithFile);
            Settle();
        });
    SetFileDialogAnswer(nullptr);
    Report("Merge with file, about ten edits in the other copy", headings, Ms(mergeSeconds));
}

void Measure(size_t headings, const std::filesystem::path& folder)
{
    const auto utf8Path = folder / ("thesaurus-" + std::to_string(headings) + ".txt");
    const auto cpPath = folder / ("thesaurus-" + std::to_string(headings) + "-cp1250.txt");
    if (SkosRowsOnly || ToolRowsOnly)
    {
        std::ofstream(utf8Path, std::ios::binary) << GenerateThesaurus(headings, FileEncoding::Utf8);
        MeasureTool(headings, folder, utf8Path);
        std::filesystem::remove(utf8Path);
        return;
    }
    {
        std::ofstream(utf8Path, std::ios::binary) << GenerateThesaurus(headings, FileEncoding::Utf8);
        std::ofstream(cpPath, std::ios::binary) << GenerateThesaurus(headings, FileEncoding::Windows1250);
    }
    const wxString utf8File = wxString::FromUTF8(utf8Path.string());
    if (ListRowsOnly)
    {
        StartMainWindow(wxString());
        MeasureLongResultList(headings, utf8File);
        Report("close (Exit) on the loaded thesaurus", headings, Ms(CloseMainWindow()));
        return;
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(utf8Path)) / 1e6;
    Report("file size (UTF-8)", headings, Fixed(megabytes, " MB"));

    MeasureReading(headings, utf8Path, cpPath);
    const FloorFigures floor = MeasureFloor(headings, utf8File);
    const size_t loadedBytes = MeasureLoadAndNew(headings, utf8File, floor);
    MeasureSave(headings, folder, utf8Path);
    if (LoadRowsOnly)
    {
        LoadThesaurus(utf8File);
        Settle();
        MeasureMarcCommands(headings, folder, utf8File);
        Report("close (Exit) on the loaded thesaurus", headings, Ms(CloseMainWindow()));
        return;
    }
    if (SubtreeRowsOnly)
    {
        MeasureSubtreeCommands(headings, utf8File);
        MeasureRecoveryCost(headings, utf8File);
        Report("close (Exit) on the loaded thesaurus", headings, Ms(CloseMainWindow()));
        return;
    }

    const std::vector<wxTreeItemId> all = AllHeadings();
    MeasureLabelLookups(headings, all);
    MeasureHeadingEdits(headings, all);
    MeasureReplaceSearch(headings);
    MeasureSubtreeCommands(headings, utf8File);
    MeasureRecoveryCost(headings, utf8File);
    MeasureCompareWithFile(headings, folder, utf8Path, utf8File, loadedBytes);
    MeasureTextExport(headings, utf8File);
    MeasureSkosExportAndRegistry(headings, folder, utf8Path, utf8File);
    MeasureChecks(headings, utf8File);
    MeasureTool(headings, folder, utf8Path);
    MeasureMergeWithFile(headings, folder, utf8Path, utf8File);
    MeasureLongResultList(headings, utf8File);
    Report("close (Exit) on the loaded thesaurus", headings, Ms(CloseMainWindow()));
}

// Files that are no thesaurus: each is loaded by the program as a user would
// name it, then the program is given back its events until it is idle again,
// and closed.
void MeasureMistakenFiles(const std::filesystem::path& folder)
{
    struct Mistake
    {
        const char* Name;
        std::function<std::string()> Bytes;
    };
    const Mistake mistakes[] = {
        // A label and a See reference of millions of characters.
        {"a 50 MB single line", [] { return "^_" + std::string(40'000'000, 'x') + "^a" + std::string(10'000'000, 'y'); }},
        {"a million lines nested too deep",
         [] {
             std::string text = "^_top\r\n";
             for (int i = 0; i < 1'000'000; ++i)
                 text += "^.^.^_deep " + std::to_string(i) + "\r\n";
             return text;
         }},
    };
    std::printf("\n| mistaken file | size | loaded and idle | first heading selected | closed | peak memory / file size "
                "| errors shown |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Mistake& mistake : mistakes)
    {
        const auto path = folder / "mistake.txt";
        std::ofstream(path, std::ios::binary) << mistake.Bytes();
        const double size = static_cast<double>(std::filesystem::file_size(path));

        StartMainWindow(wxString());
        Settle();
        malloc_trim(0);
        const size_t emptyResident = ResidentMemory();
        ResetPeakMemory();
        size_t errors = 0;
        Log->ErrorCount = &errors;
        const double loadSeconds = Seconds([&] {
            LoadThesaurus(wxString::FromUTF8(path.string()));
            Settle();
        });
        Log->ErrorCount = nullptr;
        const size_t peakBytes = PeakMemory() - emptyResident;
        const double selectSeconds = Seconds([&] {
            wxTreeItemIdValue cookie;
            SynchronizeTrees(CzTree->GetFirstChild(CzTree->GetRootItem(), cookie));
            Settle();
        });
        // Alt-X: the Exit command, then events until the window is gone.
        const double closeSeconds = Seconds([&] {
            wxCommandEvent exit(wxEVT_MENU, ID_Exit);
            MainFrame->ProcessWindowEvent(exit);
            while (MainFrame)
                Settle();
        });
        std::printf("| %s | %s | %s | %s | %s | %s | %zu |\n", mistake.Name, Fixed(size / 1e6, " MB").c_str(),
                    Ms(loadSeconds).c_str(), Ms(selectSeconds).c_str(), Ms(closeSeconds).c_str(),
                    Fixed(double(peakBytes) / size, "x").c_str(), errors);
        std::filesystem::remove(path);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // "mistaken" alone measures only the files that are no thesaurus.
    const bool mistakenOnly = argc == 2 && std::string(argv[1]) == "mistaken";
    LoadRowsOnly = argc >= 2 && std::string(argv[1]) == "load";
    SubtreeRowsOnly = argc >= 2 && std::string(argv[1]) == "subtree";
    SkosRowsOnly = argc >= 2 && std::string(argv[1]) == "skos";
    ToolRowsOnly = argc >= 2 && std::string(argv[1]) == "tool";
    ListRowsOnly = argc >= 2 && std::string(argv[1]) == "list";
    std::vector<size_t> sizes;
    for (int i = LoadRowsOnly || SubtreeRowsOnly || SkosRowsOnly || ToolRowsOnly || ListRowsOnly ? 2 : 1; i < argc; ++i)
        sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    if (sizes.empty())
        sizes = {10000, 100000, 500000};

    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::fprintf(stderr, "Cannot start wx: is there a display? Run under xvfb-run -a.\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    Log = new QuietLog;
    delete wxLog::SetActiveTarget(Log);

    const auto folder = std::filesystem::temp_directory_path() / ("kzv-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The journals of the edits measured stay out of the user's own folder.
    ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    if (mistakenOnly)
    {
        MeasureMistakenFiles(folder);
        std::filesystem::remove_all(folder);
        wxTheApp->OnExit();
        wxEntryCleanup();
        return 0;
    }
    for (size_t size : sizes)
    {
        std::fprintf(stderr, "measuring %zu headings...\n", size);
        Measure(size, folder);
    }

    std::printf("| measure |");
    for (size_t size : sizes)
        std::printf(" %zu |", size);
    std::printf("\n|---|");
    for (size_t i = 0; i < sizes.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    for (const Row& row : Rows)
    {
        std::printf("| %s |", row.Name.c_str());
        for (size_t size : sizes)
        {
            auto value = row.Values.find(size);
            std::printf(" %s |", value == row.Values.end() ? "" : value->second.c_str());
        }
        std::printf("\n");
    }
    if (!LoadRowsOnly && !SubtreeRowsOnly && !SkosRowsOnly && !ToolRowsOnly && !ListRowsOnly)
        MeasureMistakenFiles(folder);
    std::filesystem::remove_all(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
