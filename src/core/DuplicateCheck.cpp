#include "core/DuplicateCheck.h"

#include "core/HugePages.h"
#include "core/TextIndex.h"
#include "core/TwoThreads.h"

#include <algorithm>
#include <array>
#include <iterator>

// Half a million headings give millions of texts: the work is shared by two
// threads. They gather the texts of one half of the headings each, then
// count the texts of one half of the hashes each: every occurrence of a text
// has its hash, so each half knows all occurrences of its texts. The two
// parts gathered stay apart (joining them would copy tens of megabytes), and
// the big buffers ask for huge pages, so that they are not faulted in 4 KB
// at a time.
namespace
{

// The chosen texts of a run of headings, in list order.
struct GatheredTexts
{
    std::vector<DuplicateEntry> Texts;
    std::vector<uint32_t> Hashes;
};
using GatheredParts = std::array<GatheredTexts, 2>;

void Gather(const HeadingList& list, size_t from, size_t to, const FieldSelection& selection, GatheredTexts& out)
{
    // Room for each label and two lines of each list: what is reserved and
    // never written costs no memory.
    const bool lists[] = {selection.CzSee, selection.CzAlso, selection.EnSee, selection.EnAlso};
    const size_t perHeading = (selection.CzLabel ? 1 : 0) + (selection.EnLabel ? 1 : 0) +
                              2 * static_cast<size_t>(std::count(std::begin(lists), std::end(lists), true));
    ReserveInHugePages(out.Texts, (to - from) * perHeading);
    ReserveInHugePages(out.Hashes, (to - from) * perHeading);
    for (size_t i = from; i < to; ++i)
        ForEachSelectedText(*list[i].Record, selection, [&](std::string_view text) {
            out.Texts.push_back({static_cast<uint32_t>(i), text});
            out.Hashes.push_back(TextIndex::Hash(text));
        });
}

// The half of the hashes a text belongs to: the top bit, which the index's
// home slots do not depend on.
uint32_t HalfOf(uint32_t hash)
{
    return hash >> 31;
}

// A text that occurs more than once, with the prefix that decides most
// comparisons without a visit to the texts, which lie scattered over the
// records.
struct Doubled
{
    std::array<uint64_t, 2> Prefix;
    uint32_t Id; // in its half's index
    uint32_t Count;
};

// How far ahead of its count the index's slots are fetched: the texts come
// in list order, their slots lie anywhere in the index.
constexpr size_t Lookahead = 32;

// The distinct texts of one half of the hashes, their counts and the
// doubled ones.
class HashHalf
{
public:
    HashHalf(const GatheredParts& parts, uint32_t half, FileEncoding encoding)
        : parts(parts), half(half), encoding(encoding),
          index((parts[0].Texts.size() + parts[1].Texts.size()) / 2)
    {
    }

    // Counts the texts of this half and lists its doubled ones, unsorted.
    void Count()
    {
        ReserveInHugePages(counts, (parts[0].Texts.size() + parts[1].Texts.size()) / 2);
        for (size_t p = 0; p < parts.size(); ++p)
        {
            const GatheredTexts& part = parts[p];
            ReserveInHugePages(ids[p], part.Texts.size());
            ids[p].resize(part.Texts.size());
            for (size_t i = 0; i < part.Texts.size(); ++i)
            {
                if (i + Lookahead < part.Hashes.size() && HalfOf(part.Hashes[i + Lookahead]) == half)
                    index.Prefetch(part.Hashes[i + Lookahead]);
                const uint32_t hash = part.Hashes[i];
                if (HalfOf(hash) != half)
                    continue;
                const uint32_t id = index.Add(part.Texts[i].Text, hash);
                if (id == counts.size())
                    counts.push_back(0);
                ++counts[id];
                ids[p][i] = id;
            }
        }
        place.assign(counts.size(), NoPlace);
        for (uint32_t id = 0; id < counts.size(); ++id)
            if (counts[id] > 1)
                doubled.push_back({FileOrderPrefix(index.Text(id), encoding), id, counts[id]});
    }

    std::string_view TextOf(const Doubled& run) const { return index.Text(run.Id); }

    static constexpr uint32_t NoPlace = UINT32_MAX;

    const GatheredParts& parts;
    const uint32_t half;
    const FileEncoding encoding;
    TextIndex index;
    // The ids of the texts of this half, by their place in each part.
    std::array<std::vector<uint32_t>, 2> ids;
    std::vector<uint32_t> counts;
    std::vector<Doubled> doubled;
    // Where a doubled text's next occurrence goes in the result; NoPlace for
    // a text that occurs once.
    std::vector<uint32_t> place;
};

// The result's order: by text in the file's byte order of the encoding.
bool InFileOrder(const HashHalf& aHalf, const Doubled& a, const HashHalf& bHalf, const Doubled& b)
{
    if (a.Prefix != b.Prefix)
        return a.Prefix < b.Prefix;
    return CompareInFileOrder(aHalf.TextOf(a), bHalf.TextOf(b), aHalf.encoding) < 0;
}

} // namespace

std::vector<DuplicateEntry> FindDuplicates(const HeadingList& list, const FieldSelection& selection,
                                           FileEncoding encoding)
{
    GatheredParts parts;
    const size_t middle = list.size() / 2;
    RunBeside([&] { Gather(list, middle, list.size(), selection, parts[1]); },
              [&] { Gather(list, 0, middle, selection, parts[0]); });

    HashHalf halves[2] = {{parts, 0, encoding}, {parts, 1, encoding}};
    const auto countAndSort = [](HashHalf& half) {
        half.Count();
        std::sort(half.doubled.begin(), half.doubled.end(),
                  [&half](const Doubled& a, const Doubled& b) { return InFileOrder(half, a, half, b); });
    };
    RunBeside([&] { countAndSort(halves[1]); }, [&] { countAndSort(halves[0]); });

    // Each run gets its place in the result, in the order of both halves'
    // runs merged (the texts differ, so the order is whole); then the
    // occurrences fill it in list order: the same input always gives the
    // same list.
    uint32_t total = 0;
    const std::vector<Doubled>& first = halves[0].doubled;
    const std::vector<Doubled>& second = halves[1].doubled;
    for (size_t a = 0, b = 0; a < first.size() || b < second.size();)
    {
        const bool fromSecond =
            a == first.size() || (b < second.size() && InFileOrder(halves[1], second[b], halves[0], first[a]));
        const Doubled& run = fromSecond ? second[b++] : first[a++];
        halves[fromSecond ? 1 : 0].place[run.Id] = total;
        total += run.Count;
    }
    std::vector<DuplicateEntry> duplicates;
    ReserveInHugePages(duplicates, total);
    duplicates.resize(total);
    // Each half puts its own texts' occurrences in their places.
    const auto fill = [&](HashHalf& half) {
        for (size_t p = 0; p < parts.size(); ++p)
        {
            const GatheredTexts& part = parts[p];
            for (size_t i = 0; i < part.Texts.size(); ++i)
            {
                if (HalfOf(part.Hashes[i]) != half.half)
                    continue;
                if (uint32_t& at = half.place[half.ids[p][i]]; at != HashHalf::NoPlace)
                    duplicates[at++] = part.Texts[i];
            }
        }
    };
    RunBeside([&] { fill(halves[1]); }, [&] { fill(halves[0]); });
    return duplicates;
}
