// A session in the simulator leaves the analytics and attribution events in the data
// directory's files, one JSON line each, in the order they happened; leaving the game leaves
// its reminders in the schedule until it returns.
#include <algorithm>
#include <fstream>
#include <map>

#include "TutorialPlayer.h"

namespace SimTests {
namespace {

struct Line {
    std::string service, name;
    std::vector<std::pair<std::string, std::string>> params;
    std::string raw;
};

std::vector<Line> ReadLines(const std::string& path) {
    std::vector<Line> lines;
    std::ifstream in(path);
    for (std::string text; std::getline(in, text);) {
        const json j = json::parse(text, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << text;
        if (j.is_discarded()) continue;
        EXPECT_TRUE(j.at("timestamp").is_number_integer()) << text;
        Line l{j.at("service"), j.at("name"), {}, text};
        for (const json& p : j.at("params")) l.params.emplace_back(p.at(0), p.at(1));
        lines.push_back(std::move(l));
    }
    return lines;
}

std::vector<std::string> ParamNames(const Line& l) {
    std::vector<std::string> names;
    for (const auto& [n, v] : l.params) names.push_back(n);
    return names;
}

std::string Param(const Line& l, const std::string& name) {
    for (const auto& [n, v] : l.params)
        if (n == name) return v;
    return "<missing>";
}

// Drops, avoiding matches, until the game is over and its popups are gone; the drops made.
// `claimDouble`: the game ends on a new best, whose prize is doubled by a rewarded video.
int PlayOneGame(InProcessSim& sim, bool claimDouble = false) {
    int drops = 0;
    for (; drops < 300; ++drops) {
        const json state = sim.State();
        if (!state.at("popups").empty()) break;
        const std::optional<Drop> drop = ChooseDrop(state, true);
        if (!drop || !sim.Ok(DropCommand(*drop)).value("accepted", false)) break;
    }
    sim.Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    if (claimDouble) {
        EXPECT_TRUE(HasPopup(sim.State(), "NEW_BEST"));
        sim.Ok({{"cmd", "advance"}, {"seconds", 2}});
        sim.Ok({{"cmd", "click"}, {"object", "NewbestPU/BtnClaimDouble"}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 11}});
        sim.Ok({{"cmd", "click"}, {"object", "AdOverlay/BtnClose"}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    }
    for (int i = 0; i < 4 && !sim.State().at("popups").empty(); ++i) {
        sim.Ok({{"cmd", "back"}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 1.5}});
    }
    return drops;
}

TEST(SimAnalytics, ASessionsEventsAreInTheFilesInOrder) {
    const std::string dir = ScratchDir();
    // The attribution token is a setting; it must not reach any file.
    std::ofstream(dir + "/PlayerPrefs.json") << R"({"AttributionAppToken":"APP-TOKEN-1234"})";
    int drops = 0, score = 0;
    json reported = json::array();
    {
        InProcessSim sim(dir);
        sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
        // Past the tutorial, whatever it holds, so the next game is an ordinary one.
        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
        drops = PlayOneGame(sim);
        sim.Ok({{"cmd", "pause"}, {"seconds", 40}});
        sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
        const json s = sim.State();
        EXPECT_EQ(s.at("profile").at("matchCount"), 2);
        score = s.at("highScore");
        reported = sim.Ok({{"cmd", "events"}}).at("events");
        EXPECT_TRUE(sim.Ok({{"cmd", "events"}}).at("events").empty()) << "each event is reported once";
        sim.Ok({{"cmd", "quit"}});
    }

    const std::vector<Line> analytics = ReadLines(dir + "/analytics.jsonl");
    std::vector<std::string> flow, tutorial;
    for (const Line& l : analytics) {
        EXPECT_EQ(l.service, "analytics");
        if (l.name == "OpenGame" || l.name.starts_with("MatchStart") || l.name.starts_with("MatchEnd")) flow.push_back(l.name);
        if (l.name.starts_with("Tutorial")) tutorial.push_back(l.name);
    }
    EXPECT_EQ(flow, (std::vector<std::string>{"OpenGame", "MatchStart", "MatchEnd", "MatchEnd_1", "MatchStart"}));
    // Milestones, if the tutorial sends any, come in their own order, each once.
    for (std::size_t i = 1; i < tutorial.size(); ++i) {
        const int before = std::stoi(tutorial[i - 1].substr(8)), now = std::stoi(tutorial[i].substr(8));
        EXPECT_TRUE(now > before || now == 0) << tutorial[i - 1] << " then " << tutorial[i];
    }

    const auto find = [&](const std::string& name) -> const Line* {
        for (const Line& l : analytics)
            if (l.name == name) return &l;
        return nullptr;
    };
    const Line* open = find("OpenGame");
    ASSERT_TRUE(open);
    EXPECT_EQ(ParamNames(*open), (std::vector<std::string>{"Matchnumber_Highestscore", "device_ram"}));
    EXPECT_EQ(Param(*open, "Matchnumber_Highestscore"), "1_0");
    const Line* start = find("MatchStart");
    ASSERT_TRUE(start);
    EXPECT_EQ(ParamNames(*start),
              (std::vector<std::string>{"Matchnumber_Highestscore", "Restart", "HelpItemStart", "Networkstatus"}));
    EXPECT_EQ(Param(*start, "Networkstatus"), "False") << "the simulator runs without network";
    const Line* end = find("MatchEnd");
    ASSERT_TRUE(end);
    EXPECT_EQ(ParamNames(*end), (std::vector<std::string>{"Matchnumber_Highestscore", "Result", "Networkstatus",
                                                          "Score_Match", "Movenumber", "Helpitem", "TimePass",
                                                          "HelpItemStart", "Liftnumber"}));
    EXPECT_EQ(Param(*end, "Matchnumber_Highestscore"), "1_" + std::to_string(score));
    EXPECT_EQ(Param(*end, "Result"), "Lose");
    EXPECT_TRUE(Param(*end, "Score_Match").starts_with(std::to_string(score) + "_")) << Param(*end, "Score_Match");
    // The game-over popup may end the match before the last drop is counted.
    const int moves = std::stoi(Param(*end, "Movenumber"));
    EXPECT_TRUE(moves == drops || moves == drops - 1) << moves << " of " << drops;

    const std::vector<Line> attribution = ReadLines(dir + "/attribution.jsonl");
    std::vector<std::string> names;
    for (const Line& l : attribution) {
        names.push_back(l.service + "/" + l.name);
        EXPECT_EQ(l.raw.find("APP-TOKEN-1234"), std::string::npos);
    }
    // The simulator reported what the files hold, in the order the services received it (a
    // file may hold more: what came after the report).
    for (const auto& [service, lines] : {std::pair{"analytics", &analytics}, std::pair{"attribution", &attribution}}) {
        std::vector<std::string> inFile, inReport;
        for (const Line& l : *lines) inFile.push_back(l.name);
        for (const json& e : reported)
            if (e.at("service") == service || (std::string(service) == "attribution" && e.at("service") == "social"))
                inReport.push_back(e.at("name"));
        ASSERT_LE(inReport.size(), inFile.size()) << service;
        EXPECT_EQ(inReport, std::vector<std::string>(inFile.begin(), inFile.begin() + static_cast<long>(inReport.size())));
        EXPECT_FALSE(inReport.empty()) << service;
    }
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(reported[0].at("params").is_array());
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "attribution/Start");
    EXPECT_EQ(names[1], "social/ActivateApp");
}

// A new player's first session: the whole tutorial from its first step, two games played to
// their end (the first on a new best, doubled by a rewarded video), the app left for two hours
// and back, and a forced ad from the pause button.
TEST(SimAnalytics, ANewPlayersFirstSessionReportsItsEventsInOrderAndLeavesItsReminders) {
    const std::string dir = ScratchDir(), data = dir + "/data", remote = dir + "/remote.json";
    std::filesystem::create_directories(data);
    // The first forced ad is due after 20 moves and an hour without ads; none after a match, at a
    // game start or on coming back.
    std::ofstream(remote) << R"({"minMoveToShowForceFirstPlay": 20, "timeToShowNextForceAd": 3600,
        "isShowForceMatch": false, "isShowForceStartGame": false, "isShowForcePauseApp": false})";
    std::ofstream(data + "/PlayerPrefs.json") << R"({"AttributionAppToken": "APP", "AttributionTokenAdForce": "tok-force",
        "AttributionTokenAdReward": "tok-reward",
        "AttributionTokenMatchEnd2": "tok-end2", "AttributionTokenMatchEnd3": "tok-end3"})";
    TutorialRun run(data, std::nullopt, remote, "Asia/Tokyo");
    InProcessSim& sim = *run.sim;
    const auto adsStarted = [&] {
        const json ads = sim.State().at("ads");
        return ads.is_object() && ads.at("initCompleted").get<bool>();
    };
    EXPECT_FALSE(adsStarted()) << "a new player's ads wait for the tutorial";
    PlayPhase0(run, false);
    // A friend's invitation arrives mid-tutorial (its parameters are separated by "?").
    sim.Server().App().DynamicLinks().Deliver(
        "https://quillory.example/?type=referFriend?refererId=ab12?utm_campaign=spring?utm_adgroup=g7");
    run.Advance(3);
    EXPECT_FALSE(adsStarted()) << "step 11 is not yet far enough";
    PlayPhase10(run, false);
    run.Advance(3);
    EXPECT_TRUE(adsStarted()) << "step 14 starts the ads in this run";
    // A player who looks at the board a while before the first move of step 15 gets its
    // periodic event whatever the pace of the moves.
    run.Advance(6);
    PlayPhase14(run);
    PlayPhase17(run, false);
    // The same before the moves that wait for an obstacle, however few of them its trays need.
    run.Advance(6);
    PlayPhase24(run);
    PlayOneGame(sim, true);
    PlayOneGame(sim);

    const int matchesPlayed = sim.State().at("profile").at("matchCount").get<int>() - 1;
    EXPECT_EQ(matchesPlayed, 3) << "the tutorial's restart and two lost games";

    // Leaving the game: a five-minute and a long reminder wait, in the file too, until it returns.
    sim.Ok({{"cmd", "pause"}, {"seconds", 7200}, {"resume", false}});
    const json pending = sim.Ok({{"cmd", "notifications"}}).at("notifications");
    std::ifstream file(data + "/notifications.json");
    const json stored = json::parse(file, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    ASSERT_EQ(pending.size(), 2u) << pending.dump();
    ASSERT_EQ(stored.at("notifications").size(), 2u) << stored.dump();
    const std::int64_t left = pending[0].at("deliveryTime").get<std::int64_t>() - 300;
    EXPECT_GT(left, START_TIME);
    EXPECT_LT(left, START_TIME + 1800);
    const std::vector<std::string> bodies = {"Time to enjoy some challenges!", "Train your mind - make the wise moves",
                                             "Can you resist the fun of catching glimmets?",
                                             "Collect 3 same tiles and get relaxed", "Start the relaxing brain workout",
                                             "Keep advancing your mind", "Continue your everyday joy"};
    // The one hour counted so far is the hour of leaving, so the long reminder comes at that
    // local hour the next day: a day later in a zone without clock changes.
    for (std::size_t i = 0; i < 2; ++i) {
        const json& n = pending[i];
        EXPECT_EQ(n.at("id"), i + 1);
        EXPECT_EQ(n.at("deliveryTime"), left + (i == 0 ? 300 : 86400));
        EXPECT_EQ(n.at("title"), "Quillory");
        EXPECT_NE(std::find(bodies.begin(), bodies.end(), n.at("body")), bodies.end()) << n.dump();
        const std::string icon = n.at("largeIcon");
        EXPECT_TRUE(icon == "large_icon01" || icon == "large_icon02" || icon == "large_icon03") << icon;
        EXPECT_EQ(n.at("channel"), "reminder_channel0");
        const json& f = stored.at("notifications")[i];
        for (const char* key : {"id", "deliveryTime", "title", "body", "largeIcon", "channel"})
            EXPECT_EQ(f.at(key), n.at(key)) << key;
    }
    EXPECT_FALSE(sim.Send({{"cmd", "advance"}, {"seconds", 1}}).at("ok").get<bool>()) << "nothing plays meanwhile";
    sim.Ok({{"cmd", "resume"}});
    EXPECT_FALSE(sim.Send({{"cmd", "resume"}}).at("ok").get<bool>()) << "it is back already";
    EXPECT_TRUE(sim.Ok({{"cmd", "notifications"}}).at("notifications").empty());
    std::ifstream after(data + "/notifications.json");
    EXPECT_TRUE(json::parse(after, nullptr, false).at("notifications").empty());

    // Over an hour after the last ad, the pause button shows the first forced ad, then the menu.
    sim.Ok({{"cmd", "click"}, {"object", "Canvas/PauseButton"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    ASSERT_EQ(sim.State().at("ad").at("kind"), "interstitial");
    sim.Ok({{"cmd", "advance"}, {"seconds", 5.5}});
    sim.Ok({{"cmd", "click"}, {"object", "AdOverlay/BtnClose"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    EXPECT_TRUE(HasPopup(sim.State(), "MENU"));
    sim.Ok({{"cmd", "back"}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
    // The game that was left for two hours: its play time leaves the time away out.
    PlayOneGame(sim);
    const json reported = sim.Ok({{"cmd", "events"}}).at("events");
    const std::string memory = std::to_string(sim.State().at("profile").at("memory").get<int>());
    const Brackle::Engine::AdNetworkSettings network = sim.Server().App().AdNetwork().Settings();
    sim.Ok({{"cmd", "quit"}});

    // The files hold what the services received, in that order.
    std::vector<Line> received;
    for (const json& e : reported) {
        Line l{e.at("service"), e.at("name"), {}, e.dump()};
        for (const json& p : e.at("params")) l.params.emplace_back(p.at(0), p.at(1));
        received.push_back(std::move(l));
    }
    const auto same = [](const std::vector<Line>& file, const std::vector<Line>& sent) {
        if (file.size() != sent.size()) return false;
        for (std::size_t i = 0; i < file.size(); ++i)
            if (file[i].service != sent[i].service || file[i].name != sent[i].name || file[i].params != sent[i].params)
                return false;
        return true;
    };
    std::vector<Line> sentAnalytics, sentAttribution;
    for (const Line& l : received) (l.service == "analytics" ? sentAnalytics : sentAttribution).push_back(l);
    // And after them the quit's own pause: the session's last ad counts.
    std::vector<Line> filed = ReadLines(data + "/analytics.jsonl");
    ASSERT_FALSE(filed.empty());
    EXPECT_EQ(filed.back().name, "AdsCheck");
    filed.pop_back();
    EXPECT_TRUE(same(filed, sentAnalytics));
    EXPECT_TRUE(same(ReadLines(data + "/attribution.jsonl"), sentAttribution));

    // The order of everything but the banner, which loads on its own clock; the periodic
    // tutorial event counts once per run of it.
    std::vector<const Line*> flow;
    for (const Line& l : received) {
        if (Param(l, "Ads_Type") == "Banner" || Param(l, "adUnit") == network.editorAdUnits.bannerId) continue;
        if (l.name == "LogTutorialPerSecs" && !flow.empty() && flow.back()->name == l.name) continue;
        flow.push_back(&l);
    }
    std::vector<std::string> names;
    for (const Line* l : flow) names.push_back(l->service == "analytics" ? l->name : l->service + "/" + l->name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "attribution/Start", "social/ActivateApp", "OpenGame", "Tutorial1", "MatchStart", "Tutorial2",
                         "Tutorial3", "Tutorial4", "Tutorial5", "Tutorial6", "LogDynamicLink", "Tutorial7", "Tutorial8", "Tutorial9",
                         "LogTutorialPerSecs", "MatchEnd", "MatchEnd_1", "MatchStart", "Tutorial10", "Tutorial11",
                         "Tutorial0", "LogTutorialPerSecs", "MatchEnd", "MatchEnd_2", "attribution/matchEnd2", "Ads",
                         "Reward_Ad", "attribution/adReward", "attribution/AdRevenue", "ads_revenue", "Ads", "MatchStart", "MatchEnd", "MatchEnd_3", "attribution/matchEnd3", "MatchStart", "AdsCheck",
                         "Ads", "Force_Ad", "attribution/adForce", "attribution/AdRevenue", "ads_revenue", "MatchEnd",
                         "MatchEnd_4", "MatchStart"}));

    using Params = std::vector<std::pair<std::string, std::string>>;
    const auto numbers = [](const std::string& text) {
        std::vector<long long> n;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('_', start)) != std::string::npos; start = end + 1)
            n.push_back(std::stoll(text.substr(start, end - start)));
        n.push_back(std::stoll(text.substr(start)));
        return n;
    };
    int starts = 0, ends = 0, rewardAds = 0;
    std::string startRotations, bestAtEnd;
    for (const Line& l : received) {
        if (l.service != "analytics" || Param(l, "Ads_Type") == "Banner") continue;
        if (l.name == "OpenGame") {
            EXPECT_EQ(l.params, (Params{{"Matchnumber_Highestscore", "1_0"}, {"device_ram", memory}}));
        } else if (l.name == "LogDynamicLink") {
            // The link is cut to the 24 characters before its last one.
            EXPECT_EQ(l.params, (Params{{"link", "ign=spring?utm_adgroup=g"},
                                        {"type", "referFriend"},
                                        {"value", "ab12"},
                                        {"campain", "spring"},
                                        {"adGroup", "g7"}}));
        } else if (l.name.starts_with("Tutorial") || l.name.starts_with("MatchEnd_") || l.name == "Force_Ad") {
            EXPECT_TRUE(l.params.empty()) << l.raw;
        } else if (l.name == "MatchStart") {
            ++starts;
            EXPECT_EQ(ParamNames(l), (std::vector<std::string>{"Matchnumber_Highestscore", "Restart", "HelpItemStart",
                                                               "Networkstatus"}));
            const std::vector<long long> n = numbers(Param(l, "Matchnumber_Highestscore"));
            EXPECT_EQ(n.at(0), starts) << l.raw;
            // The first is the tutorial's match, whose best is held at 50.
            if (starts == 1) {
                EXPECT_EQ(n.at(1), 50);
            } else {
                EXPECT_EQ(std::to_string(n.at(1)), bestAtEnd) << "the best the previous match ended with";
            }
            EXPECT_EQ(Param(l, "Restart"), starts == 2 ? "True" : "False") << "only the tutorial restarts a match";
            EXPECT_EQ(Param(l, "Networkstatus"), "True");
            startRotations = Param(l, "HelpItemStart");
        } else if (l.name == "MatchEnd") {
            ++ends;
            EXPECT_EQ(ParamNames(l), (std::vector<std::string>{"Matchnumber_Highestscore", "Result", "Networkstatus",
                                                               "Score_Match", "Movenumber", "Helpitem", "TimePass",
                                                               "HelpItemStart", "Liftnumber"}));
            const std::vector<long long> n = numbers(Param(l, "Matchnumber_Highestscore"));
            EXPECT_EQ(n.at(0), ends) << l.raw;
            bestAtEnd = std::to_string(n.at(1));
            EXPECT_GE(n.at(1), numbers(Param(l, "Score_Match")).at(0)) << l.raw;
            EXPECT_EQ(Param(l, "Result"), ends == 1 ? "Reset" : "Lose");
            EXPECT_EQ(Param(l, "HelpItemStart"), startRotations) << "the rotations the match started with";
            EXPECT_GT(std::stoi(Param(l, "Movenumber")), 0) << l.raw;
            EXPECT_GT(std::stoi(Param(l, "TimePass")), 0) << l.raw;
            EXPECT_LT(std::stoi(Param(l, "TimePass")), 600) << l.raw;
        } else if (l.name == "LogTutorialPerSecs") {
            ASSERT_EQ(ParamNames(l), std::vector<std::string>{"Matchnumber_Score_Move_Match_Time"});
            const std::vector<long long> n = numbers(Param(l, "Matchnumber_Score_Move_Match_Time"));
            ASSERT_EQ(n.size(), 5u) << l.raw;
            EXPECT_LE(n[0], 2) << "only in the first two matches";
            EXPECT_GT(n[4], 0) << l.raw;
        } else if (l.name == "AdsCheck") {
            ASSERT_EQ(ParamNames(l), (std::vector<std::string>{"RequestAd", "LoadedAd"}));
            EXPECT_EQ(numbers(Param(l, "RequestAd")).at(0), 0) << "no forced ad yet";
            EXPECT_EQ(numbers(Param(l, "LoadedAd")).size(), 3u);
        } else if (l.name == "Ads" || l.name == "ads_revenue") {
            // The new best's doubled prize after the first lost game, the pause button's ad later.
            const bool reward = Param(l, "Ads_Type") == "Reward";
            const std::string revenue = reward ? "0.025" : "0.012";
            Params expected = {{"Ads_Type", reward ? "Reward" : "Force"},
                               {"Network", network.networkName},
                               {l.name == "Ads" ? "Revenue_Max" : "Revenue_Ads", revenue},
                               {"ButtonClick", reward ? "NewBestPU" : "Pause"},
                               {"Matchnumber", reward ? "3" : "4"}};
            if (l.name == "Ads") {
                // A rewarded video reports its opening, then its reward.
                rewardAds += reward ? 1 : 0;
                expected.insert(expected.begin(), {"Action", reward && rewardAds == 2 ? "Impression" : "Trigger"});
            }
            EXPECT_EQ(l.params, expected);
        }
    }
    EXPECT_EQ(starts, 5);
    EXPECT_EQ(ends, 4);
    EXPECT_EQ(rewardAds, 2);
    const std::map<std::string, std::string> tokens = {
        {"matchEnd2", "tok-end2"}, {"matchEnd3", "tok-end3"}, {"adForce", "tok-force"}, {"adReward", "tok-reward"}};
    std::vector<std::string> adUnits;
    for (const Line* l : flow) {
        if (l->service != "attribution") continue;
        if (const auto t = tokens.find(l->name); t != tokens.end()) {
            EXPECT_EQ(l->params, (Params{{"token", t->second}}));
        } else if (l->name == "AdRevenue") {
            EXPECT_EQ(Param(*l, "network"), network.networkName);
            adUnits.push_back(Param(*l, "adUnit"));
        }
    }
    EXPECT_EQ(adUnits, (std::vector<std::string>{network.editorAdUnits.rewardedId, network.editorAdUnits.interstitialId}));
}

}  // namespace
}  // namespace SimTests
