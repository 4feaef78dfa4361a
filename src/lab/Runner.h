#pragma once
// Plays numbered jobs on worker threads and keeps the results by number, so what comes out is
// the same for any number of workers. Each worker makes its own state once (a match and a bot)
// and reuses it for every job it takes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Brackle::Quillory::Lab {

struct RunProgress {
    int done = 0;
    int total = 0;
    std::uint64_t moves = 0;
    double seconds = 0;
};

// `makeWorker()` gives a callable `worker(int job, std::uint64_t& moves) -> Result`; it is
// called on the worker's thread. `onProgress` runs on the calling thread about every
// `every` while the jobs run, and once at the end. An exception in a job stops the run and
// is thrown again here.
template <typename Result, typename MakeWorker>
std::vector<Result> RunJobs(int count, int jobs, MakeWorker makeWorker,
                            const std::function<void(const RunProgress&)>& onProgress = {},
                            std::chrono::milliseconds every = std::chrono::milliseconds(200)) {
    std::vector<Result> results(static_cast<std::size_t>(std::max(count, 0)));
    std::atomic<int> next{0}, done{0};
    std::atomic<std::uint64_t> moves{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorLock;
    const auto start = std::chrono::steady_clock::now();
    auto body = [&] {
        try {
            auto worker = makeWorker();
            for (int i; !failed && (i = next.fetch_add(1)) < count;) {
                std::uint64_t m = 0;
                results[static_cast<std::size_t>(i)] = worker(i, m);
                moves.fetch_add(m, std::memory_order_relaxed);
                done.fetch_add(1, std::memory_order_release);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(errorLock);
            if (!error) error = std::current_exception();
            failed = true;
        }
    };
    const int workers = std::clamp(jobs, 1, std::max(count, 1));
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (int w = 0; w < workers; ++w) threads.emplace_back(body);
    auto report = [&] {
        if (!onProgress) return;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        onProgress(RunProgress{done.load(std::memory_order_acquire), count, moves.load(), s});
    };
    auto last = start;
    while (done.load(std::memory_order_acquire) < count && !failed) {
        std::this_thread::sleep_for(std::min(every, std::chrono::milliseconds(50)));
        if (std::chrono::steady_clock::now() - last >= every) {
            last = std::chrono::steady_clock::now();
            report();
        }
    }
    for (auto& t : threads) t.join();
    if (error) std::rethrow_exception(error);
    report();
    return results;
}

}  // namespace Brackle::Quillory::Lab
