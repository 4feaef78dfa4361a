#pragma once
// The only two ways work crosses threads: a serial background worker (one job at a time, in
// the order posted) and a queue of work posted back to the main loop.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A browser build without shared memory has no threads.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define QUILLORY_NO_THREADS 1
#else
#define QUILLORY_NO_THREADS 0
#endif

namespace Brackle::Engine {

// The thread that runs the main loop: the one that made the current Runtime. Lets main-thread
// code skip locks that only guard against other threads.
struct MainThread {
    static void MarkCurrent();
    // False before any runtime was made.
    static bool IsCurrent();
};

class SerialWorker {
public:
    SerialWorker();
    ~SerialWorker();  // finishes every queued job, then stops
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Returns the job's ticket; jobs run one at a time in ticket order.
    std::uint64_t Post(std::function<void()> job);
    // Waits until every job posted so far has run; false when the time ran out first.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Waits until the job with this ticket (and so every earlier one) has run.
    bool WaitFor(std::uint64_t ticket, std::chrono::milliseconds timeout);
#if QUILLORY_NO_THREADS
    bool OnWorkerThread() const { return runningJob; }
#else
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread.get_id(); }
#endif

    // The process-wide worker for record files.
    static SerialWorker& Shared();
    // Called from a job: `work` runs on the worker once that job counts as finished, so its
    // waiters do not wait for it (freeing what the job no longer needs). Elsewhere: at once.
    static void AfterThisJob(std::function<void()> work);

private:
    void Run();
    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<std::function<void()>> jobs;
    std::uint64_t posted = 0, finished = 0;
#if !QUILLORY_NO_THREADS
    // `finished` for waiters that have not taken the lock.
    std::atomic<std::uint64_t> finishedCount{0};
    static constexpr std::chrono::microseconds SPIN_BEFORE_SLEEP{2000};
#endif
    bool stopping = false;
#if QUILLORY_NO_THREADS
    // Without threads the jobs run on the main loop, in order, the frame after they were
    // posted; a wait runs them at once.
    void RunUntil(std::uint64_t ticket);
    bool runningJob = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
#else
    std::thread thread;
#endif
};

// Work handed to the main loop from any thread; the loop drains it once per frame.
class MainLoopQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was queued before the call; work posted while draining waits for the next frame.
    void Drain();
    std::size_t Pending() const;
    static MainLoopQueue& Shared();
    // Called (on the posting thread) after each Post, so a loop waiting for input wakes for
    // the work at once; set by the loop's owner, empty to stop.
    void SetWaker(std::function<void()> wake);

private:
    mutable std::mutex mutex;
    std::deque<std::function<void()>> queue;
    std::function<void()> waker;
};

}  // namespace Brackle::Engine
