/*
 * Builds a fetch job that performs one blocking libcurl transfer and turns its result into a
 * RemoteFetchOutcome. During the transfer, curl calls OnBody, OnHeader and OnProgress, which share
 * a Transfer on the job's stack: they gather the body, note the retry delay and watch the cancel
 * flag. Afterwards the job checks for an oversized body, a transfer error, throttling and other
 * statuses, in that order.
 */
#include "platform/services/HttpRemoteConfigService.h"

#include <charconv>
#include <mutex>

#include <curl/curl.h>

#include "platform/engine/Clock.h"

namespace Brackle::Engine {

namespace {

constexpr std::int64_t DEFAULT_THROTTLE_SECONDS = 60;

void GlobalInitOnce() {
    // curl_global_init is not thread-safe; the first fetch does it once for the process.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Handed to the callbacks as their user pointer, so it must live until curl_easy_perform returns.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // -1 means no usable Retry-After was seen, which keeps it apart from a valid 0.
    std::int64_t retryAfterSeconds = -1;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked before appending, so the body never grows past the limit; exactly maxBytes still
    // passes.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// Receives header lines that are not null-terminated, hence the string_view. It always returns the
// full length, since any other value would abort the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    constexpr std::string_view name = "retry-after:";
    if (line.size() > name.size()) {
        bool match = true;
        for (std::size_t i = 0; i < name.size() && match; ++i) {
            char c = line[i];
            // Header names ignore case, so ASCII capitals are lowered before the comparison.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            match = c == name[i];
        }
        if (match) {
            std::string_view v = line.substr(name.size());
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
            std::int64_t seconds = -1;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
            // "Retry-After: 120" gives 120, as parsing stops at the line ending. The date form has
            // no leading digits and is ignored, as is anything above 86400, one day.
            if (ec == std::errc() && seconds >= 0 && seconds <= 86400) t->retryAfterSeconds = seconds;
            (void)end;
        }
    }
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel->load() ? 1 : 0;  // non-zero aborts when the service goes away
}

}  // namespace

RemoteConfigServiceBase::FetchJob HttpRemoteConfigService::MakeFetchJob(std::chrono::milliseconds timeout) {
    // The options are copied into the job, so it does not depend on the service's own members.
    return [options = options, timeout](const std::atomic<bool>& cancel) {
        RemoteFetchOutcome outcome;
        GlobalInitOnce();
        CURL* curl = curl_easy_init();
        if (!curl) {
            outcome.error = "libcurl could not start a transfer";
            return outcome;
        }
        Transfer t;
        t.maxBytes = options.maxBodyBytes;
        t.cancel = &cancel;
        curl_slist* headers = nullptr;
        for (const auto& h : options.headers) headers = curl_slist_append(headers, h.c_str());

        // Zero would mean no overall limit to curl, so a time-out of zero or less becomes one
        // millisecond.
        const long ms = static_cast<long>(timeout.count() > 0 ? timeout.count() : 1);
        curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
        // Without these limits curl would accept its other protocols too, such as file; the second
        // line covers redirects.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would hit the whole process
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
        // Progress callbacks are off by default; without this, OnProgress would not run and
        // cancelling would have no effect.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        // The status has to be read before the cleanup frees the handle. The header list is freed
        // only after the transfer, because curl uses it without copying.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        curl_slist_free_all(headers);

        // Tested first: the abort in OnBody also sets a curl error, which would otherwise hide the
        // real reason.
        if (t.tooLarge) {
            outcome.error = "the remote config document is too large";
        } else if (code != CURLE_OK) {
            // curl's own message names the failure without the address or the headers.
            outcome.error = std::string("transfer failed: ") + curl_easy_strerror(code);
        } else if (status == 429) {
            outcome.throttled = true;
            const std::int64_t wait = t.retryAfterSeconds >= 0 ? t.retryAfterSeconds : DEFAULT_THROTTLE_SECONDS;
            // Seconds to milliseconds: at time 1000 with a wait of 30, the throttling ends at
            // 1030000.
            outcome.throttledEndUnixMs = (WallClock::Get().NowUnixSeconds() + wait) * 1000;
            outcome.error = "HTTP status 429";
        } else if (status < 200 || status > 299) {
            outcome.error = "HTTP status " + std::to_string(status);
        } else {
            // The body is handed over only for a 2xx status, so an error page is never taken for a
            // document.
            outcome.ok = true;
            outcome.document = std::move(t.body);
        }
        return outcome;
    };
}

}  // namespace Brackle::Engine
