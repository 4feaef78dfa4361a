#pragma once
// The only two ways work crosses threads: a serial background worker (one job at a time, in
// the order posted) and a queue of work posted back to the main loop.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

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
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread.get_id(); }

    // The process-wide worker for record files.
    static SerialWorker& Shared();

private:
    void Run();
    std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<std::function<void()>> jobs;
    std::uint64_t posted = 0, finished = 0;
    bool stopping = false;
    std::thread thread;
};

// Work handed to the main loop from any thread; the loop drains it once per frame.
class MainLoopQueue {
public:
    void Post(std::function<void()> work);
    // Runs what was queued before the call; work posted while draining waits for the next frame.
    void Drain();
    std::size_t Pending() const;
    static MainLoopQueue& Shared();

private:
    mutable std::mutex mutex;
    std::deque<std::function<void()>> queue;
};

}  // namespace Brackle::Engine
