#include "core/RecordArena.h"
#include "core/RecordText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr size_t ChunkBytes = size_t{2} << 20;

// Every chunk but the one being filled goes back once nothing in it is used.
void ExpectNothingHeldBeyond(size_t before)
{
    EXPECT_LE(RecordArena::BytesHeld(), std::max(before, ChunkBytes));
}

std::string Pattern(size_t length, size_t seed)
{
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    return text;
}

} // namespace

TEST(RecordArena, KeepsTextsOfEveryLengthWhole)
{
    // Around the one- and two-byte length prefixes, up to texts that need a
    // chunk of their own and texts larger than a whole chunk.
    const size_t lengths[] = {1, 2, 127, 128, 129, 16383, 16384, 16385, ChunkBytes / 2, ChunkBytes / 2 + 1,
                              ChunkBytes, 5 * ChunkBytes + 3};
    std::vector<RecordText> texts;
    for (size_t i = 0; i < std::size(lengths); ++i)
        texts.push_back(RecordText::FromUtf8(Pattern(lengths[i], i)));
    for (size_t i = 0; i < std::size(lengths); ++i)
        EXPECT_EQ(texts[i].View(), Pattern(lengths[i], i)) << lengths[i];

    EXPECT_TRUE(RecordText::FromUtf8("").empty());
    EXPECT_EQ(RecordText().View(), "");
}

TEST(RecordArena, GivesChunksBackWhenTheirTextsGo)
{
    const size_t before = RecordArena::BytesHeld();
    {
        // About 20 MB in texts of 1 to 200 bytes, released in random order.
        std::vector<RecordText> texts;
        for (size_t i = 0; i < 200000; ++i)
            texts.push_back(RecordText::FromUtf8(Pattern(1 + i % 200, i)));
        EXPECT_GE(RecordArena::BytesHeld(), before + 15 * ChunkBytes / 2);
        for (size_t i = 0; i < texts.size(); i += 997)
            ASSERT_EQ(texts[i].View(), Pattern(1 + i % 200, i));
        std::shuffle(texts.begin(), texts.end(), std::mt19937(7));
        texts.clear();
    }
    ExpectNothingHeldBeyond(before);

    const size_t beforeLarge = RecordArena::BytesHeld();
    {
        const RecordText large = RecordText::FromUtf8(Pattern(8 * ChunkBytes, 1));
        EXPECT_GE(RecordArena::BytesHeld(), beforeLarge + 8 * ChunkBytes);
    }
    EXPECT_EQ(RecordArena::BytesHeld(), beforeLarge);
}

TEST(RecordArena, TypingIntoAListDoesNotGrowTheArena)
{
    // Each keystroke stores the panel's whole text anew.
    RecordText list;
    list = wxString(Pattern(300, 0));
    const size_t before = RecordArena::BytesHeld();
    wxString typed = wxString::FromUTF8(Pattern(300, 0));
    for (int i = 0; i < 100000; ++i)
    {
        typed[static_cast<size_t>(i) % typed.length()] = wxUniChar('A' + i % 26);
        list = typed;
    }
    EXPECT_EQ(list, typed);
    ExpectNothingHeldBeyond(before);
}

TEST(RecordArena, CopiesAndMovesOwnTheirTexts)
{
    RecordText original = "Praha";
    RecordText copy = original;
    original = "Brno";
    EXPECT_EQ(copy, "Praha");
    EXPECT_EQ(original, "Brno");

    RecordText moved = std::move(copy);
    EXPECT_EQ(moved, "Praha");
    EXPECT_TRUE(copy.empty()); // NOLINT: a moved-from text is empty by design

    moved = moved; // self-assignment keeps the text
    EXPECT_EQ(moved, "Praha");
    original.clear();
    EXPECT_TRUE(original.empty());
}

TEST(RecordArena, ObjectsDoNotOverlapAndGoBack)
{
    const size_t before = RecordArena::BytesHeld();
    constexpr size_t Count = 100000;
    constexpr size_t Size = 64;
    std::vector<void*> objects;
    for (size_t i = 0; i < Count; ++i)
    {
        void* object = RecordArena::AllocateObject(Size);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(object) % 8, 0u);
        std::memset(object, static_cast<int>(i % 251), Size);
        objects.push_back(object);
        // Texts stored between objects do not disturb their alignment.
        if (i % 3 == 0)
            RecordArena::ReleaseText(RecordArena::StoreText("odd"));
    }
    for (size_t i = 0; i < Count; ++i)
    {
        const auto* bytes = static_cast<const unsigned char*>(objects[i]);
        ASSERT_TRUE(std::all_of(bytes, bytes + Size, [&](unsigned char b) { return b == i % 251; })) << i;
    }
    std::shuffle(objects.begin(), objects.end(), std::mt19937(11));
    for (void* object : objects)
        RecordArena::FreeObject(object, Size);
    ExpectNothingHeldBeyond(before);
}
