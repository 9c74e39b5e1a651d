/*
 * Binds the registry's text format to a file: loading reads the bytes and then parses them, saving
 * passes the registry's piecewise writer to the safe file writer.
 */
#include "core/ConceptRegistryFile.h"

#include "core/FileBytes.h"
#include "core/FileNames.h"
#include "core/SafeFileWriter.h"

#include <wx/intl.h>

#include <filesystem>
#include <system_error>
#include <utility>

wxString RegistryFileOf(const wxString& thesaurusFile)
{
    return thesaurusFile + ".ids";
}

bool LoadConceptRegistry(const wxString& fileName, ConceptRegistry& registry, wxString& problem)
{
    // Cleared before the read, so a missing file leaves next number 1 and no entries, whatever the
    // caller passed in.
    registry = ConceptRegistry();
    std::string text;
    wxString reason;
    if (!ReadFileBytes(fileName, text, reason))
    {
        // A name that leads nowhere (a dangling link as well) holds no registry yet.
        std::error_code error;
        // exists also returns false when the lookup itself fails, with error set; taking that for
        // a missing file would start the numbering again at 1.
        if (!std::filesystem::exists(std::filesystem::path(FileNameBytes(fileName)), error) && !error)
            return true;
        problem = wxString::Format(_("%s cannot be read: %s"), DisplayFileName(fileName), reason);
        return false;
    }
    size_t line = 0;
    std::string what;
    if (ReadConceptRegistry(std::move(text), registry, line, what))
        return true;
    problem = wxString::Format("%s:%zu: %s", DisplayFileName(fileName), line, wxString::FromUTF8(what));
    return false;
}

bool SaveConceptRegistry(const wxString& fileName, const ConceptRegistry& registry, const HeadingList& headings,
                         const std::vector<std::string>& ids, wxString& reason)
{
    return WriteFileSafely(
        fileName, [&](const PieceWriter& write) { return WriteConceptRegistry(registry, headings, ids, write); },
        reason);
}
