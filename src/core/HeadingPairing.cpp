/*
 * Starts a pairing with nothing paired and every base heading open, and builds the key that
 * compares reference lists.
 */
#include "core/HeadingPairing.h"

namespace pairing_detail
{

std::string ReferencesKey(const HeadingRecord& r)
{
    if (r.CzSee.empty() && r.CzAlso.empty() && r.EnSee.empty() && r.EnAlso.empty())
        return {};
    std::string key;
    // The NUL after each list keeps CzSee "a" distinct from CzAlso "a".
    for (const RecordText* list : {&r.CzSee, &r.CzAlso, &r.EnSee, &r.EnAlso})
        key.append(list->View()).push_back('\0');
    return key;
}

} // namespace pairing_detail

std::vector<int32_t> PairHeadings(const HeadingList& base, const HeadingList& side)
{
    return PairHeadingsWith(HeadingListBase(base), side, {}, std::vector<bool>(base.size(), true));
}
