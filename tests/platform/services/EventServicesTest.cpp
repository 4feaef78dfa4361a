// The event files (line shape, rotation, a cut tail) and the collector (batches, a failed post
// tried again, a full queue, shutdown) against a small HTTP server on the loopback address.
#include <gtest/gtest.h>

#include <poll.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/NumberText.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Threads.h"
#include "platform/services/EventCollector.h"
#include "platform/services/EventLogFile.h"
#include "platform/services/FileEventServices.h"
#include "platform/services/InstallIdentifier.h"
#include "platform/services/TestNet.h"

namespace {

using namespace Brackle::Engine;
using nlohmann::json;

std::string FreshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = ::testing::TempDir() + "quillory_events_" + info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Answers one request per status in `statuses`, in order, and keeps each request's body. Gives
// up by itself when no client comes for a few seconds.
class ScriptedHttpServer {
public:
    explicit ScriptedHttpServer(std::vector<int> statuses) {
        fd = QuilloryTest::ListenOnLoopback(port);
        thread = std::thread([this, statuses] {
            for (int status : statuses) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0) return;
                const int client = ::accept(fd, nullptr, nullptr);
                if (client < 0) return;
                std::string request = ReadRequest(client);
                {
                    std::lock_guard lock(mutex);
                    bodies.push_back(request.substr(request.find("\r\n\r\n") + 4));
                }
                const std::string reply = "HTTP/1.1 " + std::to_string(status) +
                                          " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::shutdown(client, SHUT_RDWR);
                ::close(client);
            }
        });
    }
    ~ScriptedHttpServer() {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        if (thread.joinable()) thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/events"; }
    std::vector<std::string> Bodies() const {
        std::lock_guard lock(mutex);
        return bodies;
    }

private:
    static std::string ReadRequest(int client) {
        std::string request;
        char buf[4096];
        std::size_t want = std::string::npos;
        for (;;) {
            const auto headerEnd = request.find("\r\n\r\n");
            if (headerEnd != std::string::npos && want == std::string::npos) {
                const auto at = request.find("Content-Length: ");
                want = headerEnd + 4 + (at == std::string::npos ? 0 : std::stoul(request.substr(at + 16)));
            }
            if (want != std::string::npos && request.size() >= want) return request;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return request;
            request.append(buf, static_cast<std::size_t>(n));
        }
    }

    int fd = -1, port = 0;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<std::string> bodies;
};

std::vector<std::string> EventNames(const std::string& body) {
    std::vector<std::string> names;
    const json parsed = json::parse(body);
    for (const json& e : parsed.at("events")) names.push_back(e.at("name"));
    return names;
}

TEST(EventLine, ServiceNameOrderedParametersAndTimestamp) {
    const std::string line = EventLine("analytics", "MatchEnd", {{"Result", "Lose"}, {"Movenumber", "7"}}, 1700000000);
    EXPECT_EQ(line, R"({"service":"analytics","name":"MatchEnd","params":[["Result","Lose"],["Movenumber","7"]],)"
                    R"("timestamp":1700000000})");
    // Outside text that is not UTF-8 still makes a valid line.
    EXPECT_NO_THROW(json::parse(EventLine("analytics", "LogDynamicLink", {{"link", "a\xff\xfe"}}, 0)));
}

TEST(EventLogFile, RotatesAtTheLimitKeepingOneOlderFile) {
    const std::string dir = FreshDir();
    const std::string path = dir + "/analytics.jsonl";
    SerialWorker worker;
    {
        EventLogFile file(path, worker, 1000);
        const std::string line(99, 'x');  // 100 bytes with its line break
        for (int i = 0; i < 25; ++i) {
            file.Append(line + std::to_string(i % 10));
            ASSERT_TRUE(file.Flush(std::chrono::seconds(5)));
        }
    }
    // 25 lines of 101 bytes: 9 fit in 1000, so the current file holds the last 7.
    const auto current = Lines(path), older = Lines(path + ".1");
    EXPECT_EQ(current.size(), 7u);
    EXPECT_EQ(older.size(), 9u);
    EXPECT_EQ(current.back().back(), '4');
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 1000u);

    // The real limit: a file too close to 1 MiB for any line rotates on the next one, whether
    // the writer takes the two lines in one batch or one by one.
    const std::string big = dir + "/big.jsonl";
    {
        std::ofstream(big) << std::string(EventLogFile::ROTATE_BYTES - 4, 'y') << '\n';
        EventLogFile file(big, worker);
        file.Append("{\"n\":1}");
        file.Append("{\"n\":2}");
        ASSERT_TRUE(file.Flush(std::chrono::seconds(5)));
    }
    EXPECT_EQ(Lines(big), (std::vector<std::string>{"{\"n\":1}", "{\"n\":2}"}));
    EXPECT_EQ(std::filesystem::file_size(big + ".1"), EventLogFile::ROTATE_BYTES - 3);
}

TEST(EventLogFile, ALineCutByACrashIsClosedBeforeTheNextOne) {
    const std::string path = FreshDir() + "/attribution.jsonl";
    std::ofstream(path) << "{\"whole\":1}\n{\"cut";
    SerialWorker worker;
    {
        EventLogFile file(path, worker);
        file.Append("{\"next\":2}");
    }
    EXPECT_EQ(Lines(path), (std::vector<std::string>{"{\"whole\":1}", "{\"cut", "{\"next\":2}"}));
}

EventCollectorOptions FastOptions(const std::string& url) {
    EventCollectorOptions o;
    o.url = url;
    o.timeout = std::chrono::milliseconds(2000);
    o.firstRetry = std::chrono::milliseconds(50);
    o.maxRetry = std::chrono::milliseconds(200);
    o.maxBatch = 2;
    o.batchDelay = std::chrono::milliseconds(100);
    return o;
}

