// Any bytes as an identifier registry: reading must neither crash nor take
// what it cannot give back, and matching a thesaurus against whatever it
// took must keep every identifier.
#include "core/ConceptRegistry.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <set>
#include <string>

namespace
{

ThesaurusHeadings Thesaurus()
{
    ThesaurusHeadings parsed;
    ParseHeadings(std::string_view("^_Státy^cStates\r\n^.^_Česko^cCzechia\r\n^.^_Morava^cMoravia\r\n"
                                   "^_Města^cCities\r\n^.^_Praha^cPrague\r\n^_^cEmpty\r\n"),
                  parsed);
    return parsed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ThesaurusHeadings thesaurus = Thesaurus();
    ConceptRegistry registry;
    size_t line = 0;
    std::string error;
    if (!ReadConceptRegistry(std::string(reinterpret_cast<const char*>(data), size), registry, line, error))
    {
        Check(line >= 1 && !error.empty(), "a refusal names its line and its reason");
        return 0;
    }

    // What was read is written and read back as it was.
    const std::string text = ConceptRegistryText(registry);
    ConceptRegistry again;
    Check(ReadConceptRegistry(text, again, line, error), "a written registry reads back");
    Check(ConceptRegistryText(again) == text, "a written registry reads back the same");

    // Every identifier it held is still there after a match, once each, and
    // every heading has one.
    std::set<std::string> before;
    for (size_t e = 0; e < registry.Size(); ++e)
        before.emplace(registry[e].Id);
    Check(before.size() == registry.Size(), "a registry read holds no identifier twice");
    const ConceptMatch match = MatchConcepts(thesaurus.Headings, registry);
    Check(match.Ids.size() == thesaurus.Headings.size(), "every heading has an identifier");
    ConceptRegistry saved;
    Check(ReadConceptRegistry(ConceptRegistryText(registry, thesaurus.Headings, match.Ids), saved, line, error),
          "the registry after a match reads back");
    std::multiset<std::string> after;
    for (size_t e = 0; e < saved.Size(); ++e)
        after.emplace(saved[e].Id);
    for (const std::string& id : before)
        Check(after.count(id) == 1, "no identifier is lost or given twice");
    Check(after.size() == before.size() + match.NewHeadings.size(), "new identifiers are new");
    return 0;
}
