#pragma once
// Posts the events of the outbox files to a collector address over HTTP(S), on a thread of its
// own, a bounded batch at a time: POST <address>, Content-Type: application/json, body
// {"events":[<line>,...]} with each line as written (its "id" names it; a batch tried again
// carries the same ids). Only a 2xx answer moves the delivered position on.
//
// Which answers do what:
// - 2xx: delivered.
// - 408, 429, any 5xx, other answers and network errors (a time-out included): tried again
//   after a capped exponential back-off with jitter, or after Retry-After when that is longer.
//   So are 401, 403, 404, 405 and 407, which refuse the request whatever it holds (a wrong
//   address or key) and must not empty the outbox.
// - any other 4xx (400, 413, 422, ...): the batch will never be taken as it is. It is split in halves down to single
//   events; a single event refused on its own is dropped with one log line and counted
//   (Refused), so it never holds up the events behind it.
//
// Memory stays bounded however long the collector is away: the backlog stays in the files. At
// shutdown a post in flight gets a short time to finish; what is not delivered goes out at the
// next launch. The address may carry a key: it is never logged.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Brackle::Engine {

struct EventCollectorOptions {
    std::string url;
    std::vector<std::string> files;  // the outbox files, each with its own delivered position
    std::size_t maxBatch = 50;
    std::size_t maxBatchBytes = 256 * 1024;
    std::chrono::milliseconds batchDelay{1'000};  // how long a lone event waits for company
    std::chrono::milliseconds timeout{10'000};
    std::chrono::milliseconds firstRetry{1'000};
    std::chrono::milliseconds maxRetry{60'000};
    std::chrono::milliseconds maxRetryAfter{600'000};
    std::chrono::milliseconds shutdownFlush{500};
};

// What one post came to.
struct PostAnswer {
    long status = 0;  // 0: no answer (network error or time-out)
    std::optional<std::chrono::seconds> retryAfter;
    std::string error;  // the network error's own text (never the address)
};

enum class PostVerdict { Delivered, Retry, Refused };
// The action each answer calls for (see above).
PostVerdict VerdictOf(long status);

class EventCollector {
public:
    explicit EventCollector(EventCollectorOptions options);
    ~EventCollector();
    EventCollector(const EventCollector&) = delete;
    EventCollector& operator=(const EventCollector&) = delete;

    // New lines are in a file; safe from any thread, and after the collector is gone.
    std::function<void()> Waker() const;
    std::uint64_t Delivered() const;
    std::uint64_t Refused() const;    // single events the collector refused, dropped
    std::uint64_t BudgetGap() const;  // undelivered events lost to the disk budget
    std::uint64_t FailedPosts() const;
    // Until every line written so far is delivered (or dropped); false when the time ran out.
    bool WaitUntilDelivered(std::chrono::milliseconds timeout) const;

private:
    struct Shared;
    void Run();
    PostAnswer Post(const std::string& body, std::chrono::milliseconds timeout);

    EventCollectorOptions options;
    std::shared_ptr<Shared> shared;
    std::thread thread;
};

}  // namespace Brackle::Engine
