#include "app/Globals.h"
#include "app/MainFrame.h"
#include "core/FileNames.h"
#include "core/HugePages.h"
#include "core/SafeFileWriter.h"
#include "core/TextEncoding.h"
#include "core/ThesaurusFormat.h"
#include "model/ThesaurusFile.h"
#include "model/TreeClasses.h"

#include <wx/filename.h>

namespace
{

wxString DescribeUnencodable(const ItemData& record, size_t lineNumber, const std::string& line, size_t index)
{
    const auto lead = static_cast<unsigned char>(line[index]);
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const wxString character = wxString::FromUTF8(line.data() + index, std::min(length, line.size() - index));
    const wxUniChar c = character.empty() ? wxUniChar('?') : character[0];
    // An empty Czech label would not help to find the heading.
    const wxString label = record.CzLabel.empty() ? record.EnLabel.ToWx() : record.CzLabel.ToWx();
    return wxString::Format(
        _("the heading \"%s\" (line %zu of the file) holds the character %s (U+%04X), which Windows-1250 cannot hold"),
        label, lineNumber, wxString(c), static_cast<unsigned>(c.GetValue()));
}

} // namespace

bool WriteLevel(const wxTreeItemId& parent, int level, std::string& out, wxString& problem)
{
    // Depth-first without recursion, so that deep trees cannot exhaust the stack.
    struct Frame
    {
        wxTreeItemId Item;
        wxTreeItemIdValue Cookie;
        wxTreeItemId Next;
    };
    std::vector<Frame> frames;
    frames.push_back({parent, nullptr, {}});
    frames.back().Next = CzTree->GetFirstChild(parent, frames.back().Cookie);

    const FileEncoding encoding = MainFrame->FileFormat.Encoding;
    std::string line;
    size_t lineNumber = 0;
    while (!frames.empty())
    {
        Frame& top = frames.back();
        if (!top.Next.IsOk())
        {
            frames.pop_back();
            continue;
        }
        const wxTreeItemId child = top.Next;
        top.Next = CzTree->GetNextChild(top.Item, top.Cookie);

        const ItemData* record = CzTree->Record(child);
        ++lineNumber;
        const int depth = level + static_cast<int>(frames.size()) - 1;
        line.clear();
        for (int i = 0; i < depth; ++i)
            line += "^.";
        AppendSerializedRecord(line, *record);
        size_t bad = 0;
        if (!EncodeText(line, encoding, out, &bad))
        {
            problem = DescribeUnencodable(*record, lineNumber, line, bad);
            return false;
        }
        out += "\r\n";

        if (CzTree->ItemHasChildren(child))
        {
            frames.push_back({child, nullptr, {}});
            frames.back().Next = CzTree->GetFirstChild(child, frames.back().Cookie);
        }
    }
    return true;
}

bool WriteThesaurus(const wxString& fileName)
{
    std::string out;
    // The new text is about as long as the file it replaces: room for it at
    // once, in huge pages, instead of growing a text of many megabytes.
    const wxULongLong previousSize = wxFileName::GetSize(fileName);
    if (previousSize != wxInvalidSize)
        ReserveInHugePages(out, static_cast<size_t>(previousSize.GetValue() + previousSize.GetValue() / 8));
    if (MainFrame->FileFormat.ByteOrderMark)
        out = "\xEF\xBB\xBF";
    wxString reason;
    if (!WriteLevel(CzTree->GetRootItem(), 0, out, reason) || !WriteFileSafely(fileName, out, reason))
    {
        wxLogError(_("Cannot save %s: %s. Nothing was written."), DisplayFileName(fileName), reason);
        return false;
    }
    // Said only once the file really holds the thesaurus.
    wxLogStatus(MainFrame, "File %s overwritten", DisplayFileName(fileName));
    return true;
}
