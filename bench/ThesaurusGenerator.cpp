#include "ThesaurusGenerator.h"

#include <wx/string.h>

#include <algorithm>
#include <vector>

namespace
{

// splitmix64: the same numbers on every platform and library.
class Random
{
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    bool Chance(unsigned percent) { return Below(100) < percent; }

private:
    uint64_t state;
};

const wchar_t* const CzechSyllables[] = {L"ko", L"vá", L"ře", L"ší", L"ně", L"tu", L"dlo", L"če", L"mý", L"ží",
                                         L"pra", L"hů", L"lé", L"sto", L"ďá", L"ťo", L"bě", L"zá", L"no", L"ky"};
const wchar_t* const EnglishSyllables[] = {L"ka", L"ter", L"son", L"mi", L"lo", L"gra", L"phy", L"tion", L"al",
                                           L"en", L"ri", L"ver", L"mo", L"dern", L"sci", L"ence", L"art", L"ist"};

template <size_t N>
std::wstring Word(Random& random, const wchar_t* const (&syllables)[N])
{
    std::wstring word;
    const size_t count = 2 + random.Below(3);
    for (size_t i = 0; i < count; ++i)
        word += syllables[random.Below(N)];
    return word;
}

} // namespace

size_t LargeSubtreeSize(size_t headings)
{
    return std::min<size_t>(10000, headings / 2);
}

std::string GenerateThesaurus(size_t headings, FileEncoding encoding, uint64_t seed)
{
    Random random(seed);
    std::vector<std::wstring> czLabels(headings);
    std::vector<std::wstring> enLabels(headings);
    for (size_t i = 0; i < headings; ++i)
    {
        // The number keeps labels unique, as a maintained thesaurus has them.
        czLabels[i] = Word(random, CzechSyllables) + L" " + Word(random, CzechSyllables) + L" " + std::to_wstring(i);
        enLabels[i] = Word(random, EnglishSyllables) + L" " + Word(random, EnglishSyllables) + L" " + std::to_wstring(i);
    }

    std::string out;
    out.reserve(headings * 120);
    std::wstring line;
    int depth = 0;
    // The first top-level heading carries exactly this many headings, itself
    // included, for the benchmarks of subtree commands.
    const size_t block = LargeSubtreeSize(headings);
    for (size_t i = 0; i < headings; ++i)
    {
        // A random walk over the depth gives uneven subtrees; a new top-level
        // heading comes about every twelfth of the file, so that large
        // subtrees exist at every size.
        if (i > 0)
        {
            const size_t step = random.Below(100);
            if (i == block || (i > block && random.Below(std::max<size_t>(headings / 12, 1)) == 0))
                depth = 0;
            else if (step < 30 && depth < 15)
                ++depth;
            else if (step >= 75 && depth > 1)
                depth = 1 + static_cast<int>(random.Below(static_cast<size_t>(depth)));
            if (i < block && depth == 0)
                depth = 1; // still inside the first subtree
        }
        line.clear();
        for (int d = 0; d < depth; ++d)
            line += L"^.";
        line += L"^_" + czLabels[i];
        if (random.Chance(20))
        {
            const size_t count = 1 + random.Below(2);
            for (size_t k = 0; k < count; ++k)
                line += L"^a" + Word(random, CzechSyllables) + L" (obecně)";
        }
        std::vector<size_t> links;
        if (random.Chance(30))
        {
            const size_t count = 1 + random.Below(3);
            for (size_t k = 0; k < count; ++k)
                links.push_back(random.Below(headings));
        }
        for (size_t link : links)
            line += random.Chance(5) ? L"^b" + Word(random, CzechSyllables) + L" zaniklé" : L"^b" + czLabels[link];
        line += L"^c" + enLabels[i];
        if (random.Chance(20))
            line += L"^d" + Word(random, EnglishSyllables) + L" (general)";
        for (size_t link : links)
            if (random.Chance(80)) // the rest are one-way: no English parallel
                line += L"^e" + enLabels[link];
        EncodeText(wxString(line).utf8_string(), encoding, out);
        out += "\r\n";
    }
    return out;
}
