#pragma once

#include <QThreadPool>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

// Runs `work(0)` ... `work(count - 1)` on up to `threads` threads and hands each
// outcome to `deliver` on the calling thread, in index order, as soon as it and all
// before it are done. At most a few jobs per thread run ahead of the next outcome to
// deliver, so the outcomes waiting (pictures, for the scan) stay few.
template<typename Outcome>
void runOrdered(int count, int threads, const std::function<Outcome(int)> &work,
                const std::function<void(int, Outcome &&)> &deliver)
{
    if (threads <= 1) {
        for (int index = 0; index < count; ++index)
            deliver(index, work(index));
        return;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    std::mutex mutex;
    std::condition_variable done;
    std::map<int, Outcome> finished;
    const int ahead = 2 * threads;
    int started = 0;
    auto startUpTo = [&](int limit) {
        for (; started < std::min(limit, count); ++started) {
            const int index = started;
            pool.start([&, index] {
                Outcome outcome = work(index);
                const std::lock_guard lock(mutex);
                finished.emplace(index, std::move(outcome));
                done.notify_one();
            });
        }
    };
    for (int next = 0; next < count; ++next) {
        startUpTo(next + ahead);
        std::optional<Outcome> outcome;
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return finished.count(next) != 0; });
            const auto it = finished.find(next);
            outcome.emplace(std::move(it->second));
            finished.erase(it);
        }
        deliver(next, std::move(*outcome));
    }
}
