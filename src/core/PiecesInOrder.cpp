#include "core/PiecesInOrder.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

bool MakePiecesInOrder(size_t pieces, size_t ahead, const std::function<std::string(size_t piece)>& make,
                       const std::function<bool(std::string_view)>& sink)
{
    if (pieces < 2)
        return pieces == 0 || sink(make(0));
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<std::string>> made(pieces);
    size_t next = 0;     // the next piece to make
    size_t handedOn = 0; // pieces given to the sink
    bool stop = false;

    // The next piece to make, taken under the lock; none when all are taken
    // or the pieces waiting would be too many.
    auto take = [&](std::optional<size_t>& piece) {
        if (next == pieces || next >= handedOn + ahead)
            return false;
        piece = next++;
        return true;
    };
    auto makeAndPut = [&](std::unique_lock<std::mutex>& lock, size_t piece) {
        lock.unlock();
        std::string text = make(piece);
        lock.lock();
        made[piece] = std::move(text);
        changed.notify_all();
    };

    const std::jthread helper([&] {
        std::unique_lock lock(mutex);
        for (;;)
        {
            std::optional<size_t> piece;
            changed.wait(lock, [&] { return stop || next == pieces || take(piece); });
            if (!piece)
                return;
            makeAndPut(lock, *piece);
        }
    });
    // Stopped also when this thread leaves by an exception, so that the
    // join in the helper's destructor cannot wait forever.
    struct StopOnExit
    {
        std::mutex& Mutex;
        std::condition_variable& Changed;
        bool& Stop;
        ~StopOnExit()
        {
            const std::lock_guard lock(Mutex);
            Stop = true;
            Changed.notify_all();
        }
    } stopOnExit{mutex, changed, stop};

    std::unique_lock lock(mutex);
    while (handedOn < pieces)
    {
        if (made[handedOn])
        {
            const std::string text = std::move(*made[handedOn]);
            made[handedOn].reset();
            lock.unlock();
            if (!sink(text))
                return false;
            lock.lock();
            ++handedOn;
            changed.notify_all();
            continue;
        }
        if (std::optional<size_t> piece; take(piece))
        {
            makeAndPut(lock, *piece);
            continue;
        }
        changed.wait(lock, [&] { return made[handedOn].has_value(); });
    }
    return true;
}
