// The event files (line shape with its id, rotation within the disk budget, a cut tail, a full
// disk) and the collector sending from them as an outbox (each id delivered once across slow
// answers, refusals, a collector that is down across quits, a lost cursor, the disk budget)
// against a small collector on the loopback address.
#include <gtest/gtest.h>

#include <poll.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/NumberText.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Threads.h"
#include "platform/services/EventCollector.h"
#include "platform/services/EventLogFile.h"
#include "platform/services/EventOutbox.h"
#include "platform/services/FileEventServices.h"
#include "platform/services/InstallIdentifier.h"
#include "platform/services/TestNet.h"

namespace {

using namespace Brackle::Engine;
using nlohmann::json;

// The directory is named after the running test, so this works only inside a test body. Calling it
// again in the same test empties the directory, which is how the loops over cases start each case
// from nothing.
std::string FreshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = ::testing::TempDir() + "quillory_events_" + info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A missing file gives an empty list. A last line without a line break still counts as a line, so
// the count alone does not show that the file ends cleanly.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// A collector on the loopback address: each request's events go to `answer`, which says what
// to reply; the ids of the events in every 2xx answer are kept, so a test reads the collector's
// de-duplicated count. One connection at a time; stops with the object.
class Collector {
public:
    // The defaults mean "taken at once", so an answer returns an untouched Reply for whatever it
    // accepts and sets only the fields that differ.
    struct Reply {
        int status = 200;
        int retryAfter = -1;  // seconds; -1 none
        std::chrono::milliseconds delay{0};
    };
    using Answer = std::function<Reply(const json& events, std::size_t bodyBytes, int request)>;

