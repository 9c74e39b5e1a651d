#include "app/Globals.h"
#include "app/MainFrame.h"
#include "core/FileBytes.h"
#include "core/HeadingPlacement.h"
#include "core/TextEncoding.h"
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

    Pair Place(const Pair& parent, std::string_view rest, uint32_t)
    {
        auto* record = new ItemData;
        static_cast<HeadingRecord&>(*record) = ParseRecord(rest);
        auto* link = new PItemData(record);
        record->CzLabel.ToWx(label);
        record->CzId = CzTree->AppendItem(parent.Cz, label, -1, -1, record);
        record->EnLabel.ToWx(label);
        record->EnId = EnTree->AppendItem(parent.En, label, -1, -1, link);
        return {record->CzId, record->EnId};
    }
    void Skip(std::string_view rest, uint32_t)
    {
        wxLogError(_("Invalid item %s skipped."), wxString::FromUTF8(rest.data(), rest.size()));
    }

private:
    // The trees copy the label they are given, so one buffer serves them all.
    wxString label;
};

} // namespace

void BuildLevel(const std::vector<std::string_view>& lines, const wxTreeItemId& czParent,
                const wxTreeItemId& enParent, int level)
{
    TreeSink sink;
    PlaceHeadings(lines, MainFrame->LinesRead, TreeSink::Pair{czParent, enParent}, level, sink);
}

void LoadThesaurus(const wxString& fileName)
{
    MainFrame->LinesRead = 0;
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes))
    {
        wxLogError(_("Unable to open file %s"), fileName);
        return;
    }
    const DecodedText decoded = DecodeFileBytes(std::move(bytes));
    const std::vector<std::string_view> lines = SplitFileLines(decoded.Utf8);

    MainFrame->FileName = fileName;
    MainFrame->FileFormat = decoded.Format;
    ClearTrees();
    wxLogStatus(MainFrame, _("Loading %s"), fileName);

    CzTree->Freeze();
    EnTree->Freeze();
    BuildLevel(lines, CzTree->GetRootItem(), EnTree->GetRootItem(), 0);
    CzTree->Thaw();
    EnTree->Thaw();

    const int lineCount = static_cast<int>(MainFrame->LinesRead);
    wxLogStatus(MainFrame, wxPLURAL("%d lines", "%d lines", lineCount), lineCount);
    CzTree->Expand(CzTree->GetRootItem());
    EnTree->Expand(EnTree->GetRootItem());
    MainFrame->UpdateTitle(false);
    MainFrame->SetModified(false);
}
