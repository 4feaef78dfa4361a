// The two ways work crosses threads: the serial background worker and the main-loop queue.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/FakeBackend.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Threads.h"

namespace Brackle::Engine {
namespace {

using namespace std::chrono_literals;

// Jobs run one at a time, in the order posted, off the posting thread; a waiter sees its own
// job's turn; a throwing job is logged and the queue goes on.
TEST(SerialWorker, RunsJobsInPostOrderOneAtATime) {
    LogCapture log;
    std::vector<int> order;
    std::atomic<int> running{0};
    bool overlapped = false, onCaller = false;
    const auto caller = std::this_thread::get_id();
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    {
        SerialWorker worker;
        auto job = [&](int n) {
            return [&, n] {
                overlapped |= ++running > 1;
                onCaller |= std::this_thread::get_id() == caller;
                if (n == 0) gate.wait();
                order.push_back(n);
                --running;
            };
        };
        worker.Post(job(0));  // holds the worker until released
        const auto second = worker.Post(job(1));
        worker.Post([] { throw std::runtime_error("disk gone"); });
        const auto last = worker.Post(job(2));
        EXPECT_FALSE(worker.WaitFor(second, 20ms));  // still behind the held job
        release.set_value();
        EXPECT_TRUE(worker.WaitFor(second, 5s));
        EXPECT_TRUE(worker.WaitIdle(5s));
        EXPECT_TRUE(worker.WaitFor(last, 0ms));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onCaller);
    EXPECT_TRUE(log.Contains("background job failed: disk gone"));
}

// Work a job leaves for afterwards runs on the worker once the job counts as finished, so a
// waiter is let go first, and before the next job; outside a job it runs at once.
TEST(SerialWorker, WorkLeftForAfterAJobDoesNotHoldItsWaiter) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> afterRan{false};
    std::thread::id jobThread, afterThread;
    {
        SerialWorker worker;
        const auto ticket = worker.Post([&] {
            jobThread = std::this_thread::get_id();
            SerialWorker::AfterThisJob([&] {
                gate.wait();
                afterThread = std::this_thread::get_id();
                afterRan = true;
            });
        });
        EXPECT_TRUE(worker.WaitFor(ticket, 5s));
        EXPECT_FALSE(afterRan);
        release.set_value();
        bool nextSawIt = false;
        worker.Post([&] { nextSawIt = afterRan; });
        EXPECT_TRUE(worker.WaitIdle(5s));
        EXPECT_TRUE(nextSawIt);
    }
    EXPECT_EQ(afterThread, jobThread);
    bool atOnce = false;
    SerialWorker::AfterThisJob([&] { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

// Work posted from another thread runs in the next frame on the main loop; work that posts
// more while the queue drains leaves it for the frame after.
TEST(MainLoopQueue, PostedWorkRunsOnTheMainLoopInTheNextFrame) {
    Testing::FakeBackend backend;
    Runtime runtime(backend);
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> ran;
    bool offMain = false;
    std::thread([&] {
        MainLoopQueue::Shared().Post([&] {
            offMain |= std::this_thread::get_id() != mainThread;
            ran.push_back("first");
            MainLoopQueue::Shared().Post([&] { ran.push_back("posted while draining"); });
        });
    }).join();
    EXPECT_TRUE(ran.empty());
    runtime.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    runtime.Tick();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted while draining"}));
    EXPECT_FALSE(offMain);
    EXPECT_EQ(MainLoopQueue::Shared().Pending(), 0u);
}

TEST(MainLoopQueue, WorkPostedWhileTheLoopWaitsWakesItsBackend) {
    Testing::FakeBackend backend;
    Runtime runtime(backend);
    int waits = 0;
    bool ran = false;
    int wakesBefore = -1;
    backend.onWait = [&] {
        if (++waits != 3) return;
        wakesBefore = backend.wakes;
        std::thread([&] { MainLoopQueue::Shared().Post([&] { ran = true; Application::Quit(); }); }).join();
    };
    runtime.Run();
    EXPECT_TRUE(ran);
    EXPECT_EQ(wakesBefore, 0);
    EXPECT_EQ(backend.wakes, 1);
    // Once the loop is gone a post wakes nothing.
    MainLoopQueue::Shared().Post([] {});
    EXPECT_EQ(backend.wakes, 1);
    MainLoopQueue::Shared().Drain();
}

}  // namespace
}  // namespace Brackle::Engine
