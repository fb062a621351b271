/*
 * Shares numbered calls among threads that draw the next number from one atomic counter, the
 * caller's thread working too.
 */
#include "every_core.h"

#include "process.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void on_every_core(std::size_t count, const std::function<void(std::size_t)> &each,
                   std::size_t least, std::size_t most)
{
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            each(i);
    };
    const std::size_t cores = std::min<std::size_t>(usable_cores(), most);
    // With 200 calls, a least of 64 and 8 cores, 3 threads join the caller; 63 calls start none.
    std::vector<std::thread> others(std::min<std::size_t>(cores - 1, count / least));
    std::generate(others.begin(), others.end(), [&] { return std::thread(work); });
    work();
    for (std::thread &t : others)
        t.join();
}

void look_in_parts(std::size_t count, const std::function<void(std::size_t, std::size_t)> &each)
{
    constexpr std::size_t kPart = 4096;
    constexpr std::size_t kMostThreads = 4;
    // 10000 items make 3 parts, the last from 8192 to 10000.
    on_every_core(
        (count + kPart - 1) / kPart,
        [&](std::size_t part) { each(part * kPart, std::min(count, (part + 1) * kPart)); }, 1,
        kMostThreads);
}
