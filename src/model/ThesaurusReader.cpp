#include "core/BatchQueue.h"
#include "core/FileBytes.h"
#include "core/HeadingList.h"
#include "core/FileNames.h"
#include "core/HeadingPlacement.h"
#include "core/ShortenedText.h"
#include "core/SkippedLinesReport.h"
#include "core/TextEncoding.h"
#include "model/ConceptIds.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/JournalReplay.h"
#include "model/ThesaurusFile.h"
#include "model/TreeClasses.h"
#include "model/UndoRedo.h"

#include <exception>
#include <memory>
#include <thread>
#include <utility>

namespace
{

struct ItemPair
{
    wxTreeItemId Cz, En;
};

// Appends one heading to both trees; the Czech one takes over its record.
ItemPair AppendHeading(const ItemPair& parent, ItemData* record, const wxString& czLabel, const wxString& enLabel)
{
    CzTree->AppendItem(parent.Cz, czLabel, -1, -1, record);
    EnTree->AttachRecord(EnTree->AppendItem(parent.En, enLabel), record);
    record->Handle = CzTree->Handles.Add(record->CzId());
    return {record->CzId(), record->EnId};
}

// A label as a tree shows it: whole, or shortened when very long.
void TreeLabel(const RecordText& text, wxString& label)
{
    if (text.View().size() <= MaxShownCharacters)
        text.ToWx(label);
    else
        label = ShortenedText(text.View());
}

// Headings parsed from a file, ready to be appended, and the lines skipped,
// in the file's order. A heading goes under the heading appended last at the
// depth above its own (depth 0 is the root). Its record is made, and its
// labels decoded, by the thread that parses, so that the window's thread is
// left only the appending.
class ParsedBatch
{
public:
    static constexpr size_t Size = 2048;

    struct Entry
    {
        uint32_t ParentDepth;
        bool Skipped;
        ItemData* Record; // the batch's until appended
        std::string_view Rest; // of a line skipped
        size_t Labels;         // where its two labels start in labels
        uint32_t CzSize, EnSize;
    };

    ParsedBatch() { entries.reserve(Size); }
    ~ParsedBatch() { Clear(); }
    ParsedBatch(const ParsedBatch&) = delete;
    ParsedBatch& operator=(const ParsedBatch&) = delete;

    bool Full() const { return entries.size() >= Size; }
    bool Empty() const { return entries.empty(); }
    std::vector<Entry>& Entries() { return entries; }
    const wchar_t* Label(size_t at) const { return labels.data() + at; }

    void AddHeading(uint32_t parentDepth, ItemData* record, const wxString& czLabel, const wxString& enLabel)
    {
        entries.push_back({parentDepth, false, record, {}, labels.size(),
                           static_cast<uint32_t>(czLabel.length()), static_cast<uint32_t>(enLabel.length())});
        labels.append(czLabel.wc_str(), czLabel.length()).append(enLabel.wc_str(), enLabel.length());
    }
    void AddSkipped(std::string_view rest) { entries.push_back({0, true, nullptr, rest, 0, 0, 0}); }

    // Frees what was not appended.
    void Clear()
    {
        for (const Entry& entry : entries)
            delete entry.Record;
        entries.clear();
        labels.clear();
    }

private:
    std::vector<Entry> entries;
    std::wstring labels;
};

// The batches between the parsing thread and the window's: a few in flight at
// most, so that the memory of a load stays what it was without the thread.
using ParsedBatches = BatchQueue<ParsedBatch>;

// Places the file's headings into batches, on the parsing thread. Records and
// their texts are made here only: the record arena serves one thread at a
// time, and the window's thread stores nothing in it while a load runs.
class BatchSink
{
public:
    explicit BatchSink(ParsedBatches& queue) : queue(queue), batch(std::make_unique<ParsedBatch>()) {}

    uint32_t Place(uint32_t parentDepth, std::string_view rest, uint32_t)
    {
        auto* record = new ItemData;
        static_cast<HeadingRecord&>(*record) = ParseRecord(rest);
        TreeLabel(record->CzLabel, czLabel);
        TreeLabel(record->EnLabel, enLabel);
        batch->AddHeading(parentDepth, record, czLabel, enLabel);
        Handed();
        return parentDepth + 1;
    }
    void Skip(std::string_view rest, uint32_t)
    {
        batch->AddSkipped(rest);
        Handed();
    }
    // False when the window's thread gave up.
    bool Finish() { return batch->Empty() || queue.Put(batch); }

    struct Stopped
    {
    };

private:
    void Handed()
    {
        if (batch->Full() && !queue.Put(batch))
            throw Stopped();
    }

