// The text numbering the checks use: exact bytes, first-come numbers, and a
// table that grows past the size it was given.

#include "core/TextIndex.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextIndex, NumbersDistinctTextsInTheOrderFirstAdded)
{
    TextIndex index(2);
    const std::vector<std::string> texts{"river", "River", "river ", "", "river", "\xC3\xA1", ""};
    std::vector<uint32_t> ids;
    for (const std::string& text : texts)
        ids.push_back(index.Add(text));
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 2, 3, 0, 4, 3}));
    EXPECT_EQ(index.size(), 5u);
    EXPECT_EQ(index.Find("River"), 1u);
    EXPECT_EQ(index.Find(""), 3u);
    EXPECT_EQ(index.Find("rive"), TextIndex::None);
    EXPECT_EQ(index.Text(2), "river ");

    // Far more texts than it was sized for.
    std::vector<std::string> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back("heading " + std::to_string(i));
    for (const std::string& text : many)
        index.Add(text);
    EXPECT_EQ(index.size(), 5005u);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(index.Find(many[static_cast<size_t>(i)]), static_cast<uint32_t>(5 + i));
    EXPECT_EQ(index.Find("heading 5000"), TextIndex::None);
}
