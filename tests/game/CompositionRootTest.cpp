// The composition root's small pieces: command-line readers of both apps, the remote source
// choice and object paths; and the desktop app's own command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "data/UserDataManager.h"
#include "data/UserDataModel.h"
#include "game/CommandLine.h"
#include "game/GameOptions.h"
#include "game/ObjectPaths.h"
#include "sim/SimServer.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/FileOps.h"
#include "platform/engine/Image.h"
#include "platform/services/TestNet.h"

namespace GameTests {
namespace {

using namespace Brackle::Quillory::Main;
namespace E = Brackle::Engine;

// A size is two plain decimal numbers joined by a lower-case x, each from 1 to 16384. Signs,
// blanks, a missing half or a third part refuse the whole text.
TEST(CommandLine, SizesAndWholeNumbers) {
    struct SizeCase {
        const char* text;
        bool ok;
        int w, h;
    };
    for (const SizeCase& c : {SizeCase{"450x800", true, 450, 800}, SizeCase{"1x1", true, 1, 1},
                              SizeCase{"16384x16384", true, 16384, 16384}, SizeCase{"16385x10", false, 0, 0},
                              SizeCase{"0x10", false, 0, 0}, SizeCase{"-5x10", false, 0, 0}, SizeCase{"10x", false, 0, 0},
                              SizeCase{"x10", false, 0, 0}, SizeCase{"10X10", false, 0, 0}, SizeCase{"10x10x10", false, 0, 0},
                              SizeCase{" 10x10", false, 0, 0}, SizeCase{"+10x10", false, 0, 0}, SizeCase{"", false, 0, 0}}) {
        // No accepted size can contain -1, so finding it afterwards proves that the parser did not
        // write to the output.
        int w = -1, h = -1;
        EXPECT_EQ(ParseSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        } else {
            EXPECT_EQ(w, -1) << "a refused size leaves the output alone: " << c.text;
        }
    }
    long long n = 0;
    // The upper bound is inclusive, even at the largest 64-bit value. One more than that no longer
    // fits the type and has to be refused, not wrapped or cut down to the limit.
    EXPECT_TRUE(ParseWholeNumber("9223372036854775807", 0, INT64_MAX, n));
    EXPECT_EQ(n, INT64_MAX);
    EXPECT_FALSE(ParseWholeNumber("9223372036854775808", 0, INT64_MAX, n)) << "overflow";
    // A valid number at the front is not enough: the whole text has to be used up.
    EXPECT_FALSE(ParseWholeNumber("12abc", 0, 100, n));
    EXPECT_FALSE(ParseWholeNumber("101", 0, 100, n));
}

TEST(CommandLine, SimulatorOptions) {
    SimOptions o;
    bool help = false;
    std::string error;
    // Sets each option to something other than its default where the defaults are checked below,
    // so a value that was parsed but not stored would show.
    ASSERT_TRUE(ParseSimOptions({"--data-dir", "/tmp/d", "--seed", "7", "--screen", "720x1280", "--dpi", "320.5",
                                 "--remote-config", "rc.json", "--no-network", "--time", "1700000000", "--ad-network", "ads.json",
                                 "--memory", "3072", "--os", "Android OS 9 / API-28"},
                                o, help, error))
        << error;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_FLOAT_EQ(o.dpi, 320.5f);
    EXPECT_EQ(o.remoteConfig, "rc.json");
    EXPECT_TRUE(o.noNetwork);
    EXPECT_EQ(o.time, 1700000000);
    EXPECT_EQ(o.adNetworkSettings, "ads.json");
    EXPECT_EQ(o.memoryMB, 3072);
    EXPECT_EQ(o.operatingSystem, "Android OS 9 / API-28");
    EXPECT_FALSE(help);

    // A separate object, so nothing from the full command line above can pass for a default. Seed
    // and time stay empty when not given, which keeps "not given" distinct from a given 0.
    SimOptions defaults;
    ASSERT_TRUE(ParseSimOptions({"--data-dir", "d"}, defaults, help, error));
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_FALSE(defaults.time.has_value());
    EXPECT_EQ(defaults.width, 1080);
    EXPECT_EQ(defaults.height, 1920);

    // Asking for help also returns true, so a caller has to look at the flag before using the
    // options, which may lack the data directory.
    EXPECT_TRUE(ParseSimOptions({"--help"}, defaults, help, error));
    EXPECT_TRUE(help) << "help needs no data directory";

    // Covers a missing data directory, an option without its value, numbers out of range or with
    // trailing text, an unknown option and an empty text. "inf" needs its own refusal, since it
    // would pass a plain test for being above zero.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--seed", "1"},
        {"--data-dir"},
        {"--data-dir", "d", "--seed", "-1"},
        {"--data-dir", "d", "--seed", "x"},
        {"--data-dir", "d", "--screen", "0x5"},
        {"--data-dir", "d", "--dpi", "0"},
        {"--data-dir", "d", "--dpi", "nan"},
        {"--data-dir", "d", "--dpi", "inf"},
        {"--data-dir", "d", "--time", "-1"},
        {"--data-dir", "d", "--time", "99999999999"},
        {"--data-dir", "d", "--frobnicate"},
        {"--data-dir", "d", "--memory", "0"},
        {"--data-dir", "d", "--memory", "2GB"},
        {"--data-dir", "d", "--os", ""},
    };
    for (const auto& args : bad) {
        SimOptions x;
        // Without clearing, the message of the previous case would satisfy the check below for a
        // parse that failed silently.
        error.clear();
        EXPECT_FALSE(ParseSimOptions(args, x, help, error)) << (args.empty() ? "(none)" : args.back());
        EXPECT_FALSE(error.empty());
    }
}

// Both apps read the step with the same reader; the simulator's parse shows it reaches the options.
TEST(CommandLine, TutorialStepIsAStepOfTheScript) {
    struct Case {
        const char* text;
        std::optional<int> step;  // empty: refused
    };
    // Steps run from 0 to 31, both included, written in digits alone: 31 passes while 32, "0x1f"
    // and "+5" do not. The last entry is too large for a 64-bit number and must not wrap into the
    // range.
    for (const Case& c : {Case{"0", 0}, Case{"1", 1}, Case{"24", 24}, Case{"31", 31}, Case{"32", {}}, Case{"-1", {}},
                          Case{"+5", {}}, Case{" 5", {}}, Case{"5 ", {}}, Case{"5.0", {}}, Case{"0x1f", {}},
                          Case{"done", {}}, Case{"", {}}, Case{"99999999999999999999", {}}}) {
        // -7 lies outside the range of steps, so one comparison covers both outcomes: "24" must
        // leave 24 here, and "32" must leave -7.
        int step = -7;
        EXPECT_EQ(ParseTutorialStep(c.text, step), c.step.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(step, c.step.value_or(-7)) << "a refused step leaves the output alone: \"" << c.text << '"';

        SimOptions o;
        bool help = false;
        std::string error;
        EXPECT_EQ(ParseSimOptions({"--data-dir", "d", "--tutorial-step", c.text}, o, help, error), c.step.has_value())
            << '"' << c.text << '"';
        // On refusal the message has to name the option, so the user can tell which of several
        // values was wrong.
        if (c.step) EXPECT_EQ(o.tutorialStep, c.step) << c.text;
        else EXPECT_NE(error.find("--tutorial-step"), std::string::npos) << error;
    }
    SimOptions o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--data-dir", "d"}, o, help, error));
    EXPECT_FALSE(o.tutorialStep.has_value()) << "without the option the profile keeps its own step";
    EXPECT_FALSE(ParseSimOptions({"--data-dir", "d", "--tutorial-step"}, o, help, error)) << "the value is required";
    // Reading 31 consumes exactly one argument after the option; taking none or two would make
    // "--seed" or its value be misread.
    EXPECT_TRUE(ParseSimOptions({"--data-dir", "d", "--tutorial-step", "31", "--seed", "3"}, o, help, error))
        << "options after it are still read: " << error;
    EXPECT_EQ(o.seed, 3u);
}

TEST(CommandLine, RemoteSourceIsAnAddressOnlyWithItsScheme) {
    EXPECT_TRUE(IsRemoteConfigUrl("http://localhost:8080/values.json"));
    EXPECT_TRUE(IsRemoteConfigUrl("https://example.org/rc"));
    EXPECT_FALSE(IsRemoteConfigUrl("values.json"));
    EXPECT_FALSE(IsRemoteConfigUrl("/srv/http://x"));
    EXPECT_FALSE(IsRemoteConfigUrl("HTTP://upper.case"));
    EXPECT_FALSE(IsRemoteConfigUrl("ftp://elsewhere"));
}

class ObjectPathsTest : public CommonTests::EngineFixture {
protected:
    // Without a parent the object becomes a root, and its path is then just its name.
    E::GameObject* Make(const char* name, E::GameObject* parent = nullptr) { return E::GameObject::Create(name, parent); }
};

TEST_F(ObjectPathsTest, WholePathsWinOverTailsAndTailsEndAtANameBoundary) {
    E::GameObject* canvas = Make("Canvas");
    E::GameObject* popups = Make("Popups", canvas);
    E::GameObject* over = Make("GameOverPopup", popups);
    E::GameObject* content = Make("Content", over);
    E::GameObject* cont = Make("BtnContinue", content);
    // Three objects now share the name BtnContinue: two deep in the canvas and, created last, one
    // at the root. Searching by the bare name has to pass over the first two as mere tails.
    E::GameObject* other = Make("BtnContinue", Make("Other", canvas));
    E::GameObject* rootButton = Make("BtnContinue");

    EXPECT_EQ(ObjectPath(*cont), "Canvas/Popups/GameOverPopup/Content/BtnContinue");
    EXPECT_EQ(FindObjectByPath("Canvas/Popups/GameOverPopup/Content/BtnContinue"), cont);
    EXPECT_EQ(FindObjectByPath("GameOverPopup/Content/BtnContinue"), cont);
    EXPECT_EQ(FindObjectByPath("Other/BtnContinue"), other);
    // A whole path from a root beats an earlier tail match.
    EXPECT_EQ(FindObjectByPath("BtnContinue"), rootButton);
    // This text is a true suffix of the first button's path but starts in the middle of
    // "GameOverPopup", so plain suffix matching would wrongly find it.
    EXPECT_EQ(FindObjectByPath("verPopup/Content/BtnContinue"), nullptr) << "tails end at a '/'";
    EXPECT_EQ(FindObjectByPath(""), nullptr);
    EXPECT_EQ(FindObjectByPath("Canvas/Nothing"), nullptr);

    // Only the popup is switched off, two levels above the button; the search must take hidden
    // ancestors into account and not just the object's own flag.
    over->SetActive(false);
    EXPECT_EQ(FindObjectByPath("GameOverPopup/Content/BtnContinue"), nullptr) << "hidden objects are not found";
}

TEST_F(ObjectPathsTest, ClickableObjectsAreThoseAPressAtTheirCentreReaches) {
    E::GameObject* canvasObject = Make("Canvas");
    auto* canvas = canvasObject->AddComponent<E::Canvas>();
    canvas->referenceResolution = {1080, 1920};
    // Position and size are in the canvas's reference units. The image gives the button an area
    // that can be hit, and the button component handles the press.
    auto button = [&](const char* name, E::Vector2 pos, E::Vector2 size) {
        E::GameObject* g = Make(name, canvasObject);
        g->transform()->anchoredPosition = pos;
        g->transform()->sizeDelta = size;
        g->AddComponent<E::Image>();
        g->AddComponent<E::Button>();
        return g;
    };
    button("Left", {-300, 0}, {200, 200});
    E::GameObject* covered = button("Covered", {300, 0}, {200, 200});
    // Drawn later, so on top: a picture that takes the hit but has no handler.
    E::GameObject* cover = Make("Cover", canvasObject);
    cover->transform()->anchoredPosition = {300, 0};
    cover->transform()->sizeDelta = {400, 400};
    cover->AddComponent<E::Image>();
    Frames(1);

    std::vector<std::string> paths = ClickableObjectPaths(runtime);
    // "Cover" is itself absent from the list: it stops the press without handling it, so neither
    // it nor the button beneath counts as clickable.
    EXPECT_EQ(paths, std::vector<std::string>{"Canvas/Left"});

    cover->SetActive(false);
    Frames(1);
    paths = ClickableObjectPaths(runtime);
    // The comparison includes the order, here the order in which the buttons were created.
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas/Left", "Canvas/Covered"}));
    // No frame is run after this change, so the lookup has to read the flag at the moment of the
    // call.
    covered->GetComponent<E::Button>()->interactable = false;
    EXPECT_EQ(ClickableObjectPaths(runtime), std::vector<std::string>{"Canvas/Left"});
}


// The desktop app's command line, and its headless run down to a saved picture.
TEST(DesktopApp, OptionsAndAHeadlessRunWithAScreenshot) {
    const std::string binary = std::string(QUILLORY_BINARY_DIR) + "/app/quillory";
    const std::string dir = ::testing::TempDir() + "quillory_game_desktop";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Runs the app through the shell and returns its exit code, with -1 when the shell did not
    // exit normally. A crash therefore cannot pass for the expected 0, 1 or 2, as shells report a
    // killed command as 128 plus the signal number.
    auto run = [&](const std::string& args) {
        const int status = std::system((binary + " " + args + " </dev/null >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--help"), 0);
    // Exit code 2 stands for a command line that was refused, whether for a malformed size, a zero
    // frame count, a missing value or an unknown option.
    EXPECT_EQ(run("--window 800"), 2);
    EXPECT_EQ(run("--frames 0 --headless"), 2);
    EXPECT_EQ(run("--data-dir"), 2);
    EXPECT_EQ(run("--fullscreen"), 2);
    for (const char* bad : {"--tutorial-step", "--tutorial-step 32", "--tutorial-step -1", "--tutorial-step x"})
        EXPECT_EQ(run(bad), 2) << bad;

    // Past the splash into the game, whose picture is saved.
    const std::string png = dir + "/game.png";
    // An assertion that stops the test, because the checks below need the files this run writes.
    ASSERT_EQ(run("--headless --frames 240 --data-dir " + dir + "/data --screenshot " + png), 0);
    ASSERT_TRUE(std::filesystem::exists(png));
    // A rough check that something was drawn, since an almost empty picture compresses very well.
    EXPECT_GT(std::filesystem::file_size(png), 10'000u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/data/userDataVer56.dat")) << "the profile lives in the data directory";
    // The target's folder does not exist, so the run itself works but saving fails. That gives 1,
    // distinct from the 2 of a bad command line. It also starts from the profile saved by the run
    // above.
    EXPECT_EQ(run("--headless --frames 10 --data-dir " + dir + "/data --screenshot " + dir + "/no/such/dir.png"), 1);

    // The default run ends in the game however slowly the remote values come: each frame waits
    // for a running fetch, so the splash ends at the same frame on every machine. The values
    // are those of the slow answer (the game started with its free rotations).
    {
        const auto slow = std::chrono::seconds(3);  // longer than the whole run takes without waiting
        QuilloryTest::OneShotHttpServer server(
            QuilloryTest::OneShotHttpServer::Reply(200, R"({"freeRotatePerMatch": 7})"), slow);
        // A data directory of its own gives this run a new profile, so the match it finds stored
        // afterwards was started with this server's values.
        const std::string slowDir = dir + "/slow";
        // No frame count is passed, so the app's default length has to be enough to get through
        // the splash and into the game.
        ASSERT_EQ(run("--headless --remote-config " + server.Url() + " --data-dir " + slowDir + " --screenshot " +
                      dir + "/slow.png"),
                  0);
        // Reads the profile back through the game's own record format, which checks what was
        // really saved and not just that a file exists.
        const auto stored = E::FileOps::Get().ReadAll(slowDir + "/" + UserDataManager::FILE_NAME);
        ASSERT_TRUE(stored.has_value());
        const UserDataModel played = DecodeRecord<UserDataModel>(*stored);
        EXPECT_FALSE(played.isNewMatch) << "the game scene dealt its first pieces";
        EXPECT_EQ(played.thisMatchRotateAmount, 7) << "with the remote values";
    }

    // The step is in the profile file a few frames in, long before the splash gives way.
    EXPECT_EQ(run("--tutorial-step 0 --help"), 0);
    // 30 frames are an eighth of the 240 used above to get past the splash, so the step must be
    // stored during startup and not on entering the game.
    ASSERT_EQ(run("--headless --frames 30 --tutorial-step 17 --data-dir " + dir + "/step"), 0);
    const auto profile = E::FileOps::Get().ReadAll(dir + "/step/" + UserDataManager::FILE_NAME);
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(DecodeRecord<UserDataModel>(*profile).tutorialStep, 17);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace GameTests
