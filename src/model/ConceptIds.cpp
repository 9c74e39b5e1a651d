#include "model/ConceptIds.h"

#include "core/ConceptRegistryFile.h"
#include "core/FileNames.h"
#include "model/Document.h"
#include "model/Globals.h"
#include "model/TreeClasses.h"
#include "model/TreeHeadings.h"

#include <wx/filename.h>
#include <wx/log.h>

namespace
{
uint32_t HandleOf(const TreeHeadings& headings, size_t index)
{
    return static_cast<const ItemData*>(headings.List[index].Record)->Handle;
}
} // namespace

ConceptMatch ConceptIds::Match(const wxString& registry, const TreeHeadings& headings,
                               ConceptRegistry& entries) const
{
    // Identifiers of another registry say nothing about this one.
    if (registry != registryFile)
        return MatchConcepts(headings.List, entries);
    std::vector<std::string> known(headings.List.size());
    std::vector<bool> present(byHandle.size(), false);
    for (size_t i = 0; i < known.size(); ++i)
        if (const uint32_t handle = HandleOf(headings, i); handle < byHandle.size())
        {
            known[i] = byHandle[handle];
            present[handle] = true;
        }
    // A heading deleted in the editor keeps its identifier to itself: a new
    // heading of its label is another concept (and Undo brings it back).
    std::vector<std::string> gone;
    for (size_t handle = 0; handle < byHandle.size(); ++handle)
        if (!present[handle] && !byHandle[handle].empty())
            gone.push_back(byHandle[handle]);
    return MatchConcepts(headings.List, known, entries, gone);
}

void ConceptIds::Keep(const wxString& registry, const TreeHeadings& headings, const std::vector<std::string>& ids)
{
    if (registry != registryFile)
        byHandle.clear();
    registryFile = registry;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const uint32_t handle = HandleOf(headings, i);
        if (handle >= byHandle.size())
            byHandle.resize(handle + 1);
        byHandle[handle] = ids[i];
    }
}

void ConceptIds::Clear()
{
    registryFile.clear();
    byHandle.clear();
}

Published PublishDocumentConcepts(const TreeHeadings& headings, Publication publication)
{
    ConceptIds& ids = CurrentDocument->Concepts;
    const wxString source = publication.RegistrySource.empty() ? publication.RegistryFile : publication.RegistrySource;
    publication.Match = [&](ConceptRegistry& registry) { return ids.Match(source, headings, registry); };
    Published published = PublishThesaurus(headings.List, publication);
    // Identifiers the registry does not hold were never given.
    if (published.RegistrySaved)
        ids.Keep(publication.RegistryFile, headings, published.Match.Ids);
    return published;
}

void ReadConceptIds(const wxString& thesaurusFile)
{
    CurrentDocument->Concepts.Clear();
    const wxString registryFile = RegistryFileOf(thesaurusFile);
    if (!wxFileName::FileExists(registryFile))
        return;
    ConceptRegistry registry;
    wxString problem;
    // A registry that cannot be used is reported when the document would
    // write it, not on every load.
    if (!LoadConceptRegistry(registryFile, registry, problem))
        return;
    const TreeHeadings headings = CollectHeadings(*CzTree, CzTree->GetRootItem());
    ConceptMatch match = MatchConcepts(headings.List, registry);
    // A heading new to the registry gets its identifier when the registry is
    // written, not now: the numbers given here are not kept.
    for (const size_t heading : match.NewHeadings)
        match.Ids[heading].clear();
    CurrentDocument->Concepts.Keep(registryFile, headings, match.Ids);
}

void UpdateConceptRegistry(const wxString& thesaurusFile, const TreeHeadings& headings)
{
    Publication publication;
    publication.ThesaurusFile = thesaurusFile;
    publication.RegistryFile = RegistryFileOf(thesaurusFile);
    // Saved under a new name, the thesaurus takes its registry along: the
    // identifiers it has published stay its own.
    if (!wxFileName::FileExists(publication.RegistryFile))
    {
        const wxString& known = CurrentDocument->Concepts.RegistryFile();
        if (known.empty() || !wxFileName::FileExists(known))
            return;
        publication.RegistrySource = known;
    }
    const Published published = PublishDocumentConcepts(headings, publication);
    // The thesaurus is saved all the same.
    if (published.Failure == PublishingFailure::RegistryNotWritten)
        wxLogError(_("The identifier registry was not brought up to date: %s"),
                   DisplayFileName(published.File) + ": " + published.Reason);
    else if (!published)
        wxLogError(_("The identifier registry was not brought up to date: %s"), published.Reason);
}
