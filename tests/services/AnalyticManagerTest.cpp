// The analytics events as the service receives them (names, parameters in order, their text),
// holding before initialisation, the failure reports, and the attribution and social reports.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/engine/Log.h"
#include "platform/services/ISocialService.h"
#include "services/AnalyticManager.h"

namespace ServicesTests {
namespace {

using namespace Brackle::Quillory::Main;
using Brackle::Ads::AdAction;
using Brackle::Ads::AdInfo;
using Brackle::Ads::AdType;

// Runs the analytics manager against a recording service and compares the events it receives, with
// their names, parameter order and texts. Events logged before initialisation wait in a list, and
// initialisation sends them in order followed by OpenGame; later ones go straight out. Attribution
// reports go through a second component on the same object, with its own recording SDK, and their
// failures come back as LogDebug events in the first service. Tests that look only at later events
// call Ready first, so that the start-up events do not mix with theirs.
class AnalyticsTest : public ServicesFixture {
protected:
    AnalyticsTest() {
        root = GameObject::Create("Managers");
        analytics = root->AddComponent<AnalyticManager>(&service);
    }
    // The SDK is passed by pointer and belongs to the test. Each event gets its own token text, so
    // a recorded entry such as "adReward:tokReward" shows that both the name and the matching
    // token were used. Only the OAID switch is turned on, which lets a test tell it apart from the
    // Samsung one.
    AdjustAnalytics* AddAttribution(IAttributionService* sdk) {
        AdjustAnalytics::Setup s;
        s.adjustConfigInfo.adReward = "tokReward";
        s.adjustConfigInfo.adForce = "tokForce";
        s.adjustConfigInfo.matchEnd2 = "tokEnd2";
        s.adjustConfigInfo.matchEnd3 = "tokEnd3";
        s.appToken = "app";
        s.adjustOAID = true;
        s.service = sdk;
        return root->AddComponent<AdjustAnalytics>(s);
    }
    // Initialised, with what initialisation sent forgotten.
    void Ready() {
        // Initialisation sends OpenGame and whatever was held, so the clearing has to come after
        // it.
        analytics->Initialization();
        service.sent.clear();
    }

