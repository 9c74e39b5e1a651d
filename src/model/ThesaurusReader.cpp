#include "app/Globals.h"
#include "app/MainFrame.h"
#include "model/TextEncoding.h"
#include "model/ThesaurusFile.h"
#include "model/ThesaurusFormat.h"
#include "model/TreeClasses.h"

#include <wx/ffile.h>
#include <wx/filename.h>

bool ReadFileBytes(const wxString& fileName, std::string& bytes)
{
    if (fileName.empty() || wxDirExists(fileName))
        return false;
    wxLogNull quiet; // the caller says what went wrong
    wxFFile file(fileName, "rb");
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return false;
    bytes.resize(static_cast<size_t>(length));
    if (length > 0 && file.Read(bytes.data(), bytes.size()) != bytes.size())
        return false;
    return !file.Error();
}

void BuildLevel(const std::vector<std::string_view>& lines, const wxTreeItemId& czParent,
                const wxTreeItemId& enParent, int level)
{
    // One frame per open level instead of one call, so that deeply nested
    // files cannot exhaust the stack. Each frame keeps its parent pair and the
    // heading placed last at its level.
    struct Frame
    {
        wxTreeItemId CzParent, EnParent;
        wxTreeItemId CzLast, EnLast;
        int Level;
    };
    std::vector<Frame> frames{{czParent, enParent, czParent, enParent, level}};
    uint32_t& cursor = MainFrame->LinesRead;
    // The trees copy the label they are given, so one buffer serves them all.
    wxString label;

    while (cursor < lines.size())
    {
        Frame& top = frames.back();
        const DepthSplit split = SplitDepth(lines[cursor]);
        if (split.Depth == top.Level)
        {
            ItemData* record = ParseRecord(split.Rest).release();
            auto* link = new PItemData(record);
            record->CzLabel.ToWx(label);
            record->CzId = CzTree->AppendItem(top.CzParent, label, -1, -1, record);
            record->EnLabel.ToWx(label);
            record->EnId = EnTree->AppendItem(top.EnParent, label, -1, -1, link);
            top.CzLast = record->CzId;
            top.EnLast = record->EnId;
            ++cursor;
        }
        else if (split.Depth > top.Level + 1)
        {
            wxLogError(_("Invalid item %s skipped."), wxString::FromUTF8(split.Rest.data(), split.Rest.size()));
            ++cursor;
        }
        else if (split.Depth == top.Level + 1)
        {
            frames.push_back({top.CzLast, top.EnLast, top.CzLast, top.EnLast, top.Level + 1});
        }
        else if (frames.size() > 1)
        {
            frames.pop_back();
        }
        else
        {
            return; // shallower than the level this call was asked for
        }
    }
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

    wxLogStatus(MainFrame, _("%d lines"), static_cast<int>(MainFrame->LinesRead));
    CzTree->Expand(CzTree->GetRootItem());
    EnTree->Expand(EnTree->GetRootItem());
    MainFrame->UpdateTitle(false);
    MainFrame->SetModified(false);
}
