/*
 * Checks a list of texts, each tied to a heading or to none, that keeps the texts whole and
 * shortens them just for showing. Two helpers read a list back by index as plain vectors, so a
 * test can compare contents and order at once. The tests add entries singly or in bulk, remove
 * them by heading and ask which headings are still named, mixing the steps so that a lookup made
 * early must keep up with later changes.
 */
#include "core/ListEntries.h"

#include "core/ShortenedText.h"

#include <gtest/gtest.h>

namespace
{

// Stand-ins for tree item ids: only their addresses count.
int A, B, C;

std::vector<std::string> Texts(const ListEntries& list)
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < list.Count(); ++i)
        texts.emplace_back(list.Text(i));
    return texts;
}

std::vector<ListEntries::Heading> Headings(const ListEntries& list)
{
    std::vector<ListEntries::Heading> headings;
    for (size_t i = 0; i < list.Count(); ++i)
        headings.push_back(list.HeadingOf(i));
    return headings;
}

} // namespace

TEST(ListEntries, KeepsTextsWholeAndShowsThemShortened)
{
    // The first letter is two bytes but one character, so the text has MaxShownCharacters + 6
    // characters and one byte more; a limit counted in bytes would miss the length checked below.
    const std::string longText = "\xC5\xBE" + std::string(MaxShownCharacters + 5, 'x');
    ListEntries list;
    list.Add(std::string_view("first"), &A);
    list.Add(wxString::FromUTF8("\xC5\xBEluť"), nullptr);
    list.Add(std::string_view(), &B);
    list.Add(std::string_view(longText), &C);

    EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "\xC5\xBElu\xC5\xA5", "", longText}));
    EXPECT_EQ(Headings(list), (std::vector<ListEntries::Heading>{&A, nullptr, &B, &C}));
    EXPECT_EQ(list.Shown(1), wxString::FromUTF8("\xC5\xBElu\xC5\xA5"));
    EXPECT_EQ(list.Shown(3), ShortenedText(longText));
    EXPECT_EQ(list.Shown(3).length(), MaxShownCharacters + 1);
    // Index 3 is the long text. A list without entries has no index to give and answers npos.
    EXPECT_EQ(list.Longest(), 3u);
    EXPECT_EQ(ListEntries().Longest(), std::string_view::npos);

    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.Names(&A));
}

TEST(ListEntries, RemovesTheEntriesOfHeadingsKeepingTheOthersInOrder)
{
    ListEntries list;
    for (auto [text, heading] : std::initializer_list<std::pair<const char*, ListEntries::Heading>>{
             {"a1", &A}, {"b1", &B}, {"a2", &A}, {"none", nullptr}, {"c", &C}, {"a3", &A}, {"b2", &B}})
        list.Add(std::string_view(text), heading);
    EXPECT_TRUE(list.Names(&A));
    // The entry "none" carries nullptr, but that stands for no heading, so it is not found as one.
    EXPECT_FALSE(list.Names(nullptr));

    // Removed before the fifth entry: a1, a2.
    EXPECT_EQ(list.Remove({&A}, 4), 2u);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b1", "none", "c", "b2"}));
    EXPECT_EQ(Headings(list), (std::vector<ListEntries::Heading>{&B, nullptr, &C, &B}));
    EXPECT_FALSE(list.Names(&A));
    EXPECT_TRUE(list.Names(&B));

    // Nothing named: nothing changes.
    EXPECT_EQ(list.Remove({&A, nullptr}, 4), 0u);
    // The nullptr in the set does not take the entry "none" with it.
    EXPECT_EQ(list.Count(), 4u);

    // Appended after the headings were looked up once, still known.
    list.Add(std::string_view("a4"), &A);
    EXPECT_TRUE(list.Names(&A));
    // Takes out b1, b2 and a4, but counts b1 alone, the one that stood before index 1.
    EXPECT_EQ(list.Remove({&B, &A}, 1), 1u);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"none", "c"}));
    EXPECT_FALSE(list.Names(&A));
    EXPECT_FALSE(list.Names(&B));
    EXPECT_TRUE(list.Names(&C));
    // The count is 0 although c is removed: without a second argument an entry at index 1 is not
    // counted.
    EXPECT_EQ(list.Remove({&C}), 0u);
    EXPECT_EQ(Texts(list), std::vector<std::string>{"none"});
}

TEST(ListEntries, ManyAtOnceAfterOthersAsOneByOne)
{
    // Enough texts of differing lengths that each thread copies many.
    std::vector<std::string> texts;
    // A letter repeated i % 7 times, then the number: 8 gives "i8", 9 gives "jj9", 14 just "14".
    // No two texts are alike, so an entry out of order shows.
    for (size_t i = 0; i < 1001; ++i)
        texts.push_back(std::string(i % 7, char('a' + i % 26)) + std::to_string(i));
    const auto headingOf = [](size_t i) -> ListEntries::Heading { return i % 3 == 0 ? &A : i % 3 == 1 ? &B : nullptr; };

    ListEntries oneByOne, many;
    for (ListEntries* list : {&oneByOne, &many})
    {
        list->Add(std::string_view("before"), &C);
        EXPECT_TRUE(list->Names(&C)); // looked up once before the rest comes
    }
    for (size_t i = 0; i < texts.size(); ++i)
        oneByOne.Add(std::string_view(texts[i]), headingOf(i));
    many.AddMany(texts.size(), [&](size_t i) { return std::string_view(texts[i]); }, headingOf);

    EXPECT_EQ(Texts(many), Texts(oneByOne));
    EXPECT_EQ(Headings(many), Headings(oneByOne));
    EXPECT_TRUE(many.Names(&A));
    EXPECT_TRUE(many.Names(&C));

    ListEntries none;
    none.AddMany(0, [](size_t) { return std::string_view(); }, [](size_t) { return ListEntries::Heading(); });
    EXPECT_TRUE(none.Empty());
}