    GameObject* root = nullptr;
    RecordingAnalytics service;
    AnalyticManager* analytics = nullptr;
};

TEST_F(AnalyticsTest, HeldEventsGoOutInOrderOnceEachThenOpenGame) {
    // The stored score turns up in OpenGame as "1_120", while the MatchStart logged below carries
    // "1_0".
    PlayerPrefs::SetInt("HighScore", 120);
    analytics->LogMatchStart();
    analytics->LogTutorial(3);
    analytics->LogTutorial(3);  // the same event again: held once
    analytics->LogTutorial(4);
    EXPECT_TRUE(service.sent.empty());
    // The service throws for this one name, which makes the last held event fail in the middle of
    // the flush.
    service.failOn = "Tutorial4";

    analytics->Initialization();

    // LogDebug stands where Tutorial4 would have been: the report is sent at once, before the
    // flush goes on to OpenGame.
    EXPECT_EQ(service.Names(), (std::vector<std::string>{"MatchStart", "Tutorial3", "LogDebug", "OpenGame"}));
    EXPECT_EQ(service.sent[0].params, (EventParams{{"Matchnumber_Highestscore", "1_0"},
                                                   {"Restart", "False"},
                                                   {"HelpItemStart", "0"},
                                                   {"Networkstatus", "True"}}));
    // The held event that failed is reported, the others still go.
    const EventParams& report = service.sent[2].params;
    // Stops the test here if the size is wrong, since the lines below reach up to index 5 and
    // begin() + 5.
    ASSERT_EQ(report.size(), 6u);
    EXPECT_EQ(EventParams(report.begin(), report.begin() + 5), (EventParams{{"type", "4"},
                                                                            {"function", "Tutorial4"},
                                                                            {"className", "AnalyticManager"},
                                                                            {"feature", "LogAnalytic"},
                                                                            {"log", "service down"}}));
    // The sixth parameter holds the current time, so its name is checked but not its value.
    EXPECT_EQ(report[5].first, "TimeCur");
    EXPECT_EQ(service.sent[3].params, (EventParams{{"Matchnumber_Highestscore", "1_120"},
                                                   {"device_ram", std::to_string(SystemInfo::systemMemorySize)}}));
    // The event that failed is removed as well and is not kept for another try.
    EXPECT_TRUE(analytics->listWaitEvents.empty());

    // The user is this install's identifier, kept in the settings.
    EXPECT_TRUE(service.collecting);
    EXPECT_EQ(service.user.size(), 32u);
    EXPECT_EQ(service.user, PlayerPrefs::GetString("AnalyticsInstallId"));

    // Once sending, a failure is logged and the event lost.
    LogCapture log;
    // The service still fails for Tutorial4. The count stays at 4, so this time no LogDebug event
    // is sent and the failure shows in the log alone.
    analytics->LogTutorial(4);
    EXPECT_TRUE(log.Contains("Log event failllllllllllllllTutorial4 | service down"));
    EXPECT_EQ(service.sent.size(), 4u);
}

TEST_F(AnalyticsTest, SameNameWithOtherParametersIsHeldAgainAndTheHeldListIsBounded) {
    // An event counts as already held when both name and parameters match: the third call equals
    // the first and is dropped, while the second differs in its counts and stays.
    analytics->LogAdFailed("no fill", {1, 0, 0});
    analytics->LogAdFailed("no fill", {2, 0, 0});
    analytics->LogAdFailed("no fill", {1, 0, 0});
    EXPECT_EQ(analytics->listWaitEvents.size(), 2u);

    analytics->listWaitEvents.clear();
    // Logs Tutorial0 to Tutorial1001, two more than the limit of 1000. The first drop also adds a
    // LogDebug report, so 1003 entries compete for 1000 places and the oldest three, Tutorial0 to
    // Tutorial2, go. That leaves 999 tutorial events and one report, with Tutorial3 in front.
    for (int i = 0; i <= static_cast<int>(AnalyticManager::MAX_WAIT_EVENTS) + 1; ++i) analytics->LogTutorial(i);
    const auto& held = analytics->listWaitEvents;
    // The list must not be empty before front() and back() are read.
    ASSERT_EQ(held.size(), AnalyticManager::MAX_WAIT_EVENTS);
    int reports = 0;
    for (const WaitEvent& w : held) reports += w.eventKey == "LogDebug";
    EXPECT_EQ(reports, 1) << "one report for the first drop only";
    EXPECT_EQ(held.back().eventKey, "Tutorial1001");
    EXPECT_EQ(held.front().eventKey, "Tutorial3");
}

TEST_F(AnalyticsTest, DynamicLinksLongerThan24CharactersLoseTheirLastAndLeadingCharacters) {
    Ready();
    const std::string a24 = "abcdefghijklmnopqrstuvwx";
    struct Case {
        std::string link, sent;
    };
    // A link of up to 24 characters is sent whole. A longer one first loses its last character and
    // then keeps the final 24 of the rest: "Z" + a24 + "Y" has 26, becomes 25 without the Y, and
    // 24 without the Z.
    const std::vector<Case> cases = {
        {"short?type=ads", "short?type=ads"},
        {a24, a24},
        {a24 + "Y", a24},
        {"Z" + a24 + "Y", a24},
        {"0123456789" + a24 + "Y", a24},
    };
    for (const Case& c : cases) {
        service.sent.clear();
        analytics->LogDynamicLink(c.link, "ads", "v", "camp", "grp");
        ASSERT_EQ(service.Names(), std::vector<std::string>{"LogDynamicLink"});
        EXPECT_EQ(service.sent[0].params, (EventParams{{"link", c.sent},
                                                       {"type", "ads"},
                                                       {"value", "v"},
                                                       {"campain", "camp"},
                                                       {"adGroup", "grp"}}))
            << c.link;
    }
}

TEST_F(AnalyticsTest, AdEventsTheirFollowUpsAndAttribution) {
    RecordingAttribution sdk;
    AddAttribution(&sdk);
    Ready();
    AdInfo info;
    info.adNetwork = "house";
    // Small enough to need an exponent in the text, which the banner check below expects as
    // 1.5E-06.
    info.revenue = 0.0000015;
    struct Case {
        AdAction action;
        AdType type;
        std::string button;
        std::vector<std::string> events, attribution;
    };
    // Each ad action gives an Ads event. A trigger adds a second event named after the ad type and
    // one attribution event, while the claim and the impression here add neither.
    const std::vector<Case> cases = {
        {AdAction::Trigger, AdType::Reward, "StarBoxPU", {"Ads", "Reward_Ad"}, {"adReward:tokReward"}},
        {AdAction::Trigger, AdType::Force, "Off", {"Ads", "Force_Ad"}, {"adForce:tokForce"}},
        {AdAction::Claim, AdType::Reward, "StarBoxPU", {"Ads"}, {}},
        {AdAction::Impression, AdType::Banner, "", {"Ads"}, {}},
    };
    for (const Case& c : cases) {
        // Both records are emptied each round, so after the loop the service holds just the last
        // case, the banner.
        service.sent.clear();
        sdk.events.clear();
        analytics->LogAd(c.action, c.type, info, c.button);
        EXPECT_EQ(service.Names(), c.events);
        EXPECT_EQ(sdk.events, c.attribution);
    }
    // The banner's: no reason given.
    EXPECT_EQ(service.sent[0].params, (EventParams{{"Action", "Impression"},
                                                   {"Ads_Type", "Banner"},
                                                   {"Network", "house"},
                                                   {"Revenue_Max", "1.5E-06"},
                                                   {"ButtonClick", "NULL"},
                                                   {"Matchnumber", "1"}}));

    service.sent.clear();
    info.revenue = 0.00001;
    // The impression report names its revenue Revenue_Ads, not Revenue_Max as in the Ads event,
    // and an empty button is again written as NULL.
    analytics->LogAdImpression(AdType::Banner, info, "");
    analytics->LogAdFailed("timeout", {3, 1, 0});
    // Three counts are joined with underscores into one parameter, so {4, 2, 1} is sent as
    // "4_2_1".
    analytics->LogAdCheck({4, 2, 1}, {3, 2, 0});
    EXPECT_EQ(service.Names(), (std::vector<std::string>{"ads_revenue", "AdsError", "AdsCheck"}));
    EXPECT_EQ(service.sent[0].params, (EventParams{{"Ads_Type", "Banner"},
                                                   {"Network", "house"},
                                                   {"Revenue_Ads", "1E-05"},
                                                   {"ButtonClick", "NULL"},
                                                   {"Matchnumber", "1"}}));
    EXPECT_EQ(service.sent[1].params, (EventParams{{"Error", "timeout"}, {"Count", "3_1_0"}}));
    EXPECT_EQ(service.sent[2].params, (EventParams{{"RequestAd", "4_2_1"}, {"LoadedAd", "3_2_0"}}));
}

TEST(AnalyticText, InvariantFormsOfEachKind) {
    struct Case {
        AnalyticValue value;
        std::string text;
    };
    // Fractions use the shortest digits that read back as the same float. 12345.678f needs all
    // eight, because 12345.68 is a different float, while seven are enough for 1234567890123.0f.
    // Values stay plain from 0.0001 up to 100000000 and take an exponent of at least two digits at
    // 0.00001 and at 1e9. The texts keep a decimal point whatever the device's language.
    const std::vector<Case> cases = {
        {true, "True"},
        {false, "False"},
        {std::int32_t{-42}, "-42"},
        {AnalyticValue{}, ""},
        {std::string("x_y"), "x_y"},
        {0.0f, "0"},
        {0.1f, "0.1"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-0.00012345f, "-0.00012345"},
        {2.5e-7f, "2.5E-07"},
        {12345.678f, "12345.678"},
        {100000000.0f, "100000000"},
        {1e9f, "1E+09"},
        {1.5e10f, "1.5E+10"},
        {1234567890123.0f, "1.234568E+12"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnalyticText(c.value), c.text);
}

TEST_F(AnalyticsTest, MatchEndTokensByCountAndAnEmptyTokenSwitchesItsEventOff) {
    RecordingAttribution sdk;
    AdjustAnalytics* adjust = AddAttribution(&sdk);
    // Adding the component is enough to start the SDK; no further call is needed.
    EXPECT_TRUE(sdk.started);
    EXPECT_EQ(sdk.config.appToken, "app");
    EXPECT_EQ(sdk.config.environment, AttributionEnvironment::Production);
    EXPECT_TRUE(sdk.readOaid);
    EXPECT_FALSE(sdk.readSamsung);
    // Counts 2 and 3 have an event each. Counts 1 and 4 lie just outside and must send nothing.
    for (int n = 1; n <= 4; ++n) adjust->AdjustTrackMatchEnd(n);
    EXPECT_EQ(sdk.events, (std::vector<std::string>{"matchEnd2:tokEnd2", "matchEnd3:tokEnd3"}));

    AdInfo info;
    info.adUnitId = "unit";
    info.adPlacement = "place";
    info.adNetwork = "house";
    info.revenue = 0.25;
    info.currencyCode = "USD";
    // The revenue goes to the SDK as a number with its currency, not as text, so 0.25 can be
    // compared exactly.
    adjust->AdjustTrackMaxMediationAdRevenue(info);
    ASSERT_EQ(sdk.revenues.size(), 1u);
    EXPECT_EQ(sdk.revenues[0].source, AdjustAnalytics::MEDIATION_REVENUE_SOURCE);
    EXPECT_EQ(sdk.revenues[0].amount, 0.25);
    EXPECT_EQ(sdk.revenues[0].currency, "USD");
    EXPECT_EQ(sdk.revenues[0].adUnit, "unit");
    EXPECT_EQ(sdk.revenues[0].placement, "place");

    // A failing SDK is reported, not passed on.
    Ready();
    // From here the SDK throws. Ready has run before this, so the report reaches the service at
    // once and is not held in the waiting list.
    sdk.fail = true;
    adjust->AdjustTrackAdForce();
    ASSERT_EQ(service.Names(), std::vector<std::string>{"LogDebug"});
    const EventParams& p = service.sent[0].params;
    // The method's own name fills both function and feature, and the log parameter carries the
    // text of the SDK's exception.
    EXPECT_EQ(EventParams(p.begin(), p.begin() + 5), (EventParams{{"type", "4"},
                                                                  {"function", "AdjustTrackAdForce"},
                                                                  {"className", "AdjustAnalytics"},
                                                                  {"feature", "AdjustTrackAdForce"},
                                                                  {"log", "sdk down"}}));
}

TEST_F(AnalyticsTest, EmptyTokensAndAMissingSdkSendNothing) {
    RecordingAttribution sdk;
    AdjustAnalytics::Setup s;
    // The other tokens stay empty, so of the three calls below only the one for count 3 may reach
    // the SDK.
    s.adjustConfigInfo.matchEnd3 = "tokEnd3";
    s.service = &sdk;
    auto* adjust = GameObject::Create("A")->AddComponent<AdjustAnalytics>(s);
    adjust->AdjustTrackMatchEnd(2);
    adjust->AdjustTrackAdReward();
    adjust->AdjustTrackMatchEnd(3);
    EXPECT_EQ(sdk.events, std::vector<std::string>{"matchEnd3:tokEnd3"});
    Brackle::Engine::DestroyImmediate(adjust->gameObject());

    LogCapture log;
    // A default setup has no service. The component is still created, but it reports itself as not
    // started and notes this in the log.
    auto* missing = GameObject::Create("B")->AddComponent<AdjustAnalytics>(AdjustAnalytics::Setup{});
    EXPECT_FALSE(missing->IsStarted());
    EXPECT_TRUE(log.Contains("attribution is off"));
    missing->AdjustTrackMatchEnd(3);  // nothing to call, nothing thrown
}

// Counts the calls it gets and finishes its start inside Init, so the callback has already run
// when AddComponent returns and no frames are needed.
struct CountingSocial : ISocialService {
    bool initialized = false;
    int inits = 0, activations = 0;
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> done, std::function<void(bool)>) override {
        ++inits;
        // Set before the callback runs, so that code called from it already finds the service
        // initialised.
        initialized = true;
        done();
    }
    void ActivateApp() override { ++activations; }
};

TEST_F(AnalyticsTest, ActivationIsReportedOnceWhetherOrNotTheSocialServiceHadStarted) {
    // A service not yet started must be initialised once and then activated; one already running
    // is activated directly. Both ways end with exactly one activation.
    for (bool started : {false, true}) {
        CountingSocial social;
        social.initialized = started;
        auto* go = GameObject::Create("Facebook");
        go->AddComponent<FacebookManager>(&social);
        EXPECT_EQ(social.inits, started ? 0 : 1);
        EXPECT_EQ(social.activations, 1);
        // The component was given the address of a local of this round, so it is destroyed before
        // that local ends.
        Brackle::Engine::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace ServicesTests
