#include "core/BatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{

struct Numbers
{
    std::vector<int> Values;
};

} // namespace

// A producer's failure comes to the consumer only after every batch made
// before it, in order.
TEST(BatchQueue, FailureComesAfterTheBatchesBeforeIt)
{
    BatchQueue<Numbers> queue;
    std::thread producer([&] {
        try
        {
            auto batch = std::make_unique<Numbers>();
            for (int i = 0; i < 10; ++i)
            {
                batch->Values.push_back(i);
                EXPECT_TRUE(queue.Put(batch));
            }
            throw std::runtime_error("parser failed");
        }
        catch (...)
        {
            queue.Finish(std::current_exception());
        }
    });
    std::vector<int> taken;
    try
    {
        while (auto batch = queue.Take())
            taken.insert(taken.end(), batch->Values.begin(), batch->Values.end());
        ADD_FAILURE() << "the failure did not come";
    }
    catch (const std::runtime_error& failure)
    {
        EXPECT_STREQ(failure.what(), "parser failed");
    }
    producer.join();
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A consumer that stops lets go a producer waiting for room, and the producer
// learns that it stopped.
TEST(BatchQueue, StopReleasesAWaitingProducer)
{
    BatchQueue<Numbers> queue;
    std::atomic<size_t> handed = 0;
    bool lastPut = true;
    std::thread producer([&] {
        auto batch = std::make_unique<Numbers>();
        while ((lastPut = queue.Put(batch)))
            ++handed;
        queue.Finish();
    });
    // Nothing is taken: the producer fills what may be in flight and waits.
    while (handed < BatchQueue<Numbers>::InFlight)
        std::this_thread::yield();
    queue.Stop();
    producer.join();
    EXPECT_FALSE(lastPut);
    EXPECT_EQ(handed.load(), BatchQueue<Numbers>::InFlight);
    auto batch = std::make_unique<Numbers>();
    EXPECT_FALSE(queue.Put(batch)) << "a Put after the stop";
}

// A batch given back is the next one the producer fills.
TEST(BatchQueue, ReturnedBatchIsFilledAgain)
{
    BatchQueue<Numbers> queue;
    auto batch = std::make_unique<Numbers>();
    ASSERT_TRUE(queue.Put(batch));
    std::unique_ptr<Numbers> taken = queue.Take();
    Numbers* const given = taken.get();
    queue.Return(std::move(taken));
    ASSERT_TRUE(queue.Put(batch));
    EXPECT_EQ(batch.get(), given);
    queue.Finish();
    EXPECT_NE(queue.Take(), nullptr);
    EXPECT_EQ(queue.Take(), nullptr);
}
