#pragma once
// Posts events to a collector address over HTTP(S) in batches, on a thread of its own: a JSON
// body {"events":[...]} per batch, each with a time-out. A failed post keeps its batch at the
// front of the queue and is tried again after a back-off that doubles up to a ceiling, so
// nothing is lost while the queue has room; when it is full, new events are dropped (and the
// drops logged once per run of them). At shutdown what is queued gets one short last try.
//
// The address may carry a key: it is never logged.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace Brackle::Engine {

struct EventCollectorOptions {
    std::string url;
    std::size_t maxQueued = 1000;
    std::size_t maxBatch = 50;
    std::chrono::milliseconds batchDelay{1'000};  // how long a lone event waits for company
    std::chrono::milliseconds timeout{10'000};
    std::chrono::milliseconds firstRetry{1'000};
    std::chrono::milliseconds maxRetry{60'000};
    std::chrono::milliseconds shutdownFlush{2'000};
};

class EventCollector {
public:
    explicit EventCollector(EventCollectorOptions options);
    ~EventCollector();
    EventCollector(const EventCollector&) = delete;
    EventCollector& operator=(const EventCollector&) = delete;

    // One event as the text of a JSON object.
    void Enqueue(std::string event);
    std::size_t Queued() const;
    std::uint64_t Dropped() const;
    std::uint64_t FailedPosts() const;
    // Until every queued event has been delivered; false when the time ran out.
    bool WaitUntilDelivered(std::chrono::milliseconds timeout) const;

private:
    void Run();
    bool Post(const std::string& body, std::chrono::milliseconds timeout);

    EventCollectorOptions options;
    mutable std::mutex mutex;
    mutable std::condition_variable wake, delivered;
    std::deque<std::string> queue;
    std::uint64_t dropped = 0, failedPosts = 0;
    bool dropping = false;
    bool stopping = false;
    // Steady-clock ticks after which a running post is cut off; 0 until shutdown.
    std::atomic<std::int64_t> flushEnd{0};
    std::thread thread;
};

}  // namespace Brackle::Engine
