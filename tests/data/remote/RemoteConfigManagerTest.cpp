/*
 * Drives RemoteConfigManager from start-up through the fetch to the values it hands out, against
 * scripted, file, HTTP and offline services. A test passes its services in, queues actions, calls
 * InitFirebase and then pumps or drains the shared main loop queue, because answers arrive there
 * and not inside the call. The rule under test is that a fetch ends in the done state whatever its
 * outcome, that failures leave the built-in values alone, and that queued actions run only when
 * values were read. The queue and the wall clock are shared by the whole process, so the fixture
 * cleans up both.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/FileRemoteConfigService.h"
#include "platform/services/HttpRemoteConfigService.h"
#include "platform/services/LocalDynamicLinkService.h"
#include "platform/services/OfflineRemoteConfigService.h"
#include "platform/services/TestNet.h"

using namespace Brackle::Quillory::Main;
using namespace Brackle::Engine;
using QuilloryTest::PumpUntil;

namespace {

// Every value the manager exposes, as one text, so "all built-in values kept" is one comparison.
std::string Snapshot(const RemoteConfigManager& m) {
    std::ostringstream s;
    // The spaces keep neighbouring numbers apart, since 1 and 23 would otherwise read the same as
    // 12 and 3. A missing version list prints as "none", so it differs from a list that is present
    // but empty.
    s << m.IsShowForceMatch() << m.IsShowForcePauseApp() << m.IsShowForceStartGame() << ' ' << m.TimeToShowNextForceAd()
      << ' ' << m.MinMoveShowBanner() << ' ' << m.MinMoveToShowForceFirstPlay() << ' ' << m.MinMoveToShowForceNextAd()
      << ' ' << m.TimeShowRating() << ' ' << m.TimePauseAppShowAd() << ' ' << DifficultiesJSon{m.Difficulties()}.ToJson()
      << DifficultiesJSon{m.EasyDifficulties()}.ToJson() << DifficultiesJSon{m.HardDifficulties()}.ToJson() << ' '
      << m.FirstFiveMatchEasy() << m.AutoLevel() << m.ForceNormalDiffVer19() << m.LevelFromMatchNumber() << ' '
      << m.MinTimeShowMatchedForceAd() << ' ' << m.IsGameTuneOn() << ' ' << m.MinTilesTotal() << ' ' << m.MaxTilesTotal()
      << ' ' << m.ObstacleInterval() << ' ' << (m.ListVersion().listVersions ? m.ListVersion().ToJson() : "none") << ' '
      << m.FreeRotatePerMatch() << ' ' << m.FreeRotateOpenGame() << ' ' << m.ThemeIndex() << ' '
      << m.AdsFlagsRamBelow_1_5GB().ToJson() << m.AdsFlagsRamAndroidNotHigher_6_0().ToJson()
      << m.AdsFlagsRamBelow_2_0GB_AndroidNotHigher_10_0().ToJson();
    return s.str();
}

// Stands in for analytics and records what reaches it: how often it was initialized, and the type
// and value of each link. The link text and the last two arguments are dropped.
struct CountingSink : IAnalyticsSink {
    int initializations = 0;
    std::vector<std::string> links;
    void Initialization() override { ++initializations; }
    void LogDynamicLink(const std::string& link, const std::string& type, const std::string& value,
                        const std::string&, const std::string&) override {
        links.push_back(type + "|" + value);
    }
};

// A service whose fetch outcome the test sets; its completion is posted like a real one.
struct ScriptedService : IRemoteConfigService {
    // Set by the test before start-up. The manager reads the status, the failure reason and the
    // times from here through Info().
    ConfigInfo info;
    std::map<std::string, std::string> values;
    RemoteDefaults defaults;
    bool throwOnFetch = false;
    DependencyStatus dependencies = DependencyStatus::Available;

    // The answer is posted, not given inside the call, so nothing moves on until the queue is
    // pumped. The posted task holds a bare pointer to this service, which must therefore outlive
    // anything still queued.
    void CheckAndFixDependencies(DependencyCallback onDone) override {
        MainLoopQueue::Shared().Post([this, onDone] { onDone(dependencies); });
    }
    // Kept only so that a test can count them. GetValue does not fall back to these defaults.
    void SetDefaults(const RemoteDefaults& d) override { defaults = d; }
    void SetFetchTimeout(std::chrono::milliseconds) override {}
    void FetchAndActivate(FetchCallback onComplete) override {
        // Thrown inside the call, before anything is posted, so no completion follows. The leading
        // blank matters: the expected log line joins this text directly to the manager's own
        // words.
        if (throwOnFetch) throw std::runtime_error(" boom");
        // The status is read when the task runs, not when the fetch is requested.
        MainLoopQueue::Shared().Post([this, onComplete] { onComplete(FetchResult{info.lastFetchStatus}); });
    }
    // A key the test did not set gives a default-constructed value; a key it did set is marked as
    // coming from the remote side.
    ConfigValue GetValue(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? ConfigValue() : ConfigValue(it->second, ValueSource::Remote);
    }
    // Empty even when values are set. FetchStatusBranches still expects its value to arrive, so
    // the manager must ask for its keys by name and not rely on this list.
    std::vector<std::string> Keys() const override { return {}; }
    ConfigInfo Info() const override { return info; }
};

// Gives each test a manager, a recording sink, a fixed clock and a config file path of its own.
// The order in which queued actions ran is kept in the ran list.
class RemoteConfigManagerTest : public ::testing::Test {
protected:
    RemoteConfigManager manager;
    CountingSink analytics;
    std::vector<int> ran;
    // The process id and the test name keep test runs side by side from sharing a file.
    std::string path = ::testing::TempDir() + "remote_manager_" + std::to_string(::getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    ManualWallClock clock{1766488047};  // 2025-12-23 11:07:27 UTC

    void SetUp() override {
        // Tasks left over from an earlier test would otherwise run in the middle of this one.
        MainLoopQueue::Shared().Drain();
        WallClock::Set(&clock);
    }
    void TearDown() override {
        // The clock is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed.
        WallClock::Set(nullptr);
        std::remove(path.c_str());
    }
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // Queues two actions (and a third whose listener goes at once, so it never runs), starts up
    // with `service` and waits for the end of the fetch.
    void StartAndWait(IRemoteConfigService& service, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        manager.SetServices({&service, nullptr, &analytics, {}});
        // The connections are kept in locals that live until the wait below is over. The third one
        // is disconnected on the spot, so -1 must never turn up in the list.
        const auto first = manager.OnRunWithRemoteConfig([this] { ran.push_back(1); });
        const auto second = manager.OnRunWithRemoteConfig([this] { ran.push_back(2); });
        manager.OnRunWithRemoteConfig([this] { ran.push_back(-1); }).Disconnect();
        manager.InitFirebase();
        // Waits for both flags, so the checks that follow do not start while the fetch is still
        // marked as running.
        ASSERT_TRUE(PumpUntil([&] { return manager.IsDoneFetch() && !manager.IsFetching(); }, limit));
    }
};

// The table has 28 rows but only the first 25 get a default registered with the service, in table
// order. The rows after them have none, so a service that lacks those keys cannot answer with a
// default.
TEST_F(RemoteConfigManagerTest, DefaultsAreRegisteredInTableOrderWithoutTheAdFlags) {
    OfflineRemoteConfigService service;
    manager.SetServices({&service, nullptr, nullptr, {}});
    manager.InitDefaultConfig();
    const auto& d = manager.DefaultConfig();
    // The sizes are asserted before the fixed indexes below are used, because reading past the end
    // would be undefined.
    ASSERT_EQ(d.size(), 25u);
    const auto& table = RemoteConfigManager::KeyTable();
    ASSERT_EQ(table.size(), 28u);
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i].first, table[i].key);
    // Samples of the three kinds of default: a truth value, a whole number held in 64 bits, and
    // text. The lists are registered as JSON documents with an empty array.
    EXPECT_EQ(d[0].second, RemoteDefaultValue(false));
    EXPECT_EQ(d[3].second, RemoteDefaultValue(std::int64_t{180}));
    EXPECT_EQ(d[9].second, RemoteDefaultValue(std::string(R"({"difficultiesData":[]})")));
    EXPECT_EQ(d[21].second, RemoteDefaultValue(std::string(R"({"listVersions":[]})")));
    EXPECT_EQ(d[24].second, RemoteDefaultValue(std::int64_t{2}));
    // Asks the service instead of the manager, which shows that the defaults really arrived there
    // and are marked as defaults, not as remote answers.
    EXPECT_EQ(service.GetValue("themeIndex").LongValue(), 2);
    EXPECT_EQ(service.GetValue("themeIndex").Source(), ValueSource::Default);
    EXPECT_EQ(table[27].key, "Ads_Flags_Ram_Below_1_5GB_Android_Not_Higher_10_0");
    // Every whole number has a range of its own, so no remote answer reaches the int limits.
    for (const auto& k : table) {
        if (k.kind != RemoteConfigManager::KeyKind::Int32) continue;
        EXPECT_GE(k.minimum, 0) << k.key;
        EXPECT_LE(k.maximum, 1'000'000) << k.key;
    }
}

TEST_F(RemoteConfigManagerTest, SuccessfulFetchReadsEveryKindAndRunsTheQueueOnceInOrder) {
    // Mixes the forms a value may take: a plain number (90) and a number as text ("8"), a truth
    // value as text ("false"), a nested object, and a JSON document packed inside a string. All of
    // them have to be read alike.
    Write(R"({
        "isShowForceMatch": true, "timeToShowNextForceAd": 90, "minTilesTotal": "8",
        "Auto_level": "false", "themeIndex": 0,
        "easyDifficulties_ver42": {"difficultiesData":[{"scoreBelow":-1,"shapeRate":[1,1,1,1],"types":3}]},
        "listAvailableVersion": "{\"listVersions\":[\"2.0.0\"]}",
        "Ads_Flags_Ram_Android_Not_Higher_6_0": {"showBanner":false,"showInterstitial":true,"showReward":false}
    })");
    FileRemoteConfigService service(path);
    // Capturing starts before start-up, because the complete list of lines is compared further
    // down.
    LogCapture log;
    StartAndWait(service);
    EXPECT_TRUE(manager.IsFetchSuccess());
    EXPECT_TRUE(manager.IsShowForceMatch());
    EXPECT_EQ(manager.TimeToShowNextForceAd(), 90);
    EXPECT_EQ(manager.MinTilesTotal(), 8);
    EXPECT_FALSE(manager.AutoLevel());
    EXPECT_EQ(manager.ThemeIndex(), 0);
    // The size is asserted first, since the next line reads element 0.
    ASSERT_EQ(manager.EasyDifficulties().size(), 1u);
    EXPECT_EQ(manager.EasyDifficulties()[0].types, 3);
    // Only 2.0.0 is listed as available, so version 1.0.0 is told to update.
    EXPECT_TRUE(manager.ListVersion().CheckForceUpdate("1.0.0"));
    EXPECT_EQ(manager.AdsFlagsRamAndroidNotHigher_6_0(), AdsFlagsConfig(false, true, false));
    // Left out by the service: the built-in flags stay all true.
    EXPECT_EQ(manager.AdsFlagsRamBelow_1_5GB(), AdsFlagsConfig(true, true, true));
    // The document does not mention this key, so the built-in 10 remains although the fetch
    // succeeded.
    EXPECT_EQ(manager.MaxTilesTotal(), 10);

    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(manager.OnRunWithRemoteConfig([this] { ran.push_back(3); }).Connected());  // after done: at once
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // Once the queue is empty the list must be unchanged: neither the two queued actions nor the
    // late one may run again.
    MainLoopQueue::Shared().Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(analytics.initializations, 1);

    // Compares every line and its order, so one added or missing message fails the test. The time
    // printed is that of the fixture's fixed clock.
    const auto lines = log.Lines();
    const std::vector<std::string> expected = {
        "InitRemoteConfig", "start fetching remote config",
        "Remote data loaded and ready (last fetch time 12/23/2025 11:07:27).", "remoteconfig succes"};
    EXPECT_EQ(lines, expected);

    manager.InitFirebase();  // a second start-up neither fetches nor reruns the queue
    MainLoopQueue::Shared().Drain();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // The same number of lines as before shows that the second call did not log another start or
    // fetch.
    EXPECT_EQ(log.Lines().size(), expected.size());
}

TEST_F(RemoteConfigManagerTest, FailedFetchKeepsBuiltInValuesAndRunsNoQueuedAction) {
    // Taken from a manager that was never started, so it holds the built-in values and nothing
    // else.
    const std::string builtIn = Snapshot(RemoteConfigManager());
    QuilloryTest::SilentListener silent;
    const int closedPort = QuilloryTest::ClosedPort();
    // Each case is a factory, so that its service, and any file it needs, is made inside its own
    // turn of the loop.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<IRemoteConfigService>()> make;
    } cases[] = {
        {"file missing", [&] { return std::make_unique<FileRemoteConfigService>(path + ".missing"); }},
        {"file malformed",
         [&] {
             // The document breaks off after the comma. The 8 before it could be read, but the
             // snapshot check requires that nothing from a broken document is taken over.
             Write(R"({"minTilesTotal": 8, )");
             return std::make_unique<FileRemoteConfigService>(path);
         }},
        {"no network", [] { return std::make_unique<OfflineRemoteConfigService>(); }},
        {"closed port",
         [&] { return std::make_unique<HttpRemoteConfigService>(HttpRemoteConfigOptions{QuilloryTest::LoopbackUrl(closedPort)}); }},
        {"silent server",
         [&] {
             auto s = std::make_unique<HttpRemoteConfigService>(HttpRemoteConfigOptions{QuilloryTest::LoopbackUrl(silent.Port())});
             // A short limit, so that a server that never answers ends the fetch in 300 ms.
             s->SetFetchTimeout(std::chrono::milliseconds(300));
             return s;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfigManager m;
        auto service = c.make();
        LogCapture log;
        int queued = 0;
        m.SetServices({service.get(), nullptr, &analytics, [] { return false; }});
        const auto held = m.OnRunWithRemoteConfig([&] { ++queued; });
        m.InitFirebase();
        ASSERT_TRUE(PumpUntil([&] { return m.IsDoneFetch() && !m.IsFetching(); }));
        // Done is not the same as successful: the action queued before start-up must stay unrun
        // after a failure.
        EXPECT_EQ(queued, 0);
        EXPECT_FALSE(m.IsFetchSuccess());
        EXPECT_EQ(Snapshot(m), builtIn);
        EXPECT_TRUE(log.Contains("FailureError"));
        // One reason, said once: each of these services names its own, so none is "unknown".
        EXPECT_TRUE(log.Contains("Remote config fetch failed: "));
        EXPECT_FALSE(log.Contains("Fetch failed for unknown reason"));
        EXPECT_FALSE(log.Contains("remoteconfig succes"));
        EXPECT_FALSE(m.OnRunWithRemoteConfig([&] { ++queued; }).Connected());  // done all the same: later actions run at once
        // The count is 1 and not 2: only the action added after the end of the fetch ran, and
        // adding it did not release the one held since before.
        EXPECT_EQ(queued, 1);
    }
}

// Goes through the status and reason pairs one by one and checks the exact log lines, whether
// values are read and whether the queue runs. Pending counts as good enough to read values and run
// the queue, just as Success does; the three Failure rows do neither.
TEST_F(RemoteConfigManagerTest, FetchStatusBranches) {
    const struct {
        LastFetchStatus status;
        FetchFailureReason reason;
        std::vector<std::string> lines;  // after "start fetching remote config"
        bool valuesRead;
    } cases[] = {
        {LastFetchStatus::Success, FetchFailureReason::Invalid,
         {"Remote data loaded and ready (last fetch time 12/23/2025 11:07:27).", "remoteconfig succes"}, true},
        {LastFetchStatus::Pending, FetchFailureReason::Invalid, {"remoteconfig pending....", "remoteconfig succes"}, true},
        {LastFetchStatus::Failure, FetchFailureReason::Throttled,
         {"FailureThrottled", "Fetch throttled until 12/23/2025 11:08:27"}, false},
        {LastFetchStatus::Failure, FetchFailureReason::Error, {"FailureError", "Fetch failed for unknown reason"}, false},
        {LastFetchStatus::Failure, FetchFailureReason::Invalid, {"FailureInvalid"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LastFetchStatusName(c.status) + std::string(" ") + FetchFailureReasonName(c.reason));
        ScriptedService service;
        service.info.lastFetchStatus = c.status;
        service.info.lastFetchFailureReason = c.reason;
        // The clock counts seconds and these fields milliseconds, hence the factor 1000. The
        // throttle ends 60 seconds later, which is why the table expects 11:08:27 against a fetch
        // time of 11:07:27.
        service.info.fetchTimeUnixMs = clock.NowUnixSeconds() * 1000;
        service.info.throttledEndTimeUnixMs = (clock.NowUnixSeconds() + 60) * 1000;
        // The service offers 4 in every case, while the built-in value is 10. A failed fetch must
        // leave the 10 even though a readable value is there.
        service.values = {{"obstacleInterval", "4"}};
        RemoteConfigManager m;
        int queued = 0;
        m.SetServices({&service, nullptr, nullptr, {}});
        const auto held = m.OnRunWithRemoteConfig([&] { ++queued; });
        LogCapture log;
        m.InitFirebase();
        ASSERT_TRUE(PumpUntil([&] { return m.IsDoneFetch() && !m.IsFetching(); }));
        auto lines = log.Lines();
        // The first two lines, for the start-up and the start of the fetch, are the same for all
        // cases and are skipped below. Without two lines, begin() + 2 would point past the end.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), c.lines);
        EXPECT_EQ(m.ObstacleInterval(), c.valuesRead ? 4 : 10);
        EXPECT_EQ(queued, c.valuesRead ? 1 : 0);
    }
}

// The fetch itself succeeds and single values are bad. Each is judged by itself, so a bad one
// costs only its own key and the good one beside it still arrives.
TEST_F(RemoteConfigManagerTest, WrongKindOrOutOfRangeValuesAreLoggedAndKeepTheirDefaults) {
    ScriptedService service;
    service.info.lastFetchStatus = LastFetchStatus::Success;
    service.values = {
        {"isShowForceMatch", "1"},            // not a boolean text
        {"timeToShowNextForceAd", "soon"},    // not a number
        {"minMoveShowBanner", "12.5"},        // not whole
        {"minTilesTotal", "-3"},              // below its use
        {"maxTilesTotal", "0"},
        {"obstacleInterval", "-1"},
        {"freeRotatePerMatch", "4294967301"},  // beyond 32 bits, not cut down to 5
        {"listAvailableVersion", "[\"1.0\"]"},
        {"difficulties_ver42", "{\"difficultiesData\":[{\"types\":\"x\"}]}"},
        {"Ads_Flags_Ram_Below_1_5GB", "{\"showBanner\":false}"},
        {"hardDifficulties_ver42", ""},  // empty text: silently unchanged
        {"freeRotateOpenGame", "12"},    // a good value among the bad ones is still read
    };
    // Never started, so it supplies the built-in values to compare with.
    RemoteConfigManager reference;
    LogCapture log;
    manager.SetServices({&service, nullptr, nullptr, {}});
    manager.InitFirebase();
    ASSERT_TRUE(PumpUntil([&] { return manager.IsDoneFetch(); }));
    EXPECT_EQ(manager.FreeRotateOpenGame(), 12);
    // This is the one value that was rightly changed. Putting it back lets a single snapshot
    // comparison cover all the others.
    manager.freeRotateOpenGame = reference.freeRotateOpenGame;
    EXPECT_EQ(Snapshot(manager), Snapshot(reference));
    // Ten of the twelve keys must be named in the log. The other two are the good value and the
    // empty text, which is passed over without a line.
    for (const char* key : {"isShowForceMatch", "timeToShowNextForceAd", "minMoveShowBanner", "minTilesTotal",
                            "maxTilesTotal", "obstacleInterval", "freeRotatePerMatch", "listAvailableVersion",
                            "difficulties_ver42", "Ads_Flags_Ram_Below_1_5GB"})
        EXPECT_TRUE(log.Contains(std::string("Remote config value of ") + key + " ignored")) << key;
    EXPECT_FALSE(log.Contains("hardDifficulties_ver42"));
}

// Hostile whole numbers through the real fetch path (a file, parsed by the service): each is
// refused with a log line and its built-in value stays; the bounds themselves are taken.
TEST_F(RemoteConfigManagerTest, WholeNumbersOutsideTheirRangeKeepTheBuiltInValue) {
    // Where a key has a pair of rows, they sit on either side of a bound: 10000 free rotations are
    // taken and 10001 refused, 86400 seconds taken and 86401 refused, theme 99 taken and 100
    // refused.
    const struct {
        const char* key;
        const char* json;  // the value as written in the document
        std::optional<int> taken;  // empty: refused
    } cases[] = {
        {"freeRotatePerMatch", "2147483647", {}},
        {"freeRotatePerMatch", "10001", {}},
        {"freeRotatePerMatch", "10000", 10000},
        {"freeRotatePerMatch", "0", 0},
        {"freeRotateOpenGame", "2147483647", {}},
        {"freeRotateOpenGame", "-1", {}},
        {"freeRotateOpenGame", "\"99999999999999999999\"", {}},
        {"timeToShowNextForceAd", "86401", {}},
        {"timeToShowNextForceAd", "86400", 86400},
        {"timePauseAppShowAd", "-2147483648", {}},
        {"timeShowRating", "1e9", {}},
        {"minTimeShowMatchedForceAd", "2147483647", {}},
        {"minMoveShowBanner", "100001", {}},
        {"minMoveToShowForceFirstPlay", "2147483647", {}},
        {"minMoveToShowForceNextAd", "100000", 100000},
        {"minTilesTotal", "0", {}},
        {"minTilesTotal", "101", {}},
        {"maxTilesTotal", "2147483647", {}},
        {"maxTilesTotal", "100", 100},
        {"obstacleInterval", "2147483647", {}},
        {"themeIndex", "-1", {}},
        {"themeIndex", "100", {}},
        {"themeIndex", "99", 99},
    };
    // Finds the getter for a key through a table of member function pointers, so that each case
    // can name its value by the same text as the document does.
    auto read = [](const RemoteConfigManager& m, std::string_view key) {
        for (const auto& [k, get] : std::vector<std::pair<std::string_view, int (RemoteValues::*)() const>>{
                 {"freeRotatePerMatch", &RemoteValues::FreeRotatePerMatch},
                 {"freeRotateOpenGame", &RemoteValues::FreeRotateOpenGame},
                 {"timeToShowNextForceAd", &RemoteValues::TimeToShowNextForceAd},
                 {"timePauseAppShowAd", &RemoteValues::TimePauseAppShowAd},
                 {"timeShowRating", &RemoteValues::TimeShowRating},
                 {"minTimeShowMatchedForceAd", &RemoteValues::MinTimeShowMatchedForceAd},
                 {"minMoveShowBanner", &RemoteValues::MinMoveShowBanner},
                 {"minMoveToShowForceFirstPlay", &RemoteValues::MinMoveToShowForceFirstPlay},
                 {"minMoveToShowForceNextAd", &RemoteValues::MinMoveToShowForceNextAd},
                 {"minTilesTotal", &RemoteValues::MinTilesTotal},
                 {"maxTilesTotal", &RemoteValues::MaxTilesTotal},
                 {"obstacleInterval", &RemoteValues::ObstacleInterval},
                 {"themeIndex", &RemoteValues::ThemeIndex}})
            if (k == key) return (m.*get)();
        // A case whose key has no getter here is reported as a failure, so the 0 returned cannot
        // let it pass unnoticed.
        ADD_FAILURE() << "no reader for " << key;
        return 0;
    };
    const RemoteConfigManager reference;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.json);
        // The value is pasted in unquoted, so each row decides its own JSON type: 1e9 arrives as a
        // number, while the row with escaped quotes arrives as text. The file is rewritten before
        // the service for this turn is created.
        Write(std::string("{\"") + c.key + "\": " + c.json + "}");
        FileRemoteConfigService service(path);
        RemoteConfigManager m;
        LogCapture log;
        m.SetServices({&service, nullptr, nullptr, {}});
        m.InitFirebase();
        ASSERT_TRUE(PumpUntil([&] { return m.IsDoneFetch() && !m.IsFetching(); }));
        // A refused value does not turn the fetch into a failure.
        ASSERT_TRUE(m.IsFetchSuccess());
        // For a refused value the expected number comes from the untouched manager, so the table
        // need not repeat the built-in values.
        EXPECT_EQ(read(m, c.key), c.taken.value_or(read(reference, c.key)));
        // Works both ways: a refused value must be logged, and an accepted one must not be.
        EXPECT_EQ(log.Contains(std::string("Remote config value of ") + c.key + " ignored"), !c.taken.has_value());
    }
}

// Covers two ways to fail before any completion arrives: dependencies that are missing, and a
// fetch call that throws. Both must still reach the done state, or code waiting for it would hang.
TEST_F(RemoteConfigManagerTest, StartUpFailuresEndInDoneWithBuiltInValues) {
    {
        ScriptedService service;
        service.dependencies = DependencyStatus::UnavailableMissing;
        RemoteConfigManager m;
        LogCapture log;
        bool started = false;
        m.SetServices({&service, nullptr, &analytics, {}});
        // The start-up callback has to run on this path too, since the wait below depends on it
        // alone.
        m.InitFirebase([&] { started = true; });
        ASSERT_TRUE(PumpUntil([&] { return started; }));
        EXPECT_TRUE(m.IsDoneFetch());
        // The defaults are registered even though the missing dependencies keep start-up from
        // going further, while analytics is not initialized.
        EXPECT_EQ(service.defaults.size(), 25u);
        EXPECT_TRUE(log.Contains("Could not resolve all remote config dependencies: UnavailableMissing"));
        EXPECT_EQ(analytics.initializations, 0);
    }
    {
        ScriptedService service;
        service.throwOnFetch = true;
        RemoteConfigManager m;
        LogCapture log;
        int queued = 0;
        m.SetServices({&service, nullptr, &analytics, {}});
        const auto held = m.OnRunWithRemoteConfig([&] { ++queued; });
        m.InitFirebase();
        ASSERT_TRUE(PumpUntil([&] { return m.IsDoneFetch(); }));
        // The exception must also clear the fetching flag, as no completion will come to do it.
        EXPECT_FALSE(m.IsFetching());
        EXPECT_TRUE(log.Contains("something i dont know what to do In remoteConfig boom"));
        EXPECT_EQ(queued, 0);
        // The sink is shared with the block above, which left the count at 0. This 1 therefore
        // comes from the second start-up alone, where the dependencies were available and only the
        // fetch failed.
        EXPECT_EQ(analytics.initializations, 1);
    }
}

TEST_F(RemoteConfigManagerTest, ReceivedLinksReachAnalyticsAfterStartUp) {
    // An empty object is a valid document, so start-up finishes without changing a value.
    Write("{}");
    FileRemoteConfigService service(path);
    LocalDynamicLinkService links;
    manager.SetServices({&service, &links, &analytics, {}});
    manager.InitFirebase();
    ASSERT_TRUE(PumpUntil([&] { return manager.IsDoneFetch(); }));
    // The link carries its type with an encoded equals sign (%3D) and its value after a second
    // question mark. Analytics has to receive them split as referFriend and u9.
    links.Deliver("https://x.app/?type%3DreferFriend?refererId=u9");
    MainLoopQueue::Shared().Drain();
    EXPECT_EQ(analytics.links, std::vector<std::string>{"referFriend|u9"});
}

TEST_F(RemoteConfigManagerTest, DestroyedManagerIgnoresALateCompletion) {
    // Declared outside the block, because the completion still in the queue points to this service
    // after the manager is gone.
    ScriptedService service;
    service.info.lastFetchStatus = LastFetchStatus::Success;
    {
        RemoteConfigManager m;
        m.SetServices({&service, nullptr, nullptr, {}});
        m.InitFirebase();
        MainLoopQueue::Shared().Drain();  // dependencies answered, fetch requested
    }
    MainLoopQueue::Shared().Drain();  // the completion finds no manager and does nothing
    // There is no value left to check. The test passes by getting here, which means the late
    // completion did not touch the destroyed manager in a way that crashed.
    SUCCEED();
}

}  // namespace

// The manager as the scene component the other managers reach; the frame loop delivers the
// fetch completion.
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// Uses no fixture and never drains the queue by hand: the frames of the runtime must deliver the
// completion. It also checks that Instance() returns the component that was added to the object.
TEST(RemoteConfigManagerComponent, ReachedThroughInstanceAndDoneAfterFrames) {
    Brackle::Engine::HeadlessBackend::Options options;
    options.renderFrames = false;
    Brackle::Engine::HeadlessBackend backend(::testing::TempDir() + "remote_component_" + std::to_string(::getpid()), options);
    Brackle::Engine::Runtime runtime(backend);
    auto* object = Brackle::Engine::GameObject::Create("RemoteConfigManager");
    auto* manager = object->AddComponent<RemoteConfigManager>();
    ASSERT_EQ(&RemoteConfigManager::Instance(), manager);

    Brackle::Engine::Application::internetReachability = Brackle::Engine::NetworkReachability::NotReachable;
    Brackle::Engine::OfflineRemoteConfigService service;
    manager->SetServices({&service, nullptr, nullptr, {}});
    int ran = 0;
    const auto held = manager->OnRunWithRemoteConfig([&] { ++ran; });
    manager->InitFirebase();
    // At most 600 frames with a pause of 1 ms each, so a fetch that never ends fails the check
    // below instead of hanging the run.
    for (int frame = 0; frame < 600 && !manager->IsDoneFetch(); ++frame) {
        runtime.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(manager->IsDoneFetch());
    // Being offline ends in done without success, so the queued action stays unrun here as well.
    EXPECT_FALSE(manager->IsFetchSuccess());
    EXPECT_EQ(ran, 0);
    // This is a static setting that outlives the test, so it is set to a reachable network again
    // for whatever runs next.
    Brackle::Engine::Application::internetReachability = Brackle::Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace
