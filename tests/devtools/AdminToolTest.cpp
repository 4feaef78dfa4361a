// The admin panel's log recording and the developer tools in a running game: F12, the tabs,
// the bug form and the report folder it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "devtools/AdminTool.h"
#include "game/ObjectPaths.h"
#include "platform/engine/Clock.h"
#include "platform/engine/LocalTimeZone.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "ui/popups/PopupManager.h"
#include "sim/SimFixture.h"

namespace Brackle::Quillory::Main {
namespace {

using namespace Brackle::Engine;
using nlohmann::json;

// Half an hour before midnight in UTC, so a zone one hour ahead falls on the next calendar day. A
// stamp made from UTC would then have the wrong date as well as the wrong hour.
constexpr std::int64_t NOW = 1'798'155'000;  // 2026-12-24 23:30:00 UTC

// Stores only the addresses of the clock and the zone, so both must outlive the tool. The tests
// declare them before it for that reason.
AdminTool::Services FixedTime(const IWallClock& clock, const ILocalTimeZone& zone) {
    AdminTool::Services s;
    s.clock = &clock;
    s.zone = &zone;
    return s;
}

TEST(AdminTool, RecordsLogLinesInTheirTypesFormat) {
    const ManualWallClock clock(NOW);
    const FixedOffsetTimeZone zone(3600);  // local 2026-12-25 00:30:00
    struct Case {
        LogType type;
        const char* expected;
    };
    // The type decides both whether a line is kept and its layout: Log and Error leave the stack
    // out, Exception puts it after the message, and Warning records nothing. The spaces around the
    // line breaks differ between the layouts and are compared exactly.
    const std::vector<Case> cases = {
        {LogType::Log, "12/25/2026 00:30:00 Log \nsaved \n \n "},
        {LogType::Error, "12/25/2026 00:30:00 Error \nsaved \n \n "},
        {LogType::Warning, ""},
        {LogType::Exception, "12/25/2026 00:30:00 Exception \n saved \n at Save() \n \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LogTypeName(c.type));
        // A new tool for each case, so the entry holds that one line and nothing from the case
        // before.
        AdminTool tool(FixedTime(clock, zone));
        tool.HandleLog("saved", "at Save()", c.type);
        EXPECT_EQ(tool.LogEntry(), c.expected);
    }

    // Subscribed to the engine's log once, however often it is set up.
    LogCapture quiet;
    AdminTool tool(FixedTime(clock, zone));
    tool.Awake();
    // A second subscription would record the next error twice and break the exact comparison
    // below.
    tool.Awake();
    Logger::Get().Log(LogType::Error, "AD", "once");
    Logger::Get().Log(LogType::Warning, "a warning");
    EXPECT_EQ(tool.LogEntry(), "12/25/2026 00:30:00 Error \nAD: once \n \n ");
    // The tool must drop its subscription here; otherwise the next error would still reach it.
    tool.OnDestroy();
    Logger::Get().Log(LogType::Error, "after");
    EXPECT_EQ(tool.LogEntry().find("after"), std::string::npos);
}

TEST(AdminTool, KeepsTheLastMebibyteOfTheLogAtACharacterBoundary) {
    const ManualWallClock clock(NOW);
    const FixedOffsetTimeZone zone(0);
    AdminTool tool(FixedTime(clock, zone));
    const std::string message(997, 'x');
    std::string last;
    // Feeds at least 1200 lines of 1000 bytes or more, over 1.2 million bytes in all, so the
    // oldest text has been cut by the end. It also goes on until the log stands at the limit.
    for (int i = 0; tool.LogEntry().size() < AdminTool::LOG_LIMIT || i < 1200; ++i) {
        last = "\xC3\xA9" + std::to_string(i) + message;  // a two-byte character first
        tool.HandleLog(last, "", LogType::Log);
    }
    const std::string entry = tool.LogEntry();
    EXPECT_LE(entry.size(), AdminTool::LOG_LIMIT);
    // A UTF-8 character has at most four bytes, so moving the cut to a boundary costs three bytes
    // at most; a margin of eight leaves room for that and no more.
    EXPECT_GT(entry.size(), AdminTool::LOG_LIMIT - 8);
    // UTF-8 continuation bytes have 10 as their top bits. Had the cut split the two-byte
    // character, the entry would begin with 0xA9, and 0xA9 & 0xC0 is 0x80.
    EXPECT_NE((static_cast<unsigned char>(entry.front()) & 0xC0), 0x80);
    // The cut takes text from the front, so the newest line is still whole, with its ending.
    EXPECT_NE(entry.find(last + " \n \n "), std::string::npos);
}

// ---- The tools in a running game.

std::string ReadText(const std::filesystem::path& p) {
    // A file that cannot be opened gives an empty text, not an error. Binary mode keeps the bytes
    // as they are, which the PNG check needs.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays the game through JSON commands, as a player would, then looks at the live objects
// directly. Start has to come first in each test, since there is no simulator before it.
class DevToolsGame : public ::testing::Test {
protected:
    void Start(bool devtools) {
        dataDir = SimTests::ScratchDir();
        SimOptions o;
        o.dataDir = dataDir;
        o.seed = 1;
        o.time = SimTests::START_TIME;
        o.noNetwork = true;
        o.assetsRoot = QUILLORY_ASSET_DIR;
        o.devtools = devtools;
        SystemInfo::DetectHost();
        sim = std::make_unique<SimServer>(o);
        // The tests act only once the game has reached this scene; before that the objects they
        // click may not exist.
        Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 20}});
    }
    // An answer without an "ok" field counts as a failure. The failure is recorded but does not
    // stop the test, and the answer is returned for further checks.
    json Ok(const json& command) {
        json answer = sim->HandleJson(command);
        EXPECT_EQ(answer.value("ok", false), true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Click(const std::string& path) { Ok({{"cmd", "click"}, {"object", path}}); }
    // Relies on the lookup finding no object that is hidden, or whose parent is.
    bool Active(const std::string& path) { return FindObjectByPath(path) != nullptr; }
    AdminTool& Tool() {
        auto found = FindObjectsOfType<AdminTool>();
        EXPECT_EQ(found.size(), 1u);
        return *found.front();
    }
    std::vector<std::filesystem::path> Reports() {
        std::vector<std::filesystem::path> out;
        const auto root = std::filesystem::path(dataDir) / REPORTS_DIR;
        if (std::filesystem::exists(root))
            for (const auto& e : std::filesystem::directory_iterator(root)) out.push_back(e.path());
        // Directory order is unspecified. Sorting puts a plain name before the same name with
        // "-2", so the first share comes first.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string dataDir;
    std::unique_ptr<SimServer> sim;
};

TEST_F(DevToolsGame, ThereAreNoToolsWithoutTheOption) {
    Start(false);
    Ok({{"cmd", "key"}, {"key", "F12"}});
    EXPECT_TRUE(FindObjectsOfType<AdminTool>().empty());
}

TEST_F(DevToolsGame, F12OpensThePanelWithItsTabsAndEachShareWritesAReport) {
    Start(true);
    const std::string panel = "DevTools/AdminPanel";
    const std::string bug = panel + "/Content/BugTab";
    EXPECT_FALSE(Active(panel));
    Ok({{"cmd", "key"}, {"key", "F12"}});
    ASSERT_TRUE(Active(panel));
    EXPECT_EQ(Tool().txtRemoteData->text, "Remote config data:\n\tFiveMatch: True\n\tAutoLvl: True");
    // A new player's first game: the easy list, first band.
    EXPECT_EQ(Tool().txtDiffInfo->text.rfind("Diff Info:\n\tCur match: 1\n\tRemote Diff: False\n\tDiff type: Easy\n\n\tCur stage: 0\n", 0), 0u)
        << Tool().txtDiffInfo->text;

    // The visible tab again changes nothing; another one replaces it.
    Click(panel + "/Tabs/Tab0");
    EXPECT_TRUE(Active(panel + "/Content/StateTab"));
    Click(panel + "/Tabs/Tab1");
    EXPECT_FALSE(Active(panel + "/Content/StateTab"));
    ASSERT_TRUE(Active(bug + "/Rows/Row7"));
    EXPECT_EQ(Tool().bugForm->listBugItemViews[7]->Label(), "INGAME");

    // Nothing checked: the typed texts stay, the form only hides.
    Click(bug + "/Title");
    Ok({{"cmd", "key"}, {"text", "Tiles vanish\xC3\xA9"}});
    // One Backspace must take away the whole two-byte character. Removing a single byte would
    // leave half of it behind the title.
    Ok({{"cmd", "key"}, {"key", "Backspace"}});
    EXPECT_EQ(Tool().bugForm->Title(), "Tiles vanish");
    Click(bug + "/Share");
    Ok({{"cmd", "advance"}, {"seconds", 0.1}});
    EXPECT_FALSE(Active(bug));
    EXPECT_FALSE(Active(panel));
    EXPECT_EQ(Tool().bugForm->Title(), "Tiles vanish");
    EXPECT_TRUE(Tool().bugForm->listForederBug.empty());

    // Two categories checked: recorded in row order, then the form is cleared.
    Ok({{"cmd", "key"}, {"key", "F12"}});
    // The panel comes back on the tab it was left on, and the form that the share had hidden is
    // visible again.
    ASSERT_TRUE(Active(bug));
    // Row 4 is clicked before row 0, so a list kept in click order would hold the two names the
    // other way round.
    Click(bug + "/Rows/Row4/Toggle");
    Click(bug + "/Rows/Row0/Toggle");
    Click(bug + "/Share");
    Ok({{"cmd", "advance"}, {"seconds", 0.1}});
    EXPECT_EQ(Tool().bugForm->listForederBug, (std::vector<std::string>{"BUG LOCALIZE", "BUG UI"}));
    EXPECT_EQ(Tool().bugForm->Title(), "");
    EXPECT_FALSE(Tool().bugForm->listBugItemViews[0]->IsChecked());

    // One folder per share, the second named apart from the first.
    const auto reports = Reports();
    // The share with nothing checked has written a report too.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].filename().string(), reports[0].filename().string() + "-2");
    EXPECT_EQ(Tool().LastReportFolder(), reports[1].string());
    const json first = json::parse(ReadText(reports[0] / "report.json"));
    EXPECT_EQ(first["title"], "Tiles vanish");
    // No categories means an empty array in the file, not null.
    EXPECT_EQ(first["categories"], json::array());
    const json second = json::parse(ReadText(reports[1] / "report.json"));
    // Two plain strings in braces make a JSON array here; the library builds an object only when
    // each element is itself a pair that starts with a string.
    EXPECT_EQ(second["categories"], (json{"BUG LOCALIZE", "BUG UI"}));
    // The title was written before the form was cleared.
    EXPECT_EQ(second["title"], "Tiles vanish");
    EXPECT_NE(ReadText(reports[1] / "log.txt").find("Load Data complete"), std::string::npos);
    EXPECT_NE(ReadText(reports[1] / "state.txt").find("Remote config data:\n\tFiveMatch: True"), std::string::npos);
    EXPECT_EQ(ReadText(reports[1] / "screenshot.png").substr(0, 4), "\x89PNG");
    EXPECT_FALSE(std::filesystem::exists(reports[1] / "screenshot.png.tmp"));
    // The folder is told on screen.
    EXPECT_NE(Tool().txtStatus->text.find(reports[1].string()), std::string::npos);
}

TEST_F(DevToolsGame, TheBugFormHiddenByCancelOrCloseOpensAgainFromItsTab) {
    Start(true);
    const std::string panel = "DevTools/AdminPanel";
    const std::string bug = panel + "/Content/BugTab";
    Ok({{"cmd", "key"}, {"key", "F12"}});
    for (const char* button : {"Cancel", "Close"}) {
        SCOPED_TRACE(button);
        Click(panel + "/Tabs/Tab1");
        ASSERT_TRUE(Active(bug));
        Click(bug + "/" + button);
        EXPECT_FALSE(Active(bug));
        EXPECT_TRUE(Active(panel));
        // Tab1 is still the selected tab, yet clicking it must bring the hidden form back.
        // Ignoring a click on the current tab would leave the form out of reach.
        Click(panel + "/Tabs/Tab1");
        EXPECT_TRUE(Active(bug));
        // Another tab and back works as before.
        Click(panel + "/Tabs/Tab2");
        EXPECT_FALSE(Active(bug));
    }
}

TEST_F(DevToolsGame, APopupOpenedWhileThePanelIsUpShowsAboveIt) {
    Start(true);
    const std::string settings = "MenuPU/Content/BtnSettings";
    // Lets a second of game time pass, then clicks and returns what the click landed on. The
    // command can succeed although another object lies on top, so the order on screen is read from
    // "hit".
    auto hitAt = [&](const std::string& path) {
        Ok({{"cmd", "advance"}, {"seconds", 1}});
        return Ok({{"cmd", "click"}, {"object", path}}).at("hit");
    };
    Ok({{"cmd", "key"}, {"key", "F12"}});
    ASSERT_NE(PopupManager::Instance().ShowPopup(PUType::MENU), nullptr);
    const json hit = hitAt(settings);
    ASSERT_TRUE(hit.is_string());
    EXPECT_NE(hit.get<std::string>().find(settings), std::string::npos) << hit;
    EXPECT_TRUE(Active("DevTools/AdminPanel"));

    // Put away with the panel: a popup already open when the panel comes up stays under it.
    Ok({{"cmd", "key"}, {"key", "F12"}});
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    // Closes the first popup, so that the next one opens while the panel is down.
    PopupManager::Instance().CloseTopPU();
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    ASSERT_NE(PopupManager::Instance().ShowPopup(PUType::MENU), nullptr);
    Ok({{"cmd", "advance"}, {"seconds", 1}});
    Ok({{"cmd", "key"}, {"key", "F12"}});
    const json under = hitAt(settings);
    ASSERT_TRUE(under.is_string());
    // The path begins with the panel, so the panel took the click meant for the button beneath it.
    EXPECT_EQ(under.get<std::string>().rfind("DevTools/AdminPanel", 0), 0u) << under;
}

}  // namespace
}  // namespace Brackle::Quillory::Main
