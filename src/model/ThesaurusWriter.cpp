#include "core/FileNames.h"
#include "core/HeadingWriter.h"
#include "core/SafeFileWriter.h"
#include "model/ConceptIds.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/ThesaurusFile.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

#include <wx/log.h>

namespace
{

// The file's text of the headings, encoded as the document's file is; false,
// naming the heading in problem, when the encoding cannot hold it.
bool ThesaurusText(const TreeHeadings& headings, std::string& out, wxString& problem)
{
    UnencodableLine unencodable;
    if (WriteThesaurusText(headings.List, CurrentDocument->FileFormat, out, &unencodable))
        return true;
    problem = DescribeUnencodable(headings.List, unencodable);
    return false;
}

} // namespace

bool WriteThesaurus(const wxString& fileName)
{
    std::string out;
    ReserveForRewriteOf(fileName, out);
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
