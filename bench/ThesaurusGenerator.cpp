/*
 * Builds a synthetic thesaurus as text, one heading per CRLF line, and makes altered copies of
 * such text. Both jobs draw from a seeded Random, so the order of the draws is part of the result:
 * one draw more or less shifts everything after it. Generation makes all labels first, so that a
 * link can quote a heading further down. The change pass never decodes: it reads a line's depth
 * from its leading "^." pairs and edits fields by their "^" tags.
 */
#include "ThesaurusGenerator.h"

#include <wx/string.h>

#include <algorithm>
#include <string_view>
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
        // The state itself only steps by an odd constant, so it passes through all 2^64 values
        // before it repeats; the mixing below works on a copy.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must not be 0, as the remainder would be undefined.
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    bool Chance(unsigned percent) { return Below(100) < percent; }

private:
    uint64_t state;
};

// Each letter here exists in Windows-1250 as well as in Unicode, and a new syllable must keep to
// that, so that either encoding can hold the labels.
const wchar_t* const CzechSyllables[] = {L"ko", L"vá", L"ře", L"ší", L"ně", L"tu", L"dlo", L"če", L"mý", L"ží",
                                         L"pra", L"hů", L"lé", L"sto", L"ďá", L"ťo", L"bě", L"zá", L"no", L"ky"};
const wchar_t* const EnglishSyllables[] = {L"ka", L"ter", L"son", L"mi", L"lo", L"gra", L"phy", L"tion", L"al",
                                           L"en", L"ri", L"ver", L"mo", L"dern", L"sci", L"ence", L"art", L"ist"};

template <size_t N>
std::wstring Word(Random& random, const wchar_t* const (&syllables)[N])
{
    std::wstring word;
    // Two to four syllables.
    const size_t count = 2 + random.Below(3);
    for (size_t i = 0; i < count; ++i)
        word += syllables[random.Below(N)];
    return word;
}

} // namespace