TEST(EventCollector, PostsBatchesInOrderAndTriesAFailedOneAgain) {
    ScriptedHttpServer server({503, 200, 200});
    EventCollector collector(FastOptions(server.Url()));
    for (const char* name : {"OpenGame", "MatchStart", "MatchEnd"})
        collector.Enqueue(json{{"service", "analytics"}, {"name", name}}.dump());
    ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(10)));
    const auto bodies = server.Bodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(EventNames(bodies[0]), (std::vector<std::string>{"OpenGame", "MatchStart"}));
    EXPECT_EQ(bodies[1], bodies[0]) << "the refused batch is posted again, unchanged";
    EXPECT_EQ(EventNames(bodies[2]), std::vector<std::string>{"MatchEnd"});
    EXPECT_EQ(collector.FailedPosts(), 1u);
    EXPECT_EQ(collector.Dropped(), 0u);
}

TEST(EventCollector, AnUnreachableCollectorKeepsEventsUpToTheBoundAndShutsDownPromptly) {
    EventCollectorOptions o = FastOptions("http://127.0.0.1:" + std::to_string(QuilloryTest::ClosedPort()) + "/e");
    o.maxQueued = 3;
    o.shutdownFlush = std::chrono::milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    {
        EventCollector collector(o);
        for (int i = 0; i < 5; ++i) collector.Enqueue("{\"n\":" + std::to_string(i) + "}");
        EXPECT_EQ(collector.Queued(), 3u);
        EXPECT_EQ(collector.Dropped(), 2u);
        EXPECT_FALSE(collector.WaitUntilDelivered(std::chrono::milliseconds(300)));
        EXPECT_GE(collector.FailedPosts(), 1u);
        EXPECT_EQ(collector.Queued(), 3u) << "nothing lost while failing";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(FileEventServices, EachServiceWritesItsLinesAndTheCollectorGetsTheSame) {
    const std::string dir = FreshDir();
    ScriptedHttpServer server({200, 200, 200, 200});
    ManualWallClock clock(1700000000);
    WallClock::Set(&clock);
    SerialWorker worker;
    {
        EventCollector collector(FastOptions(server.Url()));
        EventLogFile analyticsFile(dir + "/" + ANALYTICS_FILE_NAME, worker);
        EventLogFile attributionFile(dir + "/" + ATTRIBUTION_FILE_NAME, worker);
        EventChannel analyticsChannel(analyticsFile, &collector), attributionChannel(attributionFile, nullptr);
        FileAnalyticsService analytics(analyticsChannel);
        FileAttributionService attribution(attributionChannel);
        FileSocialService social(attributionChannel);

        analytics.LogEvent("Tutorial1", {});
        analytics.SetAnalyticsCollectionEnabled(false);
        analytics.LogEvent("Dropped", {});
        analytics.SetAnalyticsCollectionEnabled(true);
        AttributionConfig config;
        config.appToken = "SECRET-APP-TOKEN";
        attribution.Start(config);
        attribution.TrackEvent("matchEnd2", "tok2");
        AdRevenueRecord revenue;
        revenue.amount = 0.0004;  // a banner impression
        attribution.TrackAdRevenue(revenue);
        social.Init([&] { social.ActivateApp(); }, {});
        ASSERT_TRUE(collector.WaitUntilDelivered(std::chrono::seconds(10)));
    }
    WallClock::Set(nullptr);
    const auto analyticsLines = Lines(dir + "/" + ANALYTICS_FILE_NAME);
    ASSERT_EQ(analyticsLines.size(), 1u);
    EXPECT_EQ(analyticsLines[0], R"({"service":"analytics","name":"Tutorial1","params":[],"timestamp":1700000000})");
    std::vector<std::string> posted;
    for (const std::string& b : server.Bodies())
        for (const std::string& n : EventNames(b)) posted.push_back(n);
    EXPECT_EQ(posted, std::vector<std::string>{"Tutorial1"});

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
}

// The one number format of the event services: the general format of the value's own type.
TEST(GeneralNumberText, ShortestDigitsFixedUnlessTheExponentIsFarOut) {
    struct Case {
        double value;
        const char* asDouble;
        const char* asFloat;
    };
    for (const Case& c : {Case{0.0004, "0.0004", "0.0004"}, Case{0.012, "0.012", "0.012"}, Case{1e-05, "1E-05", "1E-05"},
                          Case{25, "25", "25"}, Case{123456789, "123456789", "123456790"}, Case{1e9, "1E+09", "1E+09"},
                          Case{-0.5, "-0.5", "-0.5"}, Case{0, "0", "0"}}) {
        EXPECT_EQ(GeneralNumberText(c.value), c.asDouble) << c.value;
        EXPECT_EQ(GeneralNumberText(static_cast<float>(c.value)), c.asFloat) << c.value;
    }
}

TEST(InstallIdentifier, MadeOnceKeptInTheSettingsAndAForeignValueReplaced) {
    Application::persistentDataPath = FreshDir();
    PlayerPrefs::Unload();
    const std::string id = InstallIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(InstallIdentifier(), id);
    PlayerPrefs::Unload();  // as at the next launch: read back from the file
    EXPECT_EQ(InstallIdentifier(), id);

    PlayerPrefs::SetString(INSTALL_ID_KEY, "SERIAL-0042");
    const std::string fresh = InstallIdentifier();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, id);
    PlayerPrefs::Unload();
}

}  // namespace