    // The thread starts in the body, not in the initialiser list, because mutex, accepted, copies
    // and requests are declared after it and Serve uses them. The port is filled in by the listen
    // call, so Url is valid as soon as the constructor returns.
    explicit Collector(Answer answer) : answer(std::move(answer)) {
        fd = QuilloryTest::ListenOnLoopback(port);
        thread = std::thread([this] { Serve(); });
    }
    // The listening socket is closed only after the join, since Serve polls and accepts on it
    // until it sees the stop flag.
    ~Collector() {
        stop = true;
        if (thread.joinable()) thread.join();
        ::close(fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/events"; }
    // Returned as a copy taken under the lock, because the server thread may be inserting while
    // the test compares.
    std::set<std::string> Accepted() const {
        std::lock_guard lock(mutex);
        return accepted;
    }
    // Counts an id again each time it is taken, unlike Accepted. More copies than ids means that
    // something was posted twice.
    std::size_t AcceptedCopies() const {
        std::lock_guard lock(mutex);
        return copies;
    }
    // Arrival time and events of each request in order, including the refused ones. The time is
    // taken before the answer is chosen, so a slow answer does not shift it.
    std::vector<std::pair<std::chrono::steady_clock::time_point, json>> Requests() const {
        std::lock_guard lock(mutex);
        return requests;
    }

private:
    // Handles one connection from accept to close before the next, so request numbers follow the
    // order of arrival and an answer function is never run twice at once. A delayed answer also
    // holds up the connections behind it.
    void Serve() {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            // The short time-out is what lets the loop see the stop flag when no client comes.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(fd, nullptr, nullptr);
            if (client < 0) continue;
            const std::string request = ReadRequest(client);
            const std::string body = request.substr(std::min(request.size(), request.find("\r\n\r\n") + 4));
            // Parsing without exceptions gives a discarded value for a bad body, which then counts
            // as no events. An exception leaving this thread would end the whole test program.
            const json parsed = json::parse(body, nullptr, false);
            const json events = parsed.is_object() && parsed.contains("events") ? parsed["events"] : json::array();
            int index = 0;
            {
                // The lock covers only the bookkeeping. The answer function and its delay run
                // without it, so a test can read the counts while a slow answer is pending. The
                // index is the size before the insert, so the first request is number 0.
                std::lock_guard lock(mutex);
                index = static_cast<int>(requests.size());
                requests.emplace_back(std::chrono::steady_clock::now(), events);
            }
            const Reply reply = answer(events, body.size(), index);
            // Slept in slices of 10 ms so that the destructor can cut a long delay short.
            for (auto waited = std::chrono::milliseconds(0); waited < reply.delay && !stop; waited += std::chrono::milliseconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n";
            if (reply.retryAfter >= 0) text += "Retry-After: " + std::to_string(reply.retryAfter) + "\r\n";
            text += "\r\n";
            // Without MSG_NOSIGNAL, writing to a connection the client has already dropped could
            // raise SIGPIPE and kill the test program instead of returning an error.
            const bool sent = ::send(client, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
            // A client that gave up before the answer did not see it taken: it will post again.
            char probe;
            const bool clientGone = ::recv(client, &probe, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
            // Events count as taken once the whole 2xx answer has been handed to the socket, even
            // if the client stopped waiting for it. A batch posted again after such an answer then
            // raises copies, while the set of ids stays the same.
            if (sent && reply.status / 100 == 2) {
                std::lock_guard lock(mutex);
                for (const json& e : events) {
                    ++copies;
                    accepted.insert(e.at("id").get<std::string>());
                }
            }
            (void)clientGone;
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }

    // Reads until the header and the announced body are complete. End of stream, an error or two
    // seconds of silence returns what has arrived so far, so a broken client cannot hold the
    // server thread for good.
    static std::string ReadRequest(int client) {
        std::string request;
        char buf[4096];
        std::size_t want = std::string::npos;
        for (;;) {
            const auto headerEnd = request.find("\r\n\r\n");
            // Worked out once, when the blank line has arrived. With the header ending at offset
            // 120 and "Content-Length: 300", want is 120 + 4 + 300 = 424 bytes. Without a length
            // the request ends at its header. The 16 skips the text "Content-Length: ", and stoul
            // stops at the line end.
            if (headerEnd != std::string::npos && want == std::string::npos) {
                const auto at = request.find("Content-Length: ");
                want = headerEnd + 4 + (at == std::string::npos ? 0 : std::stoul(request.substr(at + 16)));
            }
            // Checked before polling again: a client waiting for its answer sends nothing more,
            // and the poll would sit out its full two seconds.
            if (want != std::string::npos && request.size() >= want) return request;
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) return request;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return request;
            request.append(buf, static_cast<std::size_t>(n));
        }
    }

    // Runs on the server thread, so whatever it captures must be usable from there.
    Answer answer;
    int fd = -1, port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
    // Guards accepted, copies and requests, which the server thread writes and the test reads. It
    // is mutable so that the const readers can lock it.
    mutable std::mutex mutex;
    std::set<std::string> accepted;
    std::size_t copies = 0;
    std::vector<std::pair<std::chrono::steady_clock::time_point, json>> requests;
};

Collector::Reply TakeAll(const json&, std::size_t, int) { return {}; }

// Ids in file order. A line that is not whole JSON, or has no id, makes this throw and fails the
// test, so it also checks that each line is well formed.
std::vector<std::string> IdsIn(const std::string& path) {
    std::vector<std::string> ids;
    for (const std::string& l : Lines(path)) ids.push_back(json::parse(l).at("id"));
    return ids;
}

// Compares the whole text and not the parsed object, so the order of the fields is fixed too.
// Parameters are an array of pairs, which keeps their order. The timestamp is in seconds and the
// time in milliseconds.
TEST(EventLine, ServiceNameOrderedParametersTimestampThenIdAndTime) {
    const std::string line = EventLine("analytics", "MatchEnd", {{"Result", "Lose"}, {"Movenumber", "7"}}, 1700000000, "",
                                       "0123456789abcdef0123456789abcdef", 1700000000123);
    EXPECT_EQ(line, R"({"service":"analytics","name":"MatchEnd","params":[["Result","Lose"],["Movenumber","7"]],)"
                    R"("timestamp":1700000000,"id":"0123456789abcdef0123456789abcdef","time":1700000000123})");
    // Outside text that is not UTF-8 still makes a valid line.
    EXPECT_NO_THROW(json::parse(EventLine("analytics", "LogDynamicLink", {{"link", "a\xff\xfe"}}, 0, "", NewEventId(), 0)));
    // An id has a fixed shape of 32 lowercase hex digits, and a thousand in a row must not repeat:
    // the collector tells a repeated post from a new event by the id alone.
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = NewEventId();
        ASSERT_EQ(id.size(), 32u);
        ASSERT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(EventLogFile, RotatesAtTheLimitKeepingTheOlderFilesOfTheBudget) {
    const std::string dir = FreshDir();
    const std::string path = dir + "/analytics.jsonl";
    // Declared before the log files that use it, so it outlives them.
    SerialWorker worker;
    {
        EventLogFileOptions o;
        o.rotateBytes = 1000;
        o.keptOlder = 2;
        EventLogFile file(path, worker, o);
        const std::string line(99, 'x');  // 100 bytes with its line break
        for (int i = 0; i < 34; ++i) {
            file.Append(line + std::to_string(i % 10));
            // Flushing after each line keeps the batches at one line, so the rotation is decided
            // line by line and the counts below do not depend on how busy the worker is.
            ASSERT_TRUE(file.Flush(std::chrono::seconds(5)));
        }
    }
    // 34 lines of 101 bytes: 9 fit in 1000, so the files hold 9, 9, 9 and the last 7; the
    // first 9 went with the budget of two older files.
    EXPECT_EQ(Lines(path).size(), 7u);
    // The lines are numbered 0 to 33 and end in their number modulo 10. The current file holds 27
    // to 33, so its last line ends in 3.
    EXPECT_EQ(Lines(path).back().back(), '3');
    EXPECT_EQ(Lines(path + ".1").size(), 9u);
    EXPECT_EQ(Lines(path + ".2").size(), 9u);
    EXPECT_EQ(Lines(path + ".2").front().back(), '9');
    EXPECT_FALSE(std::filesystem::exists(path + ".3"));
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 1000u);

    // The real limit: a file too close to 1 MiB for any line rotates on the next one, whether
    // the writer takes the two lines in one batch or one by one.
    const std::string big = dir + "/big.jsonl";
    {
        // With its line break the file is 3 bytes short of the limit, and each line below needs 8.
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the log opens the file.
        std::ofstream(big) << std::string(EventLogFile::ROTATE_BYTES - 4, 'y') << '\n';
        EventLogFile file(big, worker);
        file.Append("{\"n\":1}");
        file.Append("{\"n\":2}");
        ASSERT_TRUE(file.Flush(std::chrono::seconds(5)));
    }
    // Both lines are in the new file: the second one must not cause another rotation, which would
    // push the first into an older file.
    EXPECT_EQ(Lines(big), (std::vector<std::string>{"{\"n\":1}", "{\"n\":2}"}));
    EXPECT_EQ(std::filesystem::file_size(big + ".1"), EventLogFile::ROTATE_BYTES - 3);
}

// The leftover text must get its own line break. Otherwise the next event would be glued to it as
// {"cut{"next":2} and be lost with it.
TEST(EventLogFile, ALineCutByACrashIsClosedBeforeTheNextOne) {
    const std::string path = FreshDir() + "/attribution.jsonl";
    std::ofstream(path) << "{\"whole\":1}\n{\"cut";
    SerialWorker worker;
    {
        EventLogFile file(path, worker);
        // There is no Flush here: the end of the block has to be enough to get a pending line into
        // the file.
        file.Append("{\"next\":2}");
    }
    EXPECT_EQ(Lines(path), (std::vector<std::string>{"{\"whole\":1}", "{\"cut", "{\"next\":2}"}));
}

// A disk with `room` bytes left: writes stop short there, then fail with ENOSPC.
struct SmallDisk {
    // Atomic because the write function uses it on the writer's side while the test sets it.
    std::atomic<long> room{0};
    // The returned options point back at this object, so it must outlive every log file made with
    // them.
    EventLogFileOptions Options() {
        EventLogFileOptions o;
        o.write = [this](int fd, const void* data, std::size_t size) -> ssize_t {
            const long left = room.load();
            if (left <= 0) {
                errno = ENOSPC;
                return -1;
            }
            // A short write, as a real disk gives: with 15 bytes left and 30 asked for, 15 are
            // written and reported, and the next call fails with ENOSPC.
            const std::size_t n = std::min<std::size_t>(size, static_cast<std::size_t>(left));
            const ssize_t r = ::write(fd, data, n);
            if (r > 0) room -= r;
            return r;
        };
        return o;
    }
};

// Each line is 9 characters and a line break, 30 bytes for the three. With room for 15, one line
// stays and the 5 bytes of the second must go again. With room for 29, the third lacks only its
// line break and still counts as unwritten.
TEST(EventLogFile, AFullDiskLeavesOnlyWholeLinesAndTheLossIsReportedOnceThereIsRoom) {
    struct Case {
        const char* name;
        long room;                // bytes free when the batch of three 10-byte lines comes
        std::size_t whole;        // lines in the file after it
    };
    const std::vector<Case> cases = {
        {"no room at all", 0, 0},
        {"room ends inside the second line", 15, 1},
        {"room ends on a line break", 20, 2},
        {"room ends one byte short of the last", 29, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = FreshDir() + "/analytics.jsonl";
        SmallDisk disk;
        disk.room = c.room;
        SerialWorker worker;
        // Made anew for each case, so a message from an earlier case cannot satisfy the checks of
        // this one.
        LogCapture log;
        EventLogFile file(path, worker, disk.Options());
        for (const char* l : {"{\"n\":\"a\"}", "{\"n\":\"b\"}", "{\"n\":\"c\"}"}) file.Append(l);
        ASSERT_TRUE(file.Flush(std::chrono::seconds(5)));
        EXPECT_EQ(Lines(path).size(), c.whole);
        // Checked apart from the line count, since Lines would also count a tail without its
        // break. The size guard is needed because back() on an empty string is undefined.
        if (std::filesystem::file_size(path) > 0) {
            std::ifstream in(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(bytes.back(), '\n') << "no cut line";
        }
        EXPECT_EQ(file.Unwritten(), 3 - c.whole);
        // Nothing is reported while the disk is still full; the count is held back until a later
        // write succeeds.
        EXPECT_FALSE(log.Contains("events were not written"));
        disk.room = 1000;
        file.Append("{\"n\":\"d\"}");
        ASSERT_TRUE(file.Flush(std::chrono::seconds(5)));
        // Only the new line is added. The lines lost earlier are counted, not written later.
        EXPECT_EQ(Lines(path).size(), c.whole + 1);
        // The message carries the exact number lost: with room for 15 bytes it must read "2 events
        // were not written".
        EXPECT_EQ(log.Contains(std::to_string(3 - c.whole) + " events were not written"), c.whole < 3);
    }
}

// Short waits so that retries happen within a test. The 2000 ms time-out has to stay below the
// 2500 ms delay of the slow-answer case, and the batch of 4 makes ten events take several posts,
// so that a later request number exists to be delayed or refused.
EventCollectorOptions FastOptions(const std::string& url, const std::string& dir) {
    EventCollectorOptions o;
    o.url = url;
    o.files = {dir + "/" + ANALYTICS_FILE_NAME, dir + "/" + ATTRIBUTION_FILE_NAME};
    o.timeout = std::chrono::milliseconds(2000);
    o.firstRetry = std::chrono::milliseconds(50);
    o.maxRetry = std::chrono::milliseconds(200);
    o.maxBatch = 4;
    o.batchDelay = std::chrono::milliseconds(20);
    o.shutdownFlush = std::chrono::milliseconds(200);
    return o;
}

// Writes `count` events named "<prefix><n>" to the analytics file of `dir`, one write each (so
// rotation falls at the same line however the worker is loaded).
void WriteEvents(const std::string& dir, const std::string& prefix, int count, SerialWorker& worker,
                 EventLogFileOptions options = {}) {
    // Opens the file anew on each call and adds to what is there, so a test can call this several
    // times for one directory. The file is closed on return, before a collector whose Waker is in
    // the options goes away.
    EventLogFile file(dir + "/" + ANALYTICS_FILE_NAME, worker, std::move(options));
    EventChannel channel(file);
    for (int i = 0; i < count; ++i) {
        channel.Record("analytics", prefix + std::to_string(i), {{"Level", "1"}});
        // A failed ASSERT leaves only this helper. The calling test goes on and fails on its own
        // counts.
        ASSERT_TRUE(file.Flush(std::chrono::seconds(5)));
    }
}

// Ten events are written before the collector starts, so it works through a backlog. In each case
// the ids taken plus the events refused must come to the ten written.
TEST(EventCollector, EveryWrittenEventIsTakenOnceWhateverTheCollectorAnswers) {
    struct Case {
        const char* name;
        Collector::Answer answer;
        std::size_t refused;  // events the collector refuses on their own
        bool copiesPosted;    // some events reach the collector more than once
    };
    const std::vector<Case> cases = {
        {"an answer slower than the time-out: the same batch, same ids, again",
         [](const json&, std::size_t, int request) {
             Collector::Reply r;
             // Only the second request is slow. The client gives up after 2000 ms and posts those
             // events again, so the copies exceed ten while the ids stay at ten.
             if (request == 1) r.delay = std::chrono::milliseconds(2500);
             return r;
         },
         0, true},
        {"busy and down: 503, 429 and 408 before it takes them",
         [](const json&, std::size_t, int request) {
             Collector::Reply r;
             // The numbers run over all requests, so the first three are turned away in turn and
             // every later one is taken.
             if (request < 3) r.status = request == 0 ? 503 : request == 1 ? 429 : 408;
             return r;
         },
         0, false},
        {"a wrong address for a while (404): nothing dropped",
         [](const json&, std::size_t, int request) {
             Collector::Reply r;
             if (request < 3) r.status = 404;
             return r;
         },
         0, false},
        {"large bodies refused with 413: split down to single events",
         [](const json& events, std::size_t, int) {
             Collector::Reply r;
             // Only bodies with a single event get through, so ten events need at least ten
             // accepted posts. The sender has to make its batches smaller instead of dropping a
             // batch that was refused as a whole.
             if (events.size() > 1) r.status = 413;
             return r;
         },
         0, false},
        {"two events refused on their own with 400: dropped, the rest taken",
         [](const json& events, std::size_t, int) {
             // One bad event refuses the whole batch it is in. Its neighbours must still arrive,
             // so the sender has to narrow a refusal down to the single event before dropping it.
             Collector::Reply r;
             for (const json& e : events)
                 if (e.at("name") == "E3" || e.at("name") == "E7") r.status = 400;
             return r;
         },
         2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = FreshDir();
        LogCapture log;
        SerialWorker worker;
        WriteEvents(dir, "E", 10, worker);
        // Declared before the collector, so the sender is gone before the server it talks to.
        Collector server(c.answer);
        EventCollector collector(FastOptions(server.Url(), dir));
        // A refused event counts as dealt with; otherwise this wait could not succeed in the last
        // case.
        ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(20)));
        const std::vector<std::string> written = IdsIn(dir + "/" + ANALYTICS_FILE_NAME);
        EXPECT_EQ(server.Accepted().size(), written.size() - c.refused);
        EXPECT_EQ(collector.Refused(), c.refused);
        for (const std::string& id : server.Accepted()) {
            EXPECT_NE(std::find(written.begin(), written.end(), id), written.end());
        }
        // Compares two truths: there must be extra copies in the slow-answer case and none in the
        // others, where a turned-away batch was never counted as taken.
        EXPECT_EQ(server.AcceptedCopies() > written.size() - c.refused, c.copiesPosted);
        if (c.refused) {
            EXPECT_TRUE(log.Contains("with HTTP status 400: it is dropped"));
        }
    }
}

// Retry keeps the events, so a redirect, a missing login or a wrong address costs time and no
// data. Refused is for answers that would not change for the same body: the sender splits the
// batch and drops an event only when it is refused alone.
TEST(EventCollector, WhatEachAnswerCallsFor) {
    for (long status : {200L, 201L, 204L}) EXPECT_EQ(VerdictOf(status), PostVerdict::Delivered) << status;
    for (long status : {400L, 410L, 413L, 422L}) EXPECT_EQ(VerdictOf(status), PostVerdict::Refused) << status;
    for (long status : {0L, 302L, 401L, 403L, 404L, 405L, 407L, 408L, 429L, 500L, 503L})
        EXPECT_EQ(VerdictOf(status), PostVerdict::Retry) << status;
}

// The one second asked for is longer than both the first and the longest back-off of FastOptions,
// 50 and 200 ms, so the header has to win over the upper limit as well.
TEST(EventCollector, RetryAfterIsHonoured) {
    const std::string dir = FreshDir();
    SerialWorker worker;
    WriteEvents(dir, "E", 1, worker);
    Collector server([](const json&, std::size_t, int request) {
        Collector::Reply r;
        if (request == 0) {
            r.status = 503;
            r.retryAfter = 1;
        }
        return r;
    });
    EventCollector collector(FastOptions(server.Url(), dir));
    ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(10)));
    const auto requests = server.Requests();
    // Must stop the test on failure, since the next check reads both entries.
    ASSERT_EQ(requests.size(), 2u);
    // The back-off alone would come back after at most 50 ms.
    EXPECT_GE(requests[1].first - requests[0].first, std::chrono::milliseconds(950));
}

TEST(EventCollector, ACollectorDownAcrossQuitsGetsEverythingAtALaterLaunchOnce) {
    const std::string dir = FreshDir();
    LogCapture quiet;
    SerialWorker worker;
    // No collector answers at this address, so each post fails without an HTTP status.
    const std::string down = "http://127.0.0.1:" + std::to_string(QuilloryTest::ClosedPort()) + "/e";
    // Two launches while the collector is down, each writing events and quitting.
    for (int launch = 0; launch < 2; ++launch) {
        // The end of each loop pass is the quit: the collector is destroyed with its events
        // undelivered and must leave them in the file for the next one.
        EventCollector collector(FastOptions(down, dir));
        EventLogFileOptions o;
        // Lets the log file wake the sender after a write. The collector lives longer than the
        // file that holds this callback.
        o.onWritten = collector.Waker();
        WriteEvents(dir, "L" + std::to_string(launch) + "-", 30, worker, o);
        EXPECT_FALSE(collector.WaitUntilDelivered(std::chrono::milliseconds(300)));
        EXPECT_GE(collector.FailedPosts(), 1u);
    }
    const std::vector<std::string> written = IdsIn(dir + "/" + ANALYTICS_FILE_NAME);
    ASSERT_EQ(written.size(), 60u);
    Collector server(TakeAll);
    std::string cursorAfterHalf;
    {
        // A kill just after the collector took some: its cursor is the one from then.
        EventCollector collector(FastOptions(server.Url(), dir));
        ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(20)));
        // Counts only what this object delivered, so the same call on the next collector starts
        // from 0.
        EXPECT_EQ(collector.Delivered(), 60u);
    }
    EXPECT_EQ(server.Accepted(), std::set<std::string>(written.begin(), written.end()));
    EXPECT_EQ(server.AcceptedCopies(), 60u) << "each event posted once";
    {
        EventCollector collector(FastOptions(server.Url(), dir));
        ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(10)));
        EXPECT_EQ(collector.Delivered(), 0u) << "the next launch goes on from the cursor";
    }
    // A lost cursor (a kill before its first write, a damaged record): everything again, with
    // the same ids, so the collector's count stays.
    std::filesystem::remove(dir + "/" + ANALYTICS_FILE_NAME + EventOutbox::CURSOR_SUFFIX);
    {
        EventCollector collector(FastOptions(server.Url(), dir));
        ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(20)));
    }
    // The same server has now been sent the events twice. The count stays at 60 only because the
    // ids come from the file and are not made anew for each post.
    EXPECT_EQ(server.Accepted().size(), 60u);
}

