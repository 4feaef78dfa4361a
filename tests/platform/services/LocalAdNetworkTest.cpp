/*
 * Drives the local ad network one frame at a time against a presenter that only records what it is
 * asked to show, and reads ad settings from small JSON files. A test loads and shows units on the
 * network, the network calls the presenter, and the test then plays the player through the
 * callbacks the presenter kept. The network's events come back on later frames, and the event log
 * turns them into lines that a test takes and compares. The fixture's Make has to run before
 * anything else, because it builds the network and subscribes the log. The settings tests use no
 * network: they write a file, load it, and compare the values and the captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformTestUtil.h"
#include "common/EngineFixture.h"
#include "platform/engine/Log.h"
#include "platform/services/LocalAdNetwork.h"

using namespace Brackle::Engine;

namespace {

// Shows nothing; keeps the close callbacks so a test can play the player.
class FakePresenter final : public IAdPresenter {
public:
    // The call is recorded before the refusal, so a refused show still appears in calls. The
    // callback is kept only when the show is accepted.
    bool ShowFullScreen(double closeDelay, std::function<void()> onClosed) override {
        calls.push_back("house " + std::to_string(static_cast<int>(closeDelay)));
        if (!accept) return false;
        close = std::move(onClosed);
        return true;
    }
    // Two separate callbacks: earn says that the countdown has ended while the video is still
    // open, and finish says that it has closed and whether it was watched to the end.
    bool ShowRewarded(double length, std::function<void()> onEarned, std::function<void(bool)> onFinished) override {
        calls.push_back("video " + std::to_string(static_cast<int>(length)));
        if (!accept) return false;
        earn = std::move(onEarned);
        finish = std::move(onFinished);
        return true;
    }
    // Banner calls do not look at accept; refusing applies to full-screen and rewarded shows.
    void ShowBanner(const std::string& unit, BannerPosition, Color) override { calls.push_back("banner " + unit); }
    void HideBanner(const std::string& unit) override { calls.push_back("hide " + unit); }
    void DestroyBanner(const std::string& unit) override { calls.push_back("destroy " + unit); }

    bool accept = true;
    std::vector<std::string> calls;
    // Empty until a show has been accepted. Calling an empty std::function throws, so a test must
    // let a show through first.
    std::function<void()> close;
    std::function<void(bool)> finish;
    std::function<void()> earn;
};

// Every event of every format as "<format> <event> <unit> [<details>]".
class EventLog {
public:
    // The subscriptions capture this object, so it must stay where it is while the network can
    // raise events. Make holds it through a pointer.
    explicit EventLog(IAdMediationSdk& sdk) {
        Watch(sdk.banner, "banner");
        Watch(sdk.interstitial, "inter");
        Watch(sdk.rewarded, "rewarded");
    }
    // Hands the lines over and leaves the list empty, so each check sees only what happened since
    // the previous one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    // Not emptied by Take: it grows for the life of the log, and back() is the newest. Failures
    // and rewards add nothing here.
    std::vector<SdkAdInfo> infos;

private:
    // The format name is taken by value because the lambdas outlive this call. Each of them holds
    // its own copy of the shared helper.
    void Watch(SdkAdEvents& e, std::string kind) {
        auto info = [this, kind](const char* what, const std::string& unit, const SdkAdInfo* i) {
            lines.push_back(kind + " " + what + " " + unit);
            // The details may be null. They are copied so that a test can read them after the
            // event is over.
            if (i) infos.push_back(*i);
        };
        e.onAdLoaded.Subscribe([info](const std::string& u, const SdkAdInfo* i) { info("loaded", u, i); });
        e.onAdDisplayed.Subscribe([info](const std::string& u, const SdkAdInfo* i) { info("displayed", u, i); });
        e.onAdHidden.Subscribe([info](const std::string& u, const SdkAdInfo* i) { info("hidden", u, i); });
        e.onAdRevenuePaid.Subscribe([info](const std::string& u, const SdkAdInfo* i) { info("revenue", u, i); });
        e.onAdLoadFailed.Subscribe([this, kind](const std::string& u, const SdkErrorInfo& err) {
            lines.push_back(kind + " failed " + u + " " + err.message);
        });
        e.onAdDisplayFailed.Subscribe([this, kind](const std::string& u, const SdkErrorInfo& err, const SdkAdInfo*) {
            lines.push_back(kind + " displayFailed " + u + " " + err.message);
        });
        e.onAdReceivedReward.Subscribe([this, kind](const std::string& u, const SdkReward& r, const SdkAdInfo*) {
            lines.push_back(kind + " reward " + u + " " + r.label + " " + std::to_string(r.amount));
        });
    }
    std::vector<std::string> lines;
};

// Loading takes 1 s and starting 0.5 s, and the tests step to just before and just after these.
// The revenues 0.5, 0.75 and 0.125 differ by format, so a mixed-up format shows.
AdNetworkSettings TestSettings(double fill) {
    AdNetworkSettings s;
    s.behaviour.fillRate = fill;
    s.behaviour.loadDelaySeconds = 1;
    s.behaviour.noFillError = "Nothing to show today";
    s.initDelaySeconds = 0.5;
    s.networkName = "Test Net";
    s.interstitialRevenue = 0.5;
    s.rewardedRevenue = 0.75;
    s.bannerRevenue = 0.125;
    s.closeButtonDelaySeconds = 3;
    s.rewardedVideoSeconds = 7;
    s.bannerRefreshSeconds = 0;
    s.reward = {"coins", 5};
    return s;
}

class LocalAdNetworkTest : public CommonTests::EngineFixture {
protected:
    // The settings are copied into the network here, so a test must change them before this call.
    // The presenter can still be changed afterwards. The fill rate given here replaces the one in
    // the settings.
    void Make(double fill, bool initialise = true) {
        AdNetworkSettings s = settings;
        s.behaviour.fillRate = fill;
        network = std::make_unique<LocalAdNetwork>(runtime, presenter, s, [this] { return draw; });
        events = std::make_unique<EventLog>(*network);
        if (!initialise) return;
        network->SetSdkKey("key-under-test");
        network->InitializeSdk();
        // Just past the start delay of 0.5 s.
        Seconds(0.6);
        ASSERT_TRUE(network->IsInitialized());
    }
    // Turns time into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a product
    // that lands just below a whole number does not lose one: 0.9 s is 54 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Uses the same names for the formats as the event log, so a case can pair a load with the
    // line it expects. A banner is loaded by creating it.
    void Load(const std::string& kind, const std::string& unit) {
        if (kind == "inter") network->LoadInterstitial(unit);
        if (kind == "rewarded") network->LoadRewardedAd(unit);
        if (kind == "banner") network->CreateBanner(unit, BannerPosition::BottomCenter);
    }

    FakePresenter presenter;
    AdNetworkSettings settings = TestSettings(1);
    // The fixed random draw. At 0.5 a fill rate of 1 always fills and 0 never does, so no test
    // depends on chance.
    double draw = 0.5;
    std::unique_ptr<LocalAdNetwork> network;
    std::unique_ptr<EventLog> events;
};

using Lines = std::vector<std::string>;

TEST_F(LocalAdNetworkTest, LoadsFillOrFailByTheFillRateAfterTheDelay) {
    struct Case {
        double fill;
        const char* kind;
        const char* expected;
    };
    const Case cases[] = {
        {1, "inter", "inter loaded u1"},
        {0, "inter", "inter failed u1 Nothing to show today"},
        {1, "rewarded", "rewarded loaded u1"},
        {0, "rewarded", "rewarded failed u1 Nothing to show today"},
        {1, "banner", "banner loaded u1"},
        {0, "banner", "banner failed u1 Nothing to show today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " fill " + std::to_string(c.fill));
        Make(c.fill);
        Load(c.kind, "u1");
        // At 0.9 s nothing may have been reported, neither a fill nor a failure; at 1.1 s exactly
        // one event is there. This holds the delay between the two steps.
        Seconds(0.9);
        EXPECT_EQ(events->Take(), Lines{});
        Seconds(0.2);
        EXPECT_EQ(events->Take(), Lines{c.expected});
    }
}

TEST_F(LocalAdNetworkTest, EventsNameOnlyTheUnitAndFormatThatLoadedWithTheSettingsDescription) {
    Make(1);
    network->LoadInterstitial("inter-a");
    network->LoadRewardedAd("video-a");
    Seconds(1.1);
    EXPECT_EQ(events->Take(), (Lines{"inter loaded inter-a", "rewarded loaded video-a"}));
    EXPECT_TRUE(network->IsInterstitialReady("inter-a"));
    EXPECT_FALSE(network->IsInterstitialReady("inter-b"));
    // This unit is loaded, but as a rewarded ad. Readiness belongs to unit and format together.
    EXPECT_FALSE(network->IsInterstitialReady("video-a"));

    network->ShowInterstitial("inter-a", "pause", "");
    Seconds(0.1);
    EXPECT_EQ(events->Take(), (Lines{"inter displayed inter-a", "inter revenue inter-a"}));
    // Refers into the log's vector, which may move when another event is added, so it is read
    // before the ad is closed.
    const SdkAdInfo& paid = events->infos.back();
    EXPECT_EQ(paid.adUnitIdentifier, "inter-a");
    EXPECT_EQ(paid.adFormat, "INTER");
    EXPECT_EQ(paid.networkName, "Test Net");
    EXPECT_EQ(paid.placement, "pause");
    EXPECT_DOUBLE_EQ(paid.revenue, 0.5);
    EXPECT_EQ(presenter.calls, Lines{"house 3"});

    // The player closes the ad. The hidden event follows on a later frame, not inside this call.
    presenter.close();
    Seconds(0.1);
    EXPECT_EQ(events->Take(), Lines{"inter hidden inter-a"});
    EXPECT_FALSE(network->IsInterstitialReady("inter-a"));  // shown once
}

// An early show is forgotten, not kept for later: after the load completes there is one loaded
// event and the presenter has not been called.
TEST_F(LocalAdNetworkTest, ShowBeforeReadyDoesNothing) {
    Make(1);
    network->ShowInterstitial("u1", "", "");
    network->ShowRewardedAd("u1", "", "");
    network->LoadInterstitial("u1");
    network->ShowInterstitial("u1", "", "");  // still loading
    Seconds(1.1);
    EXPECT_EQ(events->Take(), Lines{"inter loaded u1"});
    EXPECT_TRUE(presenter.calls.empty());
}

TEST_F(LocalAdNetworkTest, RewardOnlyWhenTheVideoIsWatchedToTheEnd) {
    struct Case {
        bool earned;   // the countdown ended while the video was open
        bool watched;  // the presenter's close says watched to the end
        Lines atEarn, expected;
    };
    const Case cases[] = {
        // Reported when earned, before the close (a quit then keeps it), and not again at it.
        {true, true, {"rewarded reward v coins 5"}, {"rewarded hidden v"}},
        // A presenter that closes without having said so first: paid at the close, once.
        {false, true, {}, {"rewarded reward v coins 5", "rewarded hidden v"}},
        {false, false, {}, {"rewarded hidden v"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.earned) + std::to_string(c.watched));
        // Clears the calls and callbacks of the previous case. The object stays at its address,
        // which the network of that case still uses until Make replaces it.
        presenter = FakePresenter{};
        Make(1);
        network->LoadRewardedAd("v");
        Seconds(1.1);
        network->ShowRewardedAd("v", "", "");
        Seconds(0.1);
        EXPECT_EQ(events->Take(), (Lines{"rewarded loaded v", "rewarded displayed v", "rewarded revenue v"}));
        EXPECT_DOUBLE_EQ(events->infos.back().revenue, 0.75);
        EXPECT_EQ(events->infos.back().adFormat, "REWARDED");
        EXPECT_EQ(presenter.calls, Lines{"video 7"});
        if (c.earned) {
            presenter.earn();
            presenter.earn();  // said twice, paid once
            EXPECT_EQ(events->Take(), Lines{});
            Seconds(0.1);
            EXPECT_EQ(events->Take(), c.atEarn);
        }
        // Closing early with nothing earned gives only the hidden event. When the reward was
        // already paid at the countdown, a close that says "watched" must not pay it again.
        presenter.finish(c.watched);
        EXPECT_EQ(events->Take(), Lines{});  // never inside the presenter's call
        Seconds(0.1);
        EXPECT_EQ(events->Take(), c.expected);
    }
}

// A refusal is not an impression: there is no displayed or revenue event, and the ad is not used
// up, so it can be shown again without another load.
TEST_F(LocalAdNetworkTest, AShowThePresenterRefusesFailsToDisplayAndStaysLoaded) {
    Make(1);
    presenter.accept = false;
    network->LoadInterstitial("u1");
    Seconds(1.1);
    network->ShowInterstitial("u1", "", "");
    Seconds(0.1);
    EXPECT_EQ(events->Take(), (Lines{"inter loaded u1", "inter displayFailed u1 " + TestSettings(1).displayFailedError}));
    EXPECT_TRUE(network->IsInterstitialReady("u1"));
}

TEST_F(LocalAdNetworkTest, BannerShowsWhenLoadedAndPaysOncePerLoad) {
    // Set before Make, which copies the settings. This turns on the banner's own reload.
    settings.bannerRefreshSeconds = 5;
    Make(1);
    network->CreateBanner("b", BannerPosition::BottomCenter);
    network->ShowBanner("b");  // before the load: shows once loaded
    Seconds(1.1);
    // A second show of the same load reaches the presenter again but does not pay again, hence two
    // calls and one revenue line.
    network->ShowBanner("b");
    Seconds(0.1);
    EXPECT_EQ(events->Take(), (Lines{"banner loaded b", "banner revenue b"}));
    EXPECT_DOUBLE_EQ(events->infos.back().revenue, 0.125);
    EXPECT_EQ(presenter.calls, (Lines{"banner b", "banner b"}));

    // The shown banner reloads by itself: a new ad, a new impression.
    Seconds(5 + 1);
    EXPECT_EQ(events->Take(), (Lines{"banner loaded b", "banner revenue b"}));
    network->HideBanner("b");
    network->DestroyBanner("b");
    Seconds(10);
    EXPECT_EQ(events->Take(), Lines{}) << "a destroyed banner stops reloading";
    EXPECT_EQ(presenter.calls, (Lines{"banner b", "banner b", "banner b", "hide b", "destroy b"}));
}

TEST_F(LocalAdNetworkTest, StartsOnlyWithAKeyAndRefusesLoadsUntilThen) {
    Make(1, /*initialise=*/false);
    LogCapture log;
    // Without a key this only logs. The load after it fails with its own error instead of waiting
    // for a start that may never come.
    network->InitializeSdk();
    network->LoadInterstitial("u1");
    Seconds(1.5);
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_EQ(events->Take(), Lines{"inter failed u1 " + TestSettings(1).notInitializedError});
    EXPECT_TRUE(log.Contains("no SDK key is set"));

    int started = 0;
    network->onSdkInitialized.Subscribe([&] { ++started; });
    network->SetSdkKey("secret-key-123");
    network->InitializeSdk();
    // The start is not immediate: nothing at 0.4 s and one notice at 0.6 s, on either side of the
    // 0.5 s delay. The earlier attempt without a key must not add a second notice.
    Seconds(0.4);
    EXPECT_EQ(started, 0);
    Seconds(0.2);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(network->IsInitialized());
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("secret-key-123"), std::string::npos) << line;
}