    ParsedBatches& queue;
    std::unique_ptr<ParsedBatch> batch;
    wxString czLabel, enLabel;
};

// Reads the lines into both trees under their roots: parsed on a second
// thread while this one appends what is parsed so far. Gives the count of
// lines read.
uint32_t BuildTrees(std::string_view text)
{
    ParsedBatches queue;
    uint32_t linesRead = 0;
    std::thread parser([&] {
        std::exception_ptr failure;
        try
        {
            ReadLineSource lines(text);
            BatchSink sink(queue);
            PlaceHeadings(lines, linesRead, uint32_t{0}, 0, sink);
            sink.Finish();
        }
        catch (const BatchSink::Stopped&)
        {
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        queue.Finish(failure);
    });
    // However the appending ends, the parser stops before the batches left
    // are freed: the record arena serves one thread at a time.
    std::unique_ptr<ParsedBatch> batch;
    struct Joined
    {
        ParsedBatches& Queue;
        std::thread& Parser;
        ~Joined()
        {
            Queue.Stop();
            Parser.join();
            Queue.Drop();
        }
    } joined{queue, parser};

    std::vector<ItemPair> path{{CzTree->GetRootItem(), EnTree->GetRootItem()}};
    wxString czLabel, enLabel;
    SkippedLinesReport skipped;
    while ((batch = queue.Take()))
    {
        for (ParsedBatch::Entry& entry : batch->Entries())
        {
            if (entry.Skipped)
            {
                if (skipped.Count())
                    wxLogError(_("Invalid item %s skipped."), ShortenedText(entry.Rest, MaxMessageCharacters));
                continue;
            }
            czLabel.assign(batch->Label(entry.Labels), entry.CzSize);
            enLabel.assign(batch->Label(entry.Labels + entry.CzSize), entry.EnSize);
            path.resize(entry.ParentDepth + 1);
            path.push_back(AppendHeading(path.back(), std::exchange(entry.Record, nullptr), czLabel, enLabel));
        }
        batch->Clear();
    }
    skipped.Finish();
    return linesRead;
}

} // namespace

void LoadThesaurus(const wxString& fileName)
{
    CurrentDocument->LinesRead = 0;
    std::string bytes;
    wxString reason;
    // Taken first: a change while the file is read shows as a change.
    const FileStamp stamp = StampOf(FileNameBytes(fileName));
    if (!ReadFileBytes(fileName, bytes, reason))
    {
        wxLogError("%s", UnableToOpenMessage(fileName, reason));
        return;
    }
    const DecodedText decoded = DecodeFileBytes(std::move(bytes));

    CurrentDocument->FileFormat = decoded.Format;
    ClearTrees();
    wxLogStatus(MainWindow, _("Loading %s"), DisplayFileName(fileName));

    {
        const FrozenTrees frozen;
        CurrentDocument->LinesRead = BuildTrees(decoded.Utf8);
    }

    const int lineCount = static_cast<int>(CurrentDocument->LinesRead);
    wxLogStatus(MainWindow, wxPLURAL("%d lines", "%d lines", lineCount), lineCount);
    CzTree->Expand(CzTree->GetRootItem());
    EnTree->Expand(EnTree->GetRootItem());
    CurrentDocument->SetModified(false);
    CurrentDocument->SetFileName(fileName);
    CurrentDocument->Recovery.SetBase(FileNameBytes(fileName), stamp);
    ReadConceptIds(fileName);
}

std::vector<wxTreeItemId> ShowNewThesaurus(const HeadingList& headings)
{
    ClearTrees();
    std::vector<wxTreeItemId> items;
    items.reserve(headings.size());
    {
        std::vector<ItemPair> pairs;
        pairs.reserve(headings.size());
        const ItemPair root{CzTree->GetRootItem(), EnTree->GetRootItem()};
        wxString czLabel, enLabel;
        const FrozenTrees frozen;
        for (const HeadingRef& heading : headings)
        {
            const auto parentIndex = static_cast<size_t>(heading.Parent);
            const ItemPair& parent = heading.Parent < 0 || parentIndex >= pairs.size() ? root : pairs[parentIndex];
            auto* record = new ItemData;
            static_cast<HeadingRecord&>(*record) = *heading.Record;
            TreeLabel(record->CzLabel, czLabel);
            TreeLabel(record->EnLabel, enLabel);
            pairs.push_back(AppendHeading(parent, record, czLabel, enLabel));
            items.push_back(pairs.back().Cz);
        }
    }
    CzTree->Expand(CzTree->GetRootItem());
    EnTree->Expand(EnTree->GetRootItem());
    CurrentDocument->FileFormat = FileTextFormat();
    CurrentDocument->SetFileName(wxString());
    // Held by no file yet: closing or replacing it asks to save it, and its
    // recovery journal starts with the whole of it, so that a crash loses
    // neither it nor the edits that follow.
    CurrentDocument->SetModified(true);
    CurrentDocument->Recovery.RecordAsKept(WholeDocumentStep(), StepDirection::DoApart);
    return items;
}
