// Pieces made on two threads reach the sink in order, no more than the
// given number waiting, and a sink that refuses one stops the rest.

#include "core/PiecesInOrder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

TEST(PiecesInOrder, ReachTheSinkInOrderAndNeverTooFarAhead)
{
    for (const size_t pieces : {0u, 1u, 2u, 3u, 200u})
    {
        constexpr size_t Ahead = 3;
        std::atomic<size_t> handedOn = 0;
        std::atomic<bool> tooFarAhead = false;
        std::vector<std::string> got;
        const bool written = MakePiecesInOrder(
            pieces, Ahead,
            [&](size_t piece) {
                if (piece >= handedOn + Ahead)
                    tooFarAhead = true;
                return std::to_string(piece);
            },
            [&](std::string_view text) {
                // A slow sink: unbounded, the pieces would pile up.
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                got.emplace_back(text);
                ++handedOn;
                return true;
            });
        EXPECT_TRUE(written);
        EXPECT_FALSE(tooFarAhead) << pieces;
        std::vector<std::string> expected;
        for (size_t piece = 0; piece < pieces; ++piece)
            expected.push_back(std::to_string(piece));
        EXPECT_EQ(got, expected);
    }
}

TEST(PiecesInOrder, ASinkThatRefusesStopsTheRest)
{
    std::vector<std::string> got;
    const bool written = MakePiecesInOrder(
        100, 4, [](size_t piece) { return std::to_string(piece); },
        [&](std::string_view text) {
            got.emplace_back(text);
            return got.size() < 5;
        });
    EXPECT_FALSE(written);
    EXPECT_EQ(got, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}