// ---- The settings file.

class AdNetworkSettingsFile : public ::testing::Test {
protected:
    // Replaces the whole file. The temporary stream is closed before the path is returned, so the
    // loader reads the full text.
    std::string Write(const std::string& text) {
        std::ofstream(path) << text;
        return path;
    }
    Testing::ScratchDir dir{"ad-settings"};
    // The comma expression creates the directory before any file is written in it. It relies on
    // dir being declared first, since members are initialised in that order.
    std::string path = (std::filesystem::create_directories(dir.path), dir.File("ad_network.json"));
};

TEST_F(AdNetworkSettingsFile, ReadsKeysUnitsAndBehaviour) {
    LogCapture log;
    const AdNetworkSettings s = LoadAdNetworkSettings(Write(R"({
        "sdkKey": "k-1",
        "adUnits": [{"platform": "Android", "banner": "ab", "interstitial": "ai", "rewarded": "ar"},
                    {"platform": "Android", "banner": "ab2"}],
        "editorAdUnits": {"platform": "Editor", "interstitial": "ei"},
        "fillRate": 0.25, "loadDelaySeconds": 4, "networkName": "N",
        "errors": {"noFill": "none today"},
        "revenuePerImpression": {"rewarded": 0.5},
        "closeButtonDelaySeconds": 2, "rewardedVideoSeconds": 6, "reward": {"label": "gem", "amount": 3}
    })"));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(s.sdkKey, "k-1");
    // Two entries for the same platform are both kept in file order, not merged.
    ASSERT_EQ(s.platformAdUnits.size(), 2u);
    EXPECT_EQ(s.platformAdUnits[0].platform, "Android");
    EXPECT_EQ(s.platformAdUnits[0].rewardedId, "ar");
    EXPECT_EQ(s.platformAdUnits[1].bannerId, "ab2");
    EXPECT_EQ(s.editorAdUnits.interstitialId, "ei");
    EXPECT_DOUBLE_EQ(s.behaviour.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.behaviour.loadDelaySeconds, 4);
    EXPECT_EQ(s.behaviour.noFillError, "none today");
    EXPECT_EQ(s.networkName, "N");
    EXPECT_DOUBLE_EQ(s.rewardedRevenue, 0.5);
    // Only the rewarded revenue is given. A key left out of a nested object keeps its own default
    // and does not clear its neighbours.
    EXPECT_DOUBLE_EQ(s.interstitialRevenue, AdNetworkSettings{}.interstitialRevenue);
    EXPECT_DOUBLE_EQ(s.closeButtonDelaySeconds, 2);
    EXPECT_DOUBLE_EQ(s.rewardedVideoSeconds, 6);
    EXPECT_EQ(s.reward.label, "gem");
    EXPECT_EQ(s.reward.amount, 3);
}

