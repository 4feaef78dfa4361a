/*
 * Checks how configuration values reach the game: text is parsed into a flat map, a file or HTTP
 * source fetches it, and the values are laid over the defaults. A fetch queues its outcome for the
 * main loop, so the tests pump or drain that loop before they look at the result. A second fetch
 * cannot start while one runs, and destroying the service ends a running fetch and discards an
 * outcome not yet run. The last test sends a dynamic link through the same queue.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include "engine/BoundedChild.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/FileRemoteConfigService.h"
#include "platform/services/HttpRemoteConfigService.h"
#include "platform/services/JsonLimits.h"
#include "platform/services/LocalDynamicLinkService.h"
#include "platform/services/OfflineRemoteConfigService.h"
#include "platform/services/TestNet.h"

using namespace Brackle::Engine;
using QuilloryTest::PumpUntil;

namespace {

// An empty optional means that the reader must refuse the text for that type, not return false or
// zero.
struct ValueCase {
    const char* text;
    std::optional<bool> b;
    std::optional<std::int64_t> l;
    std::optional<double> d;
};

TEST(ConfigValue, ReadsEachKindOnlyFromMatchingText) {
    // 9223372036854775807 is the largest signed 64-bit integer; one more is refused as a long but
    // can still be read as a double. Both give the double 2^63, since a double cannot tell them
    // apart at that size.
    const ValueCase cases[] = {
        {"true", true, std::nullopt, std::nullopt},
        {"false", false, std::nullopt, std::nullopt},
        {"TRUE", std::nullopt, std::nullopt, std::nullopt},
        {"1", std::nullopt, 1, 1.0},
        {"-42", std::nullopt, -42, -42.0},
        {"9223372036854775807", std::nullopt, INT64_MAX, 9223372036854775807.0},
        {"9223372036854775808", std::nullopt, std::nullopt, 9223372036854775808.0},
        {"7.5", std::nullopt, std::nullopt, 7.5},
        {"7x", std::nullopt, std::nullopt, std::nullopt},
        {" 7", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ConfigValue v(c.text, ValueSource::Remote);
        EXPECT_EQ(v.BooleanValue(), c.b) << c.text;
        EXPECT_EQ(v.LongValue(), c.l) << c.text;
        EXPECT_EQ(v.DoubleValue(), c.d) << c.text;
    }
}

TEST(RemoteDocument, TakesPlainValuesAndKeepsNestedOnesAsJsonText) {
    auto doc = ParseRemoteDocument(R"({"b":true,"n":7,"s":"x","o":{"k":[1,2]},"z":null})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->at("b"), "true");
    EXPECT_EQ(doc->at("n"), "7");
    EXPECT_EQ(doc->at("s"), "x");
    EXPECT_EQ(doc->at("o"), R"({"k":[1,2]})");
    // A null value counts as absent, so it is not kept as the text "null".
    EXPECT_FALSE(doc->count("z"));
    for (const char* bad : {"", "[1,2]", "\"x\"", "{\"a\":", "{\"a\":1}}"}) EXPECT_FALSE(ParseRemoteDocument(bad)) << bad;
    // The brackets are balanced, so depth is the one thing wrong with this text. They sit inside
    // an object, which adds a level to their own number.
    std::string deep(MAX_REMOTE_JSON_DEPTH + 1, '[');
    EXPECT_FALSE(ParseRemoteDocument("{\"a\":" + deep + std::string(deep.size(), ']') + "}"));
    // Brackets inside a string are not nesting: the real depth here is 1.
    EXPECT_TRUE(JsonDepthWithin(R"({"a":"[[[[[[[[[[[[[[[["})", 2));
}

// Runs one fetch to its end on the main loop.
std::optional<FetchResult> Fetch(IRemoteConfigService& service, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    // The outcome arrives through the queue that PumpUntil runs. An empty result means that the
    // limit passed first, so callers check it before reading it.
    std::optional<FetchResult> result;
    service.FetchAndActivate([&](const FetchResult& r) { result = r; });
    PumpUntil([&] { return result.has_value(); }, limit);
    return result;
}

class FileServiceTest : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "remote_service_" + std::to_string(::getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(FileServiceTest, SuccessActivatesFetchedValuesOverDefaults) {
    Write(R"({"a":5,"c":"remote"})");
    FileRemoteConfigService service(path);
    service.SetDefaults({{"a", std::int64_t{1}}, {"b", true}});
    EXPECT_EQ(service.GetValue("a").Source(), ValueSource::Default);
    auto r = Fetch(service);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, LastFetchStatus::Success);
    EXPECT_TRUE(r->activated);
    EXPECT_EQ(service.GetValue("a").LongValue(), 5);
    EXPECT_EQ(service.GetValue("a").Source(), ValueSource::Remote);
    // The file has no b, and activation leaves the default in place for keys it lacks.
    EXPECT_EQ(service.GetValue("b").BooleanValue(), true);
    EXPECT_EQ(service.GetValue("b").Source(), ValueSource::Default);
    EXPECT_FALSE(service.GetValue("missing").HasValue());
    EXPECT_EQ(service.Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(FileServiceTest, MissingOrMalformedFileFailsAndKeepsDefaults) {
    // The null pointer stands for no file at all, and the cast gives the elements of the list one
    // type. Each turn makes a new service, so no values carry over.
    for (const char* content : {static_cast<const char*>(nullptr), "{not json", "[1,2,3]"}) {
        if (content) Write(content);
        else std::remove(path.c_str());
        FileRemoteConfigService service(path);
        service.SetDefaults({{"a", std::int64_t{1}}});
        auto r = Fetch(service);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, LastFetchStatus::Failure);
        EXPECT_EQ(r->reason, FetchFailureReason::Error);
        EXPECT_FALSE(r->activated);
        EXPECT_EQ(service.GetValue("a").Source(), ValueSource::Default);
    }
}

// What can sit in the file's place: each fails the fetch at once with its reason and keeps the
// defaults. In a child with a time limit: a FIFO blocked the fetch and the start with it, and a
// device fed the reader without end.
TEST_F(FileServiceTest, AnythingButARegularFileWithinTheLimitIsRefused) {
    // One byte over the limit. Blanks are not a document either, so the logged reason is what
    // shows that the size was the cause.
    Write(std::string(MAX_JSON_DOCUMENT_BYTES + 1, ' '));
    const std::string fifo = path + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string source;
        const char* error;
    } cases[] = {
        {"a FIFO with no writer", fifo, "the remote config file is not a regular file"},
        {"an endless device", "/dev/zero", "the remote config file is not a regular file"},
        {"a device of random bytes", "/dev/urandom", "the remote config file is not a regular file"},
        {"a file over the limit", path, "the remote config file is too large"},
    };
    for (const auto& c : cases) {
        // A failed expectation in the child would not reach the parent, so the body reports by
        // exit code, which the parent checks below.
        const auto outcome = QuilloryTest::RunInChild([&] {
            LogCapture log;
            FileRemoteConfigService service(c.source);
            service.SetDefaults({{"a", std::int64_t{1}}});
            const auto r = Fetch(service);
            if (!r || r->status != LastFetchStatus::Failure) return 1;
            if (service.GetValue("a").Source() != ValueSource::Default) return 2;
            return log.Contains(std::string("Remote config fetch failed: ") + c.error) ? 0 : 3;
        });
        EXPECT_TRUE(outcome.exited) << c.name << ": still reading at the time limit";
        EXPECT_EQ(outcome.code, 0) << c.name << " (1: not a failed fetch, 2: defaults lost, 3: no reason logged)";
    }
    // TearDown removes path, not the FIFO beside it.
    std::remove(fifo.c_str());
}

TEST(RemoteConfigService, SecondFetchWhileOneRunsCannotStart) {
    // The listener does not answer, so the first fetch is still running at the second call. The
    // refusal is an exception, and the first fetch still completes, by its 200 ms time-out.
    QuilloryTest::SilentListener listener;
    HttpRemoteConfigService service({QuilloryTest::LoopbackUrl(listener.Port())});
    service.SetFetchTimeout(std::chrono::milliseconds(200));
    bool done = false;
    service.FetchAndActivate([&](const FetchResult&) { done = true; });
    EXPECT_THROW(service.FetchAndActivate([](const FetchResult&) {}), std::runtime_error);
    EXPECT_TRUE(PumpUntil([&] { return done; }));
}

TEST(RemoteConfigService, CompletionRunsOnTheMainLoopOnly) {
    OfflineRemoteConfigService service;
    bool done = false;
    service.FetchAndActivate([&](const FetchResult& r) {
        EXPECT_EQ(r.status, LastFetchStatus::Failure);
        done = true;
    });
    // Gives an unwanted call from the fetch thread time to happen.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done);  // the fetch thread has ended, yet nothing ran until the loop drains
    EXPECT_TRUE(PumpUntil([&] { return done; }));
}

TEST(RemoteConfigService, WaitingForDeliveryEndsWhenTheOutcomeIsQueuedOrTheTimeRunsOut) {
    QuilloryTest::SilentListener listener;
    HttpRemoteConfigService service({QuilloryTest::LoopbackUrl(listener.Port())});
    EXPECT_TRUE(service.WaitUntilFetchDelivered(std::chrono::milliseconds(0)));  // nothing running
    service.SetFetchTimeout(std::chrono::milliseconds(300));
    bool done = false;
    service.FetchAndActivate([&](const FetchResult&) { done = true; });
    // Three states are told apart: running, when the wait gives up after 20 ms; queued, after the
    // 300 ms time-out; and run, after Drain. The successful wait does not run the callback itself.
    EXPECT_FALSE(service.WaitUntilFetchDelivered(std::chrono::milliseconds(20)));  // the server is silent
    EXPECT_TRUE(service.WaitUntilFetchDelivered(std::chrono::seconds(5)));
    EXPECT_FALSE(done);  // delivered to the loop, not yet run
    MainLoopQueue::Shared().Drain();
    EXPECT_TRUE(done);
}

TEST(RemoteConfigService, DestroyedServiceDropsItsPendingCompletion) {
    bool ran = false;
    {
        // The queue is shared and outlives the service, so the entry left in it must do nothing
        // once its service is gone.
        OfflineRemoteConfigService service;
        service.FetchAndActivate([&](const FetchResult&) { ran = true; });
    }  // joins the fetch thread; its completion is already queued
    MainLoopQueue::Shared().Drain();
    EXPECT_FALSE(ran);
}

TEST(HttpService, ServedDocumentIsActivated) {
    QuilloryTest::OneShotHttpServer server(QuilloryTest::OneShotHttpServer::Reply(200, R"({"minTilesTotal":8})"));
    HttpRemoteConfigService service({server.Url(), {"Authorization: Bearer secret-token"}});
    LogCapture log;
    auto r = Fetch(service);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, LastFetchStatus::Success);
    EXPECT_EQ(service.GetValue("minTilesTotal").LongValue(), 8);
    // The header must reach the server, while its token must stay out of the log.
    EXPECT_NE(server.Received().find("Authorization: Bearer secret-token"), std::string::npos);
    EXPECT_FALSE(log.Contains("secret-token"));
}

TEST(HttpService, BadStatusThrottlingAndBrokenBodiesAreFailures) {
    // A fixed clock makes the throttling end exact: with Retry-After 120 it is 1,000,000 + 120 s,
    // or 1,000,120,000 ms. Without the header 60 s are assumed, which gives 1,000,060,000 ms.
    ManualWallClock clock(1'000'000);
    WallClock::Set(&clock);
    struct Case {
        std::string reply;
        FetchFailureReason reason;
        std::int64_t throttledEndMs;
    } cases[] = {
        {QuilloryTest::OneShotHttpServer::Reply(500, "{}"), FetchFailureReason::Error, 0},
        {QuilloryTest::OneShotHttpServer::Reply(404, "{}"), FetchFailureReason::Error, 0},
        {QuilloryTest::OneShotHttpServer::Reply(200, "{\"a\":"), FetchFailureReason::Error, 0},
        {QuilloryTest::OneShotHttpServer::Reply(429, "", "Retry-After: 120\r\n"), FetchFailureReason::Throttled,
         (1'000'000 + 120) * 1000},
        {QuilloryTest::OneShotHttpServer::Reply(429, ""), FetchFailureReason::Throttled, (1'000'000 + 60) * 1000},
    };
    for (const auto& c : cases) {
        QuilloryTest::OneShotHttpServer server(c.reply);
        HttpRemoteConfigService service({server.Url()});
        auto r = Fetch(service);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, LastFetchStatus::Failure) << c.reply;
        EXPECT_EQ(r->reason, c.reason) << c.reply;
        if (c.reason == FetchFailureReason::Throttled) {
            EXPECT_EQ(service.Info().throttledEndTimeUnixMs, c.throttledEndMs);
        }
    }
    WallClock::Set(nullptr);
}

TEST(HttpService, OversizedBodyIsAFailure) {
    QuilloryTest::OneShotHttpServer server(
        QuilloryTest::OneShotHttpServer::Reply(200, "{\"a\":\"" + std::string(2000, 'x') + "\"}"));
    // The third field is the limit on the body, 1000 bytes. The reply is 6 + 2000 + 2 = 2008 bytes
    // of valid JSON, so size alone can fail it.
    HttpRemoteConfigService service({server.Url(), {}, 1000});
    auto r = Fetch(service);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, LastFetchStatus::Failure);
}

TEST(HttpService, ClosedPortAndSilentServerFailWithinTheTimeOut) {
    {
        LogCapture log;
        // The address itself carries a key here, so the message about the failure must not quote
        // the query.
        HttpRemoteConfigService service({QuilloryTest::LoopbackUrl(QuilloryTest::ClosedPort()) + "?key=secret-key"});
        auto r = Fetch(service);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, LastFetchStatus::Failure);
        EXPECT_TRUE(log.Contains("Remote config fetch failed"));
        EXPECT_FALSE(log.Contains("secret-key"));
    }
    {
        QuilloryTest::SilentListener listener;
        HttpRemoteConfigService service({QuilloryTest::LoopbackUrl(listener.Port())});
        service.SetFetchTimeout(std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        auto r = Fetch(service);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, LastFetchStatus::Failure);
        // Far above the 300 ms time-out, which leaves room for a slow machine, yet below the
        // default of 10 s, so a time-out setting that was ignored would show.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
}

TEST(HttpService, DestroyingTheServiceCancelsARunningFetch) {
    QuilloryTest::SilentListener listener;
    const auto start = std::chrono::steady_clock::now();
    {
        HttpRemoteConfigService service({QuilloryTest::LoopbackUrl(listener.Port())});  // 10 s time-out
        service.FetchAndActivate([](const FetchResult&) {});
        // Time for the fetch to get under way, so that the destructor meets a running one.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Half the default time-out: a destructor that merely waited for the fetch to end would take
    // about 10 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    MainLoopQueue::Shared().Drain();
}

TEST(LocalDynamicLinks, DeliveredLinkArrivesOnTheMainLoop) {
    LocalDynamicLinkService links;
    std::vector<std::string> got;
    auto c = links.DynamicLinkReceived().Connect([&](const ReceivedDynamicLink& l) { got.push_back(l.url); });
    // The thread is joined before got is read, so an empty list shows that Deliver queued the link
    // and did not call the handler itself.
    std::thread([&] { links.Deliver("https://x/?type=ads"); }).join();
    EXPECT_TRUE(got.empty());
    MainLoopQueue::Shared().Drain();
    EXPECT_EQ(got, std::vector<std::string>{"https://x/?type=ads"});
}

}  // namespace
