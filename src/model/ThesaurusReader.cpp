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

namespace
{

// Appends each placed heading to both trees.
class TreeSink
{
public:
    struct Pair
    {
        wxTreeItemId Cz, En;
    };

    Pair Place(const Pair& parent, std::string_view rest, uint32_t) { return Append(parent, ParseRecord(rest)); }

    // The texts are taken over, not copied: a copy would store each text in
    // the record arena once more and leave the first to be freed.
    Pair Append(const Pair& parent, HeadingRecord texts)
    {
        auto* record = new ItemData;
        static_cast<HeadingRecord&>(*record) = std::move(texts);
        auto* link = new PItemData(record);
        record->CzId = CzTree->AppendItem(parent.Cz, TreeLabel(record->CzLabel), -1, -1, record);
        record->EnId = EnTree->AppendItem(parent.En, TreeLabel(record->EnLabel), -1, -1, link);
        record->Handle = CzTree->Handles.Add(record->CzId);
        return {record->CzId, record->EnId};
    }
    void Skip(std::string_view rest, uint32_t)
    {
        if (skipped.Count())
            wxLogError(_("Invalid item %s skipped."), ShortenedText(rest, MaxMessageCharacters));
    }
    void Finish() { skipped.Finish(); }

private:
    // The trees copy the label they are given, so one buffer serves them all.
    const wxString& TreeLabel(const RecordText& text)
    {
        if (text.View().size() <= MaxShownCharacters)
            text.ToWx(label);
        else
            label = ShortenedText(text.View());
        return label;
    }

    wxString label;
    SkippedLinesReport skipped;
};

} // namespace

void BuildLevel(const std::vector<std::string_view>& lines, const wxTreeItemId& czParent,
                const wxTreeItemId& enParent, int level)
{
    TreeSink sink;
    PlaceHeadings(lines, CurrentDocument->LinesRead, TreeSink::Pair{czParent, enParent}, level, sink);
    sink.Finish();
}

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
    const std::vector<std::string_view> lines = SplitFileLines(decoded.Utf8);

    CurrentDocument->FileFormat = decoded.Format;
    ClearTrees();
    wxLogStatus(MainWindow, _("Loading %s"), DisplayFileName(fileName));

    CzTree->Freeze();
    EnTree->Freeze();
    BuildLevel(lines, CzTree->GetRootItem(), EnTree->GetRootItem(), 0);
    CzTree->Thaw();
    EnTree->Thaw();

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
        std::vector<TreeSink::Pair> pairs;
        pairs.reserve(headings.size());
        const TreeSink::Pair root{CzTree->GetRootItem(), EnTree->GetRootItem()};
        TreeSink sink;
        CzTree->Freeze();
        EnTree->Freeze();
        for (const HeadingRef& heading : headings)
        {
            const auto parentIndex = static_cast<size_t>(heading.Parent);
            const TreeSink::Pair& parent = heading.Parent < 0 || parentIndex >= pairs.size() ? root : pairs[parentIndex];
            pairs.push_back(sink.Append(parent, *heading.Record));
            items.push_back(pairs.back().Cz);
        }
        CzTree->Thaw();
        EnTree->Thaw();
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