// At about ten events a file and one older file, 25 events cannot all be kept. The sender must
// notice that the file it was reading has gone, count what was lost with it and go on with the
// files that remain.
TEST(EventCollector, FollowsRotationAndCountsWhatTheDiskBudgetTook) {
    const std::string dir = FreshDir();
    LogCapture log;
    SerialWorker worker;
    EventLogFileOptions small;
    small.rotateBytes = 1500;  // about ten events a file
    small.keptOlder = 1;
    const std::string down = "http://127.0.0.1:" + std::to_string(QuilloryTest::ClosedPort()) + "/e";
    std::vector<std::string> removedIds;
    std::uint64_t gap = 0;
    {
        EventCollectorOptions o = FastOptions(down, dir);
        // Equal values give a steady pace of one try about every 100 ms, which the waits below
        // count on.
        o.firstRetry = o.maxRetry = std::chrono::milliseconds(100);
        EventCollector collector(o);
        small.onWritten = collector.Waker();
        WriteEvents(dir, "A", 5, worker, small);
        // The sender has the first file open and is waiting to try again ...
        for (int i = 0; i < 200 && collector.FailedPosts() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Read now, because the rotations caused by the next events delete this file.
        removedIds = IdsIn(dir + "/" + ANALYTICS_FILE_NAME);
        // ... when two rotations take that file past the budget of one older file.
        WriteEvents(dir, "B", 20, worker, small);
        ASSERT_TRUE(std::filesystem::exists(dir + "/" + ANALYTICS_FILE_NAME + ".1"));
        const auto before = collector.FailedPosts();
        // Two more failed posts give the sender time to look at the files again after the
        // rotation. The loop gives up after about two seconds, and the checks below then decide.
        for (int i = 0; i < 200 && collector.FailedPosts() < before + 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gap = collector.BudgetGap();
    }
    ASSERT_FALSE(std::filesystem::exists(dir + "/" + ANALYTICS_FILE_NAME + ".2"));
    // At least these five, and more in practice: events of the second group written to the same
    // file before it rotated went with it.
    EXPECT_GE(gap, removedIds.size());
    EXPECT_TRUE(log.Contains("undelivered events in analytics.jsonl were dropped to keep the outbox within its disk budget"));
    std::vector<std::string> kept = IdsIn(dir + "/" + ANALYTICS_FILE_NAME + ".1");
    for (const std::string& id : IdsIn(dir + "/" + ANALYTICS_FILE_NAME)) kept.push_back(id);
    Collector server(TakeAll);
    {
        EventCollector collector(FastOptions(server.Url(), dir));
        ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(20)));
    }
    EXPECT_EQ(server.Accepted(), std::set<std::string>(kept.begin(), kept.end())) << "both files, oldest first";
    // Each event is either still in a file or counted as lost. If ten fit a file, the first ten
    // are gone and 10 + 5 are kept, so 15 + 10 = 25. A gap counted twice or missed breaks the sum.
    EXPECT_EQ(kept.size() + gap, 25u);
}