// The file is taken as a whole or not at all: the fill rate of 0.5 stands before the cut and still
// must not be used. The log line names the file but none of its text, because a parser's message
// can quote the input it stopped at, and here that could be the key.
TEST_F(AdNetworkSettingsFile, DamagedFileGivesDefaultsAndOneLineWithoutTheKey) {
    const char* cases[] = {
        R"({"sdkKey": "secret-key-123", "fillRate": 0.5,)",  // cut off
        R"({"sdkKey": secret-key-123})",                      // not JSON
        R"(["secret-key-123"])",                              // not an object
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        LogCapture log;
        const AdNetworkSettings s = LoadAdNetworkSettings(Write(text));
        EXPECT_EQ(s.sdkKey, "");
        EXPECT_TRUE(s.platformAdUnits.empty());
        EXPECT_DOUBLE_EQ(s.behaviour.fillRate, AdNetworkSettings{}.behaviour.fillRate);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("ad_network.json"), std::string::npos);
        EXPECT_EQ(log.Lines()[0].find("secret"), std::string::npos) << log.Lines()[0];
    }
    LogCapture log;
    // A missing file is handled like a damaged one: defaults and a single log line.
    EXPECT_EQ(LoadAdNetworkSettings(dir.File("missing.json")).sdkKey, "");
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A wrong value costs only itself: the key and the video length from the same file are still used.
// The bad ones cover a rate above 1, a negative delay and wrong types.
TEST_F(AdNetworkSettingsFile, BadValuesKeepTheirDefaultsAndAreNamedInOneLine) {
    LogCapture log;
    const AdNetworkSettings s = LoadAdNetworkSettings(Write(R"({
        "sdkKey": "secret-key-123", "fillRate": 1.5, "loadDelaySeconds": -1, "networkName": 7,
        "adUnits": [{"platform": "Android", "banner": 12}], "rewardedVideoSeconds": 9
    })"));
    const AdNetworkSettings d;
    EXPECT_EQ(s.sdkKey, "secret-key-123");
    EXPECT_DOUBLE_EQ(s.behaviour.fillRate, d.behaviour.fillRate);
    EXPECT_DOUBLE_EQ(s.behaviour.loadDelaySeconds, d.behaviour.loadDelaySeconds);
    EXPECT_EQ(s.networkName, d.networkName);
    // The entry stays in the list with an empty banner id; at() fails the test if it was dropped.
    EXPECT_EQ(s.platformAdUnits.at(0).bannerId, "");
    EXPECT_DOUBLE_EQ(s.rewardedVideoSeconds, 9);
    // The four bad values share one line, each named by its path in the file, such as
    // adUnits[0].banner.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0];
    for (const char* name : {"fillRate", "loadDelaySeconds", "networkName", "adUnits[0].banner"})
        EXPECT_NE(line.find(name), std::string::npos) << name;
    EXPECT_EQ(line.find("secret"), std::string::npos);
}

// Reads the real data file, so an edit there that the loader would complain about, or that empties
// the key or the unit lists, fails here.
TEST(AdNetworkShippedSettings, ReadCleanlyWithAKeyAndUnitsForEveryPlatform) {
    LogCapture log;
    const AdNetworkSettings s = LoadAdNetworkSettings(std::string(QUILLORY_ASSET_DIR) + "/data/ad_network.json");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(s.sdkKey.empty());
    EXPECT_FALSE(s.editorAdUnits.interstitialId.empty());
    EXPECT_FALSE(s.platformAdUnits.empty());
}

}  // namespace
