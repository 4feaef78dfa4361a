#include "platform/services/EventCollector.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include "platform/engine/Log.h"
#include "platform/services/EventOutbox.h"

namespace Brackle::Engine {

namespace {

std::int64_t NowTicks() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// Somewhere in the upper half of the back-off, so many clients kept out together do not all
// come back in the same second.
std::chrono::milliseconds WithJitter(std::chrono::milliseconds backoff) {
    static thread_local std::mt19937 generator{std::random_device{}()};
    const auto half = backoff.count() / 2;
    std::uniform_int_distribution<long long> draw(0, std::max<long long>(half, 0));
    return std::chrono::milliseconds(backoff.count() - half + draw(generator));
}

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

PostVerdict VerdictOf(long status) {
    if (status >= 200 && status <= 299) return PostVerdict::Delivered;
    // These refuse the request whatever it holds (a wrong address or key, a proxy): dropping
    // events one by one for them would empty the outbox over a setting.
    static constexpr long NOT_ABOUT_THE_EVENTS[] = {401, 403, 404, 405, 407, 408, 429};
    for (long s : NOT_ABOUT_THE_EVENTS)
        if (status == s) return PostVerdict::Retry;
    if (status >= 400 && status <= 499) return PostVerdict::Refused;
    return PostVerdict::Retry;
}

struct EventCollector::Shared {
    std::mutex mutex;
    std::condition_variable wake, delivered;
    bool pending = true;  // the files may hold lines from earlier runs
    bool idle = false;
    bool stopping = false;
    std::uint64_t deliveredCount = 0, refused = 0, budgetGap = 0, failedPosts = 0;
    // Steady-clock ticks after which a running post is cut off; 0 until shutdown.
    std::atomic<std::int64_t> flushEnd{0};
};

EventCollector::EventCollector(EventCollectorOptions o) : options(std::move(o)), shared(std::make_shared<Shared>()) {
    options.maxBatch = std::max<std::size_t>(options.maxBatch, 1);
    thread = std::thread([this] { Run(); });
}

EventCollector::~EventCollector() {
    {
        std::lock_guard lock(shared->mutex);
        shared->stopping = true;
        shared->flushEnd =
            NowTicks() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(options.shutdownFlush).count();
    }
    shared->wake.notify_all();
    if (thread.joinable()) thread.join();
}

std::function<void()> EventCollector::Waker() const {
    return [weak = std::weak_ptr<Shared>(shared)] {
        if (const auto s = weak.lock()) {
            {
                std::lock_guard lock(s->mutex);
                s->pending = true;
                s->idle = false;
            }
            s->wake.notify_all();
        }
    };
}

std::uint64_t EventCollector::Delivered() const {
    std::lock_guard lock(shared->mutex);
    return shared->deliveredCount;
}

std::uint64_t EventCollector::Refused() const {
    std::lock_guard lock(shared->mutex);
    return shared->refused;
}

std::uint64_t EventCollector::BudgetGap() const {
    std::lock_guard lock(shared->mutex);
    return shared->budgetGap;
}

std::uint64_t EventCollector::FailedPosts() const {
    std::lock_guard lock(shared->mutex);
    return shared->failedPosts;
}

bool EventCollector::WaitUntilDelivered(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(shared->mutex);
    return shared->delivered.wait_for(lock, timeout, [&] { return shared->idle && !shared->pending; });
}

void EventCollector::Run() {
    std::vector<std::unique_ptr<EventOutbox>> outboxes;
    for (const std::string& f : options.files) outboxes.push_back(std::make_unique<EventOutbox>(f));
    std::chrono::milliseconds backoff = options.firstRetry;
    // `ceiling`: the most events a post may hold since the collector said a body was too large.
    std::size_t limit = options.maxBatch, ceiling = options.maxBatch, next = 0;
    bool failing = false;
    Shared& s = *shared;
    std::unique_lock lock(s.mutex);
    for (;;) {
        if (s.stopping) return;
        s.pending = false;
        lock.unlock();
        std::vector<OutboxLine> lines;
        EventOutbox* box = nullptr;
        std::uint64_t gap = 0;
        for (std::size_t k = 0; k < outboxes.size() && !box; ++k) {
            const std::size_t i = (next + k) % outboxes.size();
            lines = outboxes[i]->Peek(limit, options.maxBatchBytes);
            if (!lines.empty()) {
                box = outboxes[i].get();
                next = (i + 1) % outboxes.size();  // the files take turns
            }
        }
        for (const auto& o : outboxes) gap += o->BudgetGap();
        lock.lock();
        s.budgetGap = gap;
        if (!box) {
            s.idle = !s.pending;
            if (s.idle) s.delivered.notify_all();
            s.wake.wait(lock, [&] { return s.stopping || s.pending; });
            s.idle = false;
            // A moment for more events to join, so a burst goes out as one post.
            s.wake.wait_for(lock, options.batchDelay, [&] { return s.stopping; });
            continue;
        }
        std::string body = "{\"events\":[";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i) body += ',';
            body += lines[i].text;
        }
        body += "]}";
        lock.unlock();
        const PostAnswer answer = Post(body, options.timeout);
        const PostVerdict verdict = VerdictOf(answer.status);
        if (verdict == PostVerdict::Delivered) {
            box->Advance(lines.size());
        } else if (verdict == PostVerdict::Refused && lines.size() == 1) {
            Debug::LogError("event collector refused event " + lines[0].id + " with HTTP status " +
                            std::to_string(answer.status) + ": it is dropped");
            box->Advance(1);
        }
        lock.lock();
        if (verdict == PostVerdict::Delivered) {
            s.deliveredCount += lines.size();
            if (failing) Debug::Log("event collector: delivering again");
            failing = false;
            backoff = options.firstRetry;
            limit = std::min(ceiling, limit * 2);
            continue;
        }
        if (verdict == PostVerdict::Refused) {
            // Halves until the refused event stands alone; the others go through meanwhile.
            if (lines.size() == 1) {
                ++s.refused;
            } else {
                limit = std::max<std::size_t>(lines.size() / 2, 1);
                if (answer.status == 413) ceiling = limit;
            }
            continue;
        }
        ++s.failedPosts;
        if (!failing) {
            Debug::LogWarning(answer.status ? "event collector: post answered with HTTP status " + std::to_string(answer.status) +
                                                  ": tried again later"
                                            : "event collector: post failed (" + answer.error + "): tried again later");
        }
        failing = true;
        if (s.stopping) return;  // the rest goes at the next launch
        std::chrono::milliseconds wait = WithJitter(backoff);
        if (answer.retryAfter)
            wait = std::max(wait, std::min<std::chrono::milliseconds>(*answer.retryAfter, options.maxRetryAfter));
        s.wake.wait_for(lock, wait, [&] { return s.stopping; });
        backoff = std::min(backoff * 2, options.maxRetry);
    }
}

#ifdef __EMSCRIPTEN__
// The browser build has no libcurl: it never makes a collector.
PostAnswer EventCollector::Post(const std::string&, std::chrono::milliseconds) { return {}; }
#else
PostAnswer EventCollector::Post(const std::string& body, std::chrono::milliseconds timeout) {
    GlobalInitOnce();
    PostAnswer answer;
    CURL* curl = curl_easy_init();
    if (!curl) {
        Debug::LogError("event collector: libcurl could not start a transfer");
        return answer;
    }
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    const long ms = static_cast<long>(std::max<long long>(timeout.count(), 1));
    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would hit the whole process
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &shared->flushEnd);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        curl_off_t retryAfter = 0;
        if (curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
            answer.retryAfter = std::chrono::seconds(retryAfter);
    } else {
        // curl's own message names the failure without the address.
        answer.error = curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return answer;
}
#endif

}  // namespace Brackle::Engine