size_t LargeSubtreeSize(size_t headings)
{
    // The half takes over below 20,000 headings: 30,000 give 10,000, 8,000 give 4,000, and a
    // single heading gives 0.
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
            // Of 100 steps, 30 go one level down, 25 go back to a depth between 1 and the present
            // one, and the rest stay. Going down by one at a time keeps a line from skipping a
            // level.
            const size_t step = random.Below(100);
            // Forcing the top level at index block ends the first subtree after headings 0 to
            // block - 1. Later on the depth is reset by chance: with 24,000 headings the odds are
            // 1 in 2,000, so the 14,000 after the block see about seven resets. The max keeps the
            // divisor above 0 for fewer than 12 headings.
            if (i == block || (i > block && random.Below(std::max<size_t>(headings / 12, 1)) == 0))
                depth = 0;
            else if (step < 30 && depth < 15)
                ++depth;
            else if (step >= 75 && depth > 1)
                depth = 1 + static_cast<int>(random.Below(static_cast<size_t>(depth)));
            // Heading 0 leaves the depth at 0, so without this a step of 30 or more would make
            // heading 1 a second top-level heading.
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
        // Drawn once and used for both languages, so that a Czech link and its English parallel
        // name the same heading. A link may repeat or point at its own heading.
        std::vector<size_t> links;
        if (random.Chance(30))
        {
            const size_t count = 1 + random.Below(3);
            for (size_t k = 0; k < count; ++k)
                links.push_back(random.Below(headings));
        }
        // A dead link ends in a word where real labels end in their number, so it can match no
        // heading.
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

namespace
{

int LineDepth(std::string_view line)
{
    int depth = 0;
    // The size test keeps both reads inside the line. "^.^._x" matches at 0 and 2, fails at 4, and
    // gives depth 2.
    while (line.size() >= 2 * static_cast<size_t>(depth) + 2 && line[2 * depth] == '^' && line[2 * depth + 1] == '.')
        ++depth;
    return depth;
}

// Appends text to the value of the field with this tag; adds the field when
// the record has none.
std::string AppendToField(std::string_view record, char tag, std::string_view text)
{
    std::string out(record);
    // The braces make a string of two characters; parentheses would take '^' as a repeat count.
    const size_t field = out.find(std::string{'^', tag});
    if (field == std::string::npos)
        return out + '^' + tag + std::string(text);
    // The value runs to the next "^", or to the end for the last field, where find gives npos and
    // min turns that into the size.
    const size_t end = std::min(out.find('^', field + 1), out.size());
    out.insert(end, text);
    return out;
}

std::string RemoveFirstReference(std::string_view record)
{
    std::string out(record);
    // The tags a, b, d and e are the references, so labels are passed over: "^_ko 1^bte 2^cka 1"
    // becomes "^_ko 1^cka 1". A record without references comes back unchanged.
    for (size_t at = out.find('^'); at != std::string::npos && at + 1 < out.size(); at = out.find('^', at + 1))
        if (std::string_view("abde").find(out[at + 1]) != std::string_view::npos)
        {
            out.erase(at, std::min(out.find('^', at + 1), out.size()) - at);
            break;
        }
    return out;
}

} // namespace

std::string ChangeHeadings(const std::string& thesaurus, uint64_t seed, size_t oneIn)
{
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < thesaurus.size();)
    {
        // A last line without CRLF ends at the text's size; start then lands beyond it and the
        // loop stops.
        const size_t end = std::min(thesaurus.find("\r\n", start), thesaurus.size());
        lines.emplace_back(thesaurus.data() + start, end - start);
        start = end + 2;
    }
    // Worked out beforehand, because telling a leaf needs the depth of the line after it.
    std::vector<int> depths(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        depths[i] = LineDepth(lines[i]);

    enum Change
    {
        Relabel,
        Move,
        Add,
        Delete,
        EnglishLabel,
        References,
        // Serves both as the number of kinds to draw from and as the value for "no change".
        ChangeKinds
    };
    Random random(seed);
    std::string out;
    out.reserve(thesaurus.size() + thesaurus.size() / 50);
    auto emit = [&out](int depth, std::string_view record) {
        for (int d = 0; d < depth; ++d)
            out += "^.";
        out += record;
        out += "\r\n";
    };
    // Moved leaves become the first children of a heading further on, or
    // top-level headings at the end.
    std::vector<std::vector<std::string_view>> movedUnder(lines.size());
    std::vector<std::string_view> movedToEnd;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const int depth = depths[i];
        const std::string_view record = lines[i].substr(2 * static_cast<size_t>(depth));
        // A heading has children exactly when the next line is deeper.
        const bool leaf = i + 1 == lines.size() || depths[i + 1] <= depth;
        // A heading that receives moved ones stays as it is.
        int change = ChangeKinds;
        // Were a receiving heading moved or deleted, the records waiting for it would end up under
        // some other heading. It also takes no draw. oneIn must be at least 1.
        if (movedUnder[i].empty() && random.Below(oneIn) == 0)
            change = static_cast<int>(random.Below(ChangeKinds));
        if (!leaf && (change == Move || change == Delete))
            change = EnglishLabel; // would take its children along
        switch (change)
        {
            case Relabel: emit(depth, AppendToField(record, '_', " (changed)")); break;
            case Move:
                // The target is 1 to 1,000 lines ahead, never behind, so its list is still to be
                // written when the loop gets there. The record was cut free of its depth and takes
                // the new parent's.
                if (const size_t to = i + 1 + random.Below(1000); to < lines.size())
                    movedUnder[to].push_back(record);
                else
                    movedToEnd.push_back(record);
                break;
            case Add:
                emit(depth, record);
                emit(depth + 1, "^_added heading " + std::to_string(i) + "^cadded heading " + std::to_string(i));
                break;
            case Delete: break;
            case EnglishLabel: emit(depth, AppendToField(record, 'c', " (changed)")); break;
            case References:
                emit(depth, RemoveFirstReference(record) + "^aadded reference " + std::to_string(i));
                break;
            default: emit(depth, record); break;
        }
        // Written right after the heading's own line and before its old children, which come in
        // later rounds. Only leaves are moved, so no line that follows can lose its parent.
        for (std::string_view moved : movedUnder[i])
            emit(depth + 1, moved);
    }
    for (std::string_view moved : movedToEnd)
        emit(0, moved);
    return out;
}
