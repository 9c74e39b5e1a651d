#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

// The batches between a parsing thread (the producer) and the thread that
// takes what it parsed (the consumer): a few in flight at most, so that memory
// stays bounded whatever the input's size, handed over in the order made.
// The consumer may stop the producer at any time; the producer's failure
// reaches the consumer after every batch made before it.
template <class Batch>
class BatchQueue
{
public:
    static constexpr size_t InFlight = 4;

    // The producer's side: the filled batch handed over, waiting while too
    // many are in flight, and an empty one to fill in its place (one the
    // consumer gave back, if any). False once the consumer stopped.
    bool Put(std::unique_ptr<Batch>& batch)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stopped || filled.size() < InFlight; });
        if (stopped)
            return false;
        filled.push_back(std::move(batch));
        if (!emptied.empty())
        {
            batch = std::move(emptied.back());
            emptied.pop_back();
        }
        else
            batch = std::make_unique<Batch>();
        changed.notify_all();
        return true;
    }
    // The producer's last word: no more batches, and why, if it failed.
    void Finish(std::exception_ptr failure = nullptr)
    {
        std::lock_guard lock(mutex);
        finished = true;
        this->failure = failure;
        changed.notify_all();
    }

    // The consumer's side: the next batch, or null once the producer
    // finished; its failure is thrown here once every batch before it was
    // taken.
    std::unique_ptr<Batch> Take()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return finished || !filled.empty(); });
        if (filled.empty())
        {
            if (failure)
                std::rethrow_exception(failure);
            return nullptr;
        }
        std::unique_ptr<Batch> batch = std::move(filled.front());
        filled.pop_front();
        changed.notify_all();
        return batch;
    }
    // A batch taken and cleared, for the producer to fill again.
    void Return(std::unique_ptr<Batch> batch)
    {
        std::lock_guard lock(mutex);
        emptied.push_back(std::move(batch));
    }
    // The consumer wants no more: a producer waiting to hand over is let go,
    // and every later Put fails.
    void Stop()
    {
        std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    }
    // Once the producer ended: frees the batches never taken, on the calling
    // thread.
    void Drop()
    {
        std::lock_guard lock(mutex);
        filled.clear();
        emptied.clear();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::unique_ptr<Batch>> filled;
    std::vector<std::unique_ptr<Batch>> emptied;
    bool stopped = false, finished = false;
    std::exception_ptr failure;
};
