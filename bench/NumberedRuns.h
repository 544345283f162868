// Numbered pieces of work spread over threads, their results in number order.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// `work(state, index)` for every index below `count` on `threads` threads. Each thread first makes a
// state of its own with `makeState()`: finders keep their scratch images, so one serves one thread.
template <class Result, class MakeState, class Work>
std::vector<Result> RunNumbered(std::size_t count, int threads, MakeState makeState, Work work)
{
    std::vector<Result> results(count);
    std::atomic<std::size_t> next = 0;
    const auto run = [&] {
        auto state = makeState();
        for (std::size_t index = next++; index < count; index = next++)
            results[index] = work(state, index);
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(run);
    for (std::thread& thread : pool)
        thread.join();
    return results;
}
