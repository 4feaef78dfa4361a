// A session in the simulator leaves the analytics and attribution events in the data
// directory's files, one JSON line each, in the order they happened.
#include <fstream>

#include "SimFixture.h"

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
int PlayOneGame(InProcessSim& sim) {
    int drops = 0;
    for (; drops < 300; ++drops) {
        const json state = sim.State();
        if (!state.at("popups").empty()) break;
        const std::optional<Drop> drop = ChooseDrop(state, true);
        if (!drop || !sim.Ok(DropCommand(*drop)).value("accepted", false)) break;
    }
    sim.Ok({{"cmd", "until"}, {"popup", "GAME_OVER"}, {"timeout", 10}});
    sim.Ok({{"cmd", "advance"}, {"seconds", 1}});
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

}  // namespace
}  // namespace SimTests
