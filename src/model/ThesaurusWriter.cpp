#include "core/FileNames.h"
#include "core/HeadingWriter.h"
#include "core/HugePages.h"
#include "core/SafeFileWriter.h"
#include "model/ConceptIds.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/ThesaurusFile.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

#include <wx/filename.h>
#include <wx/log.h>

namespace
{

wxString DescribeUnencodable(const HeadingRecord& record, const UnencodableLine& problem)
{
    const std::string& line = problem.Line;
    const size_t index = problem.Byte;
    const auto lead = static_cast<unsigned char>(line[index]);
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const wxString character = wxString::FromUTF8(line.data() + index, std::min(length, line.size() - index));
    const wxUniChar c = character.empty() ? wxUniChar('?') : character[0];
    // An empty Czech label would not help to find the heading.
    const wxString label = record.CzLabel.empty() ? record.EnLabel.ToWx() : record.CzLabel.ToWx();
    return wxString::Format(
        _("the heading \"%s\" (line %zu of the file) holds the character %s (U+%04X), which Windows-1250 cannot hold"),
        label, problem.Heading + 1, wxString(c), static_cast<unsigned>(c.GetValue()));
}

// The file's text of the headings, encoded as the document's file is; false,
// naming the heading in problem, when the encoding cannot hold it.
bool ThesaurusText(const TreeHeadings& headings, std::string& out, wxString& problem)
{
    UnencodableLine unencodable;
    if (WriteThesaurusText(headings.List, CurrentDocument->FileFormat, out, &unencodable))
        return true;
    problem = DescribeUnencodable(*headings.List[unencodable.Heading].Record, unencodable);
    return false;
}

} // namespace

bool WriteThesaurus(const wxString& fileName)
{
    std::string out;
    // The new text is about as long as the file it replaces: room for it at
    // once, in huge pages, instead of growing a text of many megabytes.
    const wxULongLong previousSize = wxFileName::GetSize(fileName);
    if (previousSize != wxInvalidSize)
        ReserveInHugePages(out, static_cast<size_t>(previousSize.GetValue() + previousSize.GetValue() / 8));
    wxString reason;
    const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());
    if (!ThesaurusText(headings, out, reason) || !WriteFileSafely(fileName, out, reason))
    {
        wxLogError(_("Cannot save %s: %s. Nothing was written."), DisplayFileName(fileName), reason);
        return false;
    }
    UpdateConceptRegistry(fileName, headings);
    // Said only once the file really holds the thesaurus.
    wxLogStatus(MainWindow, "File %s overwritten", DisplayFileName(fileName));
    return true;
}
