/*
 * Queues events from callers and posts them in batches from one worker thread. Enqueue only
 * appends under the mutex and wakes the worker; Run copies a batch into a JSON body, releases the
 * mutex for the slow Post, and erases the batch once that succeeds. The mutex guards the queue,
 * the counters and the stop flag, while flushEnd is atomic because curl's progress callback reads
 * it without the lock. The destructor sets the flush deadline and joins the worker, so it can
 * block for about that long.
 */
#include "platform/services/EventCollector.h"

#include <algorithm>
#include <atomic>

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include "platform/engine/Log.h"

namespace Brackle::Engine {

namespace {

std::int64_t NowTicks() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

#ifndef __EMSCRIPTEN__
void GlobalInitOnce() {
    // curl_global_init is not thread-safe; it runs once for the process.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reporting fewer bytes than were received would make curl fail the transfer, so the whole size is
// claimed.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// Non-zero aborts: the shutdown's flush time is over.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const std::int64_t end = static_cast<const std::atomic<std::int64_t>*>(user)->load();
    return end != 0 && NowTicks() > end ? 1 : 0;
}
#endif

}  // namespace

EventCollector::EventCollector(EventCollectorOptions o) : options(std::move(o)) {
    // A batch limit of 0 would post empty batches and erase nothing, for ever. The thread starts
    // after this because Run reads the options.
    options.maxBatch = std::max<std::size_t>(options.maxBatch, 1);
    thread = std::thread([this] { Run(); });
}

EventCollector::~EventCollector() {
    {
        // Both values are set under the mutex, so the worker cannot check its wait condition, miss
        // them and then sleep through the notification.
        std::lock_guard lock(mutex);
        stopping = true;
        flushEnd = NowTicks() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(options.shutdownFlush).count();
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void EventCollector::Enqueue(std::string event) {
    {
        std::lock_guard lock(mutex);
        // A batch being posted still counts towards the limit, as it leaves the queue only on
        // success. The dropping flag limits the warning to the first drop of a run; the next
        // accepted event resets it.
        if (queue.size() >= options.maxQueued) {
            ++dropped;
            if (!dropping) Debug::LogWarning("event collector queue full: new events are dropped until it drains");
            dropping = true;
            return;
        }
        dropping = false;
        queue.push_back(std::move(event));
    }
    wake.notify_one();
}

std::size_t EventCollector::Queued() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

std::uint64_t EventCollector::Dropped() const {
    std::lock_guard lock(mutex);
    return dropped;
}

std::uint64_t EventCollector::FailedPosts() const {
    std::lock_guard lock(mutex);
    return failedPosts;
}

bool EventCollector::WaitUntilDelivered(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex);
    return delivered.wait_for(lock, timeout, [&] { return queue.empty(); });
}

void EventCollector::Run() {
    std::chrono::milliseconds backoff = options.firstRetry;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !queue.empty(); });
        // Waking with an empty queue can only mean stopping, so the worker is done.
        if (queue.empty()) return;
        // A moment for more events to join, so a burst goes out as one post.
        if (!stopping && queue.size() < options.maxBatch)
            wake.wait_for(lock, options.batchDelay, [&] { return stopping || queue.size() >= options.maxBatch; });
        auto timeout = options.timeout;
        if (stopping) {
            // With the default options a post begun right at shutdown gets about 2 seconds instead
            // of 10, and later batches share what remains of that time.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::duration(flushEnd.load() - NowTicks()));
            if (left.count() <= 0) return;
            timeout = std::min(timeout, left);
        }
        // The batch stays at the front of the queue until it has been accepted: new events
        // only ever join at the back, so the first `count` are the ones posted.
        const std::size_t count = std::min(queue.size(), options.maxBatch);
        // Events are joined as they are, without escaping: {"a":1} and {"b":2} become
        // {"events":[{"a":1},{"b":2}]}. One malformed event would spoil its whole batch.
        std::string body = "{\"events\":[";
        for (std::size_t i = 0; i < count; ++i) {
            if (i) body += ',';
            body += queue[i];
        }
        body += "]}";
        // Unlocked so that Enqueue and the counters do not wait on the network. Nothing but this
        // thread removes events, so count stays valid.
        lock.unlock();
        const bool ok = Post(body, timeout);
        lock.lock();
        if (ok) {
            queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
            backoff = options.firstRetry;
            if (queue.empty()) delivered.notify_all();
            continue;
        }
        ++failedPosts;
        if (stopping) return;  // the collector is not answering: no more waiting on the way out
        // New events notify too, but the condition looks only at stopping, so they do not cut the
        // back-off short.
        wake.wait_for(lock, backoff, [&] { return stopping; });
        // With the defaults the waits run 1, 2, 4, 8, 16, 32 and then 60 seconds, until a success
        // resets them.
        backoff = std::min(backoff * 2, options.maxRetry);
    }
}

#ifdef __EMSCRIPTEN__
// The browser build has no libcurl and no threads: it never makes a collector.
bool EventCollector::Post(const std::string&, std::chrono::milliseconds) { return false; }
#else
bool EventCollector::Post(const std::string& body, std::chrono::milliseconds timeout) {
    GlobalInitOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        Debug::LogError("event collector: libcurl could not start a transfer");
        return false;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // At least 1, because curl takes a time-out of 0 as no limit.
    const long ms = static_cast<long>(std::max<long long>(timeout.count(), 1));
    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl does not copy these bytes, so body must live until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would hit the whole process
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    // curl calls the progress function only when NOPROGRESS is 0; without it shutdown could not
    // cut off a running post.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &flushEnd);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    // curl's own message names the failure without the address.
    if (code != CURLE_OK) {
        Debug::LogWarning(std::string("event collector: post failed: ") + curl_easy_strerror(code));
        return false;
    }
    // Redirects are not followed by default, so a 302 counts as refused too. Every false return
    // makes Run keep the batch.
    if (status < 200 || status > 299) {
        Debug::LogWarning("event collector: post refused with HTTP status " + std::to_string(status));
        return false;
    }
    return true;
}

#endif

}  // namespace Brackle::Engine
