// The table behind the label index: a multiset of (hash, number) pairs.

#include "core/LabelTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::multiset<uint32_t> NumbersUnder(const LabelTable& table, uint32_t hash)
{
    std::multiset<uint32_t> numbers;
    table.ForEach(hash, [&](uint32_t number) {
        numbers.insert(number);
        return true;
    });
    return numbers;
}

} // namespace

// Inserts and erases in random order agree with a plain multiset, also where
// many pairs share a hash, runs of slots wrap round the end of the table (the
// largest hashes live in its last slots) and the table grows meanwhile.
TEST(LabelTable, AgreesWithAMultisetThroughInsertsAndErases)
{
    for (const uint32_t hashBase : {0u, 0xFFFFFF00u})
    {
        SCOPED_TRACE(hashBase);
        std::mt19937 random(7);
        LabelTable table;
        std::multiset<std::pair<uint32_t, uint32_t>> held;
        auto randomHash = [&] { return hashBase + static_cast<uint32_t>(random() % 40) * 3; };
        for (int step = 0; step < 4000; ++step)
        {
            const bool insert = held.empty() || random() % 3 != 0;
            if (insert)
            {
                const uint32_t hash = randomHash();
                const uint32_t number = 1 + static_cast<uint32_t>(random() % 50);
                table.Insert(hash, number);
                held.emplace(hash, number);
            }
            else
            {
                auto victim = held.begin();
                std::advance(victim, static_cast<long>(random() % held.size()));
                ASSERT_TRUE(table.Erase(victim->first, victim->second));
                held.erase(victim);
            }
            ASSERT_EQ(table.Size(), held.size());
            if (step % 50 == 0 || step > 3900)
                for (uint32_t h = 0; h < 120; h += 3)
                {
                    std::multiset<uint32_t> expected;
                    for (const auto& [hash, number] : held)
                        if (hash == hashBase + h)
                            expected.insert(number);
                    ASSERT_EQ(NumbersUnder(table, hashBase + h), expected) << "step " << step << " hash " << h;
                }
        }
        // A pair not held is not erased, nor is another pair in its place.
        const size_t size = table.Size();
        EXPECT_FALSE(table.Erase(hashBase + 1, 1));
        EXPECT_FALSE(table.Erase(hashBase, 999));
        EXPECT_EQ(table.Size(), size);
        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_EQ(table.Bytes(), 0u);
        EXPECT_TRUE(NumbersUnder(table, hashBase).empty());
        EXPECT_FALSE(table.Erase(hashBase, 1));
    }
}

// Reserved room is taken without growing; past it, the table grows and keeps
// every pair.
TEST(LabelTable, ReserveHoldsThatManyWithoutGrowing)
{
    LabelTable table;
    table.Reserve(1000);
    const size_t bytes = table.Bytes();
    for (uint32_t i = 1; i <= 1000; ++i)
        table.Insert(LabelTable::Hash(std::to_string(i)), i);
    EXPECT_EQ(table.Bytes(), bytes);
    table.Insert(LabelTable::Hash("1001"), 1001);
    EXPECT_GT(table.Bytes(), bytes);
    for (uint32_t i = 1; i <= 1001; ++i)
        EXPECT_EQ(NumbersUnder(table, LabelTable::Hash(std::to_string(i))).count(i), 1u) << i;
}

// One carrier is found; two namesakes are "several" until one of them takes
// another label; labels of one hash are told apart by the labels themselves.
TEST(LabelTable, CarriersOfALabel)
{
    std::map<uint32_t, std::string> labels = {{1, "Alpha"}, {2, "Twin"}, {3, "Twin"}, {4, "Beta"}};
    LabelTable table;
    for (const auto& [number, label] : labels)
        table.Insert(LabelTable::Hash(label), number);
    // A label held under another label's hash must not count for it.
    labels[5] = "Gamma";
    table.Insert(LabelTable::Hash("Alpha"), 5);
    auto carriers = [&](const std::string& label) {
        return CarriersOf(table, label, [&](uint32_t number) { return std::string_view(labels.at(number)); });
    };

    EXPECT_EQ(carriers("Alpha").One(), 1u);
    EXPECT_EQ(carriers("Alpha").Count, 1u);
    EXPECT_EQ(carriers("Beta").One(), 4u);
    EXPECT_EQ(carriers("Twin").Count, 2u);
    EXPECT_EQ(carriers("Twin").One(), 0u);
    EXPECT_EQ(carriers("Missing").Count, 0u);
    EXPECT_EQ(carriers("Missing").One(), 0u);
    EXPECT_EQ(carriers("").One(), 0u);

    ASSERT_TRUE(table.Erase(LabelTable::Hash("Twin"), 2));
    labels[2] = "Solo";
    table.Insert(LabelTable::Hash("Solo"), 2);
    EXPECT_EQ(carriers("Twin").One(), 3u);
    EXPECT_EQ(carriers("Solo").One(), 2u);
}
