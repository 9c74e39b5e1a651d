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
// has its hash, so each half knows all occurrences of its texts.
namespace
{

struct GatheredTexts
{
    std::vector<DuplicateEntry> Texts;
    std::vector<uint32_t> Hashes;
};

void Gather(const HeadingList& list, size_t from, size_t to, const FieldSelection& selection, GatheredTexts& out)
{
    // Each label, and about one reference line a heading.
    const size_t expected = (to - from) * ((selection.CzLabel ? 1 : 0) + (selection.EnLabel ? 1 : 0) + 1);
    out.Texts.reserve(expected);
    out.Hashes.reserve(expected);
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
    uint32_t Half;
    uint32_t Id; // in its half's index
};

// The distinct texts of one half of the hashes, their counts and the
// doubled ones.
class HashHalf
{
public:
    HashHalf(const GatheredTexts& gathered, uint32_t half, FileEncoding encoding)
        : gathered(gathered), half(half), encoding(encoding), index(gathered.Texts.size() / 2)
    {
    }

    // Counts the texts of this half and lists its doubled ones, unsorted.
    void Count()
    {
        const auto& texts = gathered.Texts;
        ids.resize(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
        {
            const uint32_t hash = gathered.Hashes[i];
            if (HalfOf(hash) != half)
                continue;
            const uint32_t id = index.Add(texts[i].Text, hash);
            if (id == counts.size())
                counts.push_back(0);
            ++counts[id];
            ids[i] = id;
        }
        for (uint32_t id = 0; id < counts.size(); ++id)
            if (counts[id] > 1)
                doubled.push_back({FileOrderPrefix(index.Text(id), encoding), half, id});
    }

    std::string_view TextOf(const Doubled& run) const { return index.Text(run.Id); }

    const GatheredTexts& gathered;
    const uint32_t half;
    const FileEncoding encoding;
    TextIndex index;
    std::vector<uint32_t> ids; // of the texts in this half, by their place among all texts
    std::vector<uint32_t> counts;
    std::vector<Doubled> doubled;
    std::vector<size_t> next; // where a text's next occurrence goes in the result
};

} // namespace

std::vector<DuplicateEntry> FindDuplicates(const HeadingList& list, const FieldSelection& selection,
                                           FileEncoding encoding)
{
    GatheredTexts gathered, secondHalf;
    const size_t middle = list.size() / 2;
    RunBeside([&] { Gather(list, middle, list.size(), selection, secondHalf); },
              [&] { Gather(list, 0, middle, selection, gathered); });
    gathered.Texts.insert(gathered.Texts.end(), secondHalf.Texts.begin(), secondHalf.Texts.end());
    gathered.Hashes.insert(gathered.Hashes.end(), secondHalf.Hashes.begin(), secondHalf.Hashes.end());
    secondHalf = {};

    HashHalf halves[2] = {{gathered, 0, encoding}, {gathered, 1, encoding}};
    // The result's order: by text in the file's byte order of the encoding.
    const auto inFileOrder = [&halves, encoding](const Doubled& a, const Doubled& b) {
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix;
        return CompareInFileOrder(halves[a.Half].TextOf(a), halves[b.Half].TextOf(b), encoding) < 0;
    };
    const auto countAndSort = [&](HashHalf& half) {
        half.Count();
        std::sort(half.doubled.begin(), half.doubled.end(), inFileOrder);
    };
    RunBeside([&] { countAndSort(halves[1]); }, [&] { countAndSort(halves[0]); });

    // Both halves' runs in one order: the texts differ, so the order is
    // whole.
    std::vector<Doubled> doubled;
    doubled.reserve(halves[0].doubled.size() + halves[1].doubled.size());
    std::merge(halves[0].doubled.begin(), halves[0].doubled.end(), halves[1].doubled.begin(),
               halves[1].doubled.end(), std::back_inserter(doubled), inFileOrder);

    // Each run gets its place in the result, then the occurrences fill it in
    // list order: the same input always gives the same list.
    size_t total = 0;
    for (HashHalf& half : halves)
        half.next.resize(half.counts.size());
    for (const Doubled& run : doubled)
    {
        HashHalf& half = halves[run.Half];
        half.next[run.Id] = total;
        total += half.counts[run.Id];
    }
    std::vector<DuplicateEntry> duplicates;
    ReserveInHugePages(duplicates, total);
    duplicates.resize(total);
    const auto& texts = gathered.Texts;
    for (size_t i = 0; i < texts.size(); ++i)
    {
        HashHalf& half = halves[HalfOf(gathered.Hashes[i])];
        const uint32_t id = half.ids[i];
        if (half.counts[id] > 1)
            duplicates[half.next[id]++] = texts[i];
    }
    return duplicates;
}
