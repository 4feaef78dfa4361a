/*
 * Runs background jobs in posting order and hands work back to the main loop. With
 * QUILLORY_NO_THREADS a job waits in the queue until the main loop or a waiting caller runs it
 * through RunUntil; otherwise a thread of the worker's own takes jobs in Run. In both builds
 * `posted` supplies the tickets and `finished` counts completed jobs, so a ticket is done once
 * `finished` has reached it. MainLoopQueue gathers work under a lock until Drain runs it on the
 * calling thread.
 */
#include "platform/engine/Threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {
std::atomic<std::thread::id> mainThread{};

// An exception leaving a thread's function ends the program, and in the build without threads it
// would leave `runningJob` set, so that no later job ran. A failed job therefore still counts as
// finished.
void RunGuarded(std::function<void()>& job) {
    try {
        job();
    } catch (const std::exception& e) {
        Logger::Get().Log(LogType::Exception, std::string("background job failed: ") + e.what());
    } catch (...) {
        Logger::Get().Log(LogType::Exception, "background job failed");
    }
}
}  // namespace

void MainThread::MarkCurrent() { mainThread.store(std::this_thread::get_id(), std::memory_order_release); }

// Until MarkCurrent is called the stored id is the default one, which matches no running thread,
// so this is false everywhere.
bool MainThread::IsCurrent() { return mainThread.load(std::memory_order_acquire) == std::this_thread::get_id(); }

#if QUILLORY_NO_THREADS

SerialWorker::SerialWorker() = default;

void SerialWorker::AfterThisJob(std::function<void()> work) { RunGuarded(work); }

SerialWorker::~SerialWorker() { RunUntil(posted); }

std::uint64_t SerialWorker::Post(std::function<void()> job) {
    jobs.push_back(std::move(job));
    const std::uint64_t ticket = ++posted;
    // The posted closure can outlive the worker; once `alive` is gone the lock fails and the
    // closure leaves the worker alone.
    std::weak_ptr<int> weak = alive;
    MainLoopQueue::Shared().Post([this, weak, ticket] {
        if (weak.lock()) RunUntil(ticket);
    });
    return ticket;
}

bool SerialWorker::WaitIdle(std::chrono::milliseconds) {
    RunUntil(posted);
    return true;
}

bool SerialWorker::WaitFor(std::uint64_t ticket, std::chrono::milliseconds) {
    RunUntil(ticket);
    return true;
}

void SerialWorker::RunUntil(std::uint64_t ticket) {
    // A job that posts or waits from inside a job leaves the rest to the outer loop.
    if (runningJob) return;
    // With 3 jobs posted and 1 finished, ticket 2 runs one job and leaves the third. A ticket
    // already reached by an earlier wait runs nothing.
    while (finished < ticket && !jobs.empty()) {
        std::function<void()> job = std::move(jobs.front());
        jobs.pop_front();
        runningJob = true;
        RunGuarded(job);
        runningJob = false;
        ++finished;
    }
}

#else

namespace {
// The running worker's list of work for after its current job.
thread_local std::vector<std::function<void()>>* afterJob = nullptr;
}  // namespace

void SerialWorker::AfterThisJob(std::function<void()> work) {
    // `afterJob` is set only on a worker's thread. Work from a job there is held until that job is
    // counted as finished, so waiters are not kept for it; from elsewhere it runs at once on the
    // caller.
    if (afterJob) afterJob->push_back(std::move(work));
    else RunGuarded(work);
}

SerialWorker::SerialWorker() : thread([this] { Run(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mutex);
        // Set under the lock, so the worker cannot miss it between checking its condition and
        // going to sleep. Jobs still queued run before join returns.
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

std::uint64_t SerialWorker::Post(std::function<void()> job) {
    std::uint64_t ticket;
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        ticket = ++posted;
    }
    wake.notify_one();
    return ticket;
}

bool SerialWorker::WaitIdle(std::chrono::milliseconds timeout) {
    std::uint64_t target;
    {
        std::lock_guard lock(mutex);
        target = posted;
    }
    return WaitFor(target, timeout);
}

bool SerialWorker::WaitFor(std::uint64_t ticket, std::chrono::milliseconds timeout) {
    // A record write takes a fraction of a millisecond; a waiter that went to sleep at once
    // paid the scheduler's wake-up on top of it, which on a busy machine was as long as the
    // write. So the first stretch of the wait yields instead of sleeping.
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto spin = std::min<Clock::duration>(SPIN_BEFORE_SLEEP, timeout);
    while (finishedCount.load(std::memory_order_acquire) < ticket) {
        if (Clock::now() - start >= spin) {
            std::unique_lock lock(mutex);
            // Only the rest of the timeout is slept: of 50 ms with 2 ms spent yielding, 48 remain.
            // The predicate reads `finished` under the mutex, so a job ending just before the
            // sleep is noticed.
            return done.wait_for(lock, timeout - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start),
                                 [&] { return finished >= ticket; });
        }
        std::this_thread::yield();
    }
    return true;
}

void SerialWorker::Run() {
    std::vector<std::function<void()>> after;
    after.reserve(4);
    afterJob = &after;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;  // stopping, and every job has run
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // The mutex is free while the job runs, so other threads, and the job itself, can post
        // meanwhile.
        RunGuarded(job);
        {
            std::lock_guard lock(mutex);
            ++finished;
            // A copy of `finished` that WaitFor can poll without taking the mutex.
            finishedCount.store(finished, std::memory_order_release);
        }
        done.notify_all();
        for (auto& work : after) RunGuarded(work);
        after.clear();
    }
}

#endif

SerialWorker& SerialWorker::Shared() {
    static SerialWorker worker;
    return worker;
}

void MainLoopQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(work));
    // Called with the mutex held, so the waker must not call back into this queue.
    if (waker) waker();
}

void MainLoopQueue::SetWaker(std::function<void()> wake) {
    std::lock_guard lock(mutex);
    waker = std::move(wake);
}

void MainLoopQueue::Drain() {
    std::unique_lock lock(mutex);
    // An empty deque still allocates, and this runs every frame: leave early when idle.
    if (queue.empty()) return;
    std::deque<std::function<void()>> now;
    // Taking the whole queue and unlocking lets the work post again without blocking; what it
    // posts waits for the next Drain, so work that reposts itself cannot keep this loop going.
    now.swap(queue);
    lock.unlock();
    for (auto& work : now) {
        try {
            work();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

std::size_t MainLoopQueue::Pending() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

MainLoopQueue& MainLoopQueue::Shared() {
    static MainLoopQueue q;
    return q;
}

}  // namespace Brackle::Engine