TEST(FileEventServices, EachServiceWritesItsLinesAndTheCollectorGetsTheSame) {
    const std::string dir = FreshDir();
    Collector server(TakeAll);
    ManualWallClock clock(1700000000);
    // The clock stands still, so timestamp and time are known in the expected line below. Only a
    // pointer is handed over, so it is taken back before the clock leaves scope.
    WallClock::Set(&clock);
    SerialWorker worker;
    {
        // Declared first in the block and so destroyed last, after the files whose onWritten
        // callback reaches into it.
        EventCollector collector(FastOptions(server.Url(), dir));
        EventLogFileOptions o;
        o.onWritten = collector.Waker();
        EventLogFile analyticsFile(dir + "/" + ANALYTICS_FILE_NAME, worker, o);
        EventLogFile attributionFile(dir + "/" + ATTRIBUTION_FILE_NAME, worker, o);
        // Attribution and social share one channel, so their events end up in one file in the
        // order of the calls.
        EventChannel analyticsChannel(analyticsFile), attributionChannel(attributionFile);
        FileAnalyticsService analytics(analyticsChannel);
        FileAttributionService attribution(attributionChannel);
        FileSocialService social(attributionChannel);

        analytics.LogEvent("Tutorial1", {});
        // An event logged while collection is off is dropped, not held back: switching it on again
        // must not bring it into the file, which ends with one line.
        analytics.SetAnalyticsCollectionEnabled(false);
        analytics.LogEvent("Dropped", {});
        analytics.SetAnalyticsCollectionEnabled(true);
        AttributionConfig config;
        // A marker that must not turn up in any line of the file, checked below.
        config.appToken = "SECRET-APP-TOKEN";
        attribution.Start(config);
        attribution.TrackEvent("matchEnd2", "tok2");
        AdRevenueRecord revenue;
        revenue.amount = 0.0004;  // a banner impression
        attribution.TrackAdRevenue(revenue);
        // ActivateApp is called from the success callback, so its line also shows that Init
        // reports success. Init writes no line of its own.
        social.Init([&] { social.ActivateApp(); }, {});
        // Both files are flushed first. Otherwise the wait could end before the last events had
        // reached the files.
        ASSERT_TRUE(analyticsFile.Flush(std::chrono::seconds(5)));
        ASSERT_TRUE(attributionFile.Flush(std::chrono::seconds(5)));
        ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(10)));
    }
    WallClock::Set(nullptr);
    const auto analyticsLines = Lines(dir + "/" + ANALYTICS_FILE_NAME);
    ASSERT_EQ(analyticsLines.size(), 1u);
    const json first = json::parse(analyticsLines[0]);
    // The id is random, so it is taken from the line itself. All the rest must match as text.
    EXPECT_EQ(analyticsLines[0], R"({"service":"analytics","name":"Tutorial1","params":[],"timestamp":1700000000,"id":")" +
                                     first.at("id").get<std::string>() + R"(","time":1700000000000})");

    const auto attributionLines = Lines(dir + "/" + ATTRIBUTION_FILE_NAME);
    std::vector<std::string> names;
    for (const std::string& l : attributionLines) {
        EXPECT_EQ(l.find("SECRET-APP-TOKEN"), std::string::npos);
        names.push_back(json::parse(l).at("service").get<std::string>() + "/" + json::parse(l).at("name").get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"attribution/Start", "attribution/matchEnd2", "attribution/AdRevenue",
                                               "social/ActivateApp"}));
    // Written as the analytics service writes a revenue, not in the shortest form ("4e-04").
    const json revenueLine = json::parse(attributionLines[2]);
    for (const json& p : revenueLine.at("params"))
        if (p.at(0) == "amount") {
            EXPECT_EQ(p.at(1), "0.0004");
        }
    std::vector<std::string> all = IdsIn(dir + "/" + ANALYTICS_FILE_NAME);
    for (const std::string& id : IdsIn(dir + "/" + ATTRIBUTION_FILE_NAME)) all.push_back(id);
    EXPECT_EQ(server.Accepted(), std::set<std::string>(all.begin(), all.end()));
}

// The one number format of the event services: the general format of the value's own type.
TEST(GeneralNumberText, ShortestDigitsFixedUnlessTheExponentIsFarOut) {
    struct Case {
        double value;
        const char* asDouble;
        const char* asFloat;
    };
    // The rows sit on both sides of the switch to an exponent: 0.0004 stays fixed and 1e-05 does
    // not; 123456789 stays fixed and 1e9 does not. As a float, 123456789 becomes 123456792, whose
    // shortest distinct digits are 12345679, padded with a zero to 123456790.
    for (const Case& c : {Case{0.0004, "0.0004", "0.0004"}, Case{0.012, "0.012", "0.012"}, Case{1e-05, "1E-05", "1E-05"},
                          Case{25, "25", "25"}, Case{123456789, "123456789", "123456790"}, Case{1e9, "1E+09", "1E+09"},
                          Case{-0.5, "-0.5", "-0.5"}, Case{0, "0", "0"}}) {
        EXPECT_EQ(GeneralNumberText(c.value), c.asDouble) << c.value;
        // The cast selects the float version. Widening the float to double first would print
        // digits that the float never had.
        EXPECT_EQ(GeneralNumberText(static_cast<float>(c.value)), c.asFloat) << c.value;
    }
}

TEST(InstallIdentifier, MadeOnceKeptInTheSettingsAndAForeignValueReplaced) {
    // The path is set before Unload, so that the next access loads from the empty directory and
    // not from values an earlier test left in memory.
    Application::persistentDataPath = FreshDir();
    PlayerPrefs::Unload();
    const std::string id = InstallIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(InstallIdentifier(), id);
    PlayerPrefs::Unload();  // as at the next launch: read back from the file
    EXPECT_EQ(InstallIdentifier(), id);

    // A stored value without the shape of an identifier must not be passed on. It is replaced by a
    // new one, and the first identifier does not come back either.
    PlayerPrefs::SetString(INSTALL_ID_KEY, "SERIAL-0042");
    const std::string fresh = InstallIdentifier();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    // Drops the loaded settings so that the next test does not inherit them.
    PlayerPrefs::Unload();
}

}  // namespace
