// The test ad network's overlays on a headless runtime: what a player can reach while an ad is
// open, when its close button appears and how each ad reports its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "common/EngineFixture.h"
#include "common/Utils.h"
#include "game/AdOverlayPresenter.h"
#include "game/GameAdNetwork.h"
#include "game/ObjectPaths.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"

namespace GameTests {
namespace {

using namespace Brackle::Quillory::Main;
namespace E = Brackle::Engine;

// Shows ads on a headless runtime, injects pointer and back-key input, and checks both the
// presenter's reported state and which objects a click can reach. Input and time take effect as
// frames run, so the helpers step frames after each injected event. A single game button is placed
// under the overlays and acts as the probe for whether an ad blocks the game. The last test needs
// no runtime and checks how the settings file is chosen.
class AdOverlayTest : public CommonTests::EngineFixture {
protected:
    AdOverlayTest() {
        Brackle::Quillory::Main::SetAssetRoot(QUILLORY_ASSET_DIR);
        // A game button under the overlays, in the middle of the screen.
        auto* canvasObject = runtime.Scenes().GetActiveScene()->CreateGameObject("Canvas");
        canvasObject->AddComponent<E::Canvas>();
        auto* play = E::GameObject::Create("BtnPlay", canvasObject);
        play->AddComponent<E::Image>();
        play->AddComponent<E::Button>();
        Frames(1);
    }
    // Asks the runtime for the paths of objects that can be clicked now, so a button that exists
    // but is covered by an overlay counts as unreachable.
    bool Reachable(const std::string& path) {
        const auto paths = ClickableObjectPaths(runtime);
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }
    // Converts at 60 frames a second. Adding 0.5 rounds to the nearest frame, since a product just
    // below a whole number would otherwise lose one; 0.2 s becomes 12 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Press and release fall in separate frames, so the runtime sees both. The assertion leaves
    // only this helper, not the calling test.
    void Click(const std::string& path) {
        E::GameObject* g = FindObjectByPath(path);
        ASSERT_NE(g, nullptr) << path;
        const E::Vector2 at = ScreenCentre(*g);
        backend.InjectPointerDown(at.x, at.y);
        Frames(1);
        backend.InjectPointerUp(at.x, at.y);
        Frames(1);
    }

    // Built after the base class's runtime and destroyed before it, but ahead of the constructor
    // body, so before the asset root is set and the game button exists.
    AdOverlayPresenter presenter{runtime};
};

TEST_F(AdOverlayTest, HouseAdBlocksTheGameAndShowsItsCloseButtonOnlyAfterTheDelay) {
    int closed = 0;
    ASSERT_TRUE(presenter.ShowFullScreen(3, [&] { ++closed; }));
    // The refused call passes a callback too; the count of 1 after the close shows that it was not
    // kept.
    EXPECT_FALSE(presenter.ShowFullScreen(3, [&] { ++closed; })) << "one full-screen ad at a time";
    Seconds(2.9);
    // Wrapping the literal in a string compares the text, as the reported kind is a pointer that
    // is null when no ad is open.
    EXPECT_EQ(presenter.State().kind, std::string("interstitial"));
    EXPECT_FALSE(presenter.State().closable);
    EXPECT_FALSE(Reachable("AdOverlay/BtnClose"));
    EXPECT_FALSE(Reachable("Canvas/BtnPlay")) << "the game is not reachable under the ad";
    // 3 - 2.9 leaves 0.1 s. The tolerance is slightly more than one frame of 1/60 s.
    EXPECT_NEAR(presenter.State().secondsLeft, 0.1, 0.02);

    Seconds(0.2);
    EXPECT_TRUE(presenter.State().closable);
    EXPECT_TRUE(Reachable("AdOverlay/BtnClose"));
    EXPECT_FALSE(Reachable("Canvas/BtnPlay"));
    Click("AdOverlay/BtnClose");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(presenter.State().kind, nullptr);
    EXPECT_TRUE(Reachable("Canvas/BtnPlay"));
}

TEST_F(AdOverlayTest, BackKeyIsTheAdsAndClosesItOnlyOnceItCanBeClosed) {
    int closed = 0;
    ASSERT_TRUE(presenter.ShowFullScreen(1, [&] { ++closed; }));
    Frames(1);
    EXPECT_FALSE(Utils::IsTopPanel(nullptr)) << "the screens below do not get the back key";
    // Pressed long before the 1 s delay is over: the ad swallows the key, so neither the ad nor a
    // screen below closes.
    backend.InjectBack();
    Frames(1);
    EXPECT_EQ(closed, 0);
    Seconds(1);
    backend.InjectBack();
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Utils::IsTopPanel(nullptr));
}

TEST_F(AdOverlayTest, RewardedVideoCountsDownAndRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        double closeAfter;
        bool watched;
    };
    for (const Case c : {Case{2, false}, Case{5.1, true}}) {
        SCOPED_TRACE(c.closeAfter);
        // Stays empty until the close is reported, which keeps "not reported yet" apart from "left
        // early".
        std::optional<bool> finished;
        int earned = 0;
        ASSERT_TRUE(presenter.ShowRewarded(5, [&] { ++earned; }, [&](bool w) { finished = w; }));
        Frames(1);
        EXPECT_EQ(presenter.State().text, "Reward in 5");
        EXPECT_TRUE(Reachable("AdOverlay/BtnClose")) << "a video can be left at any time";
        Seconds(1);
        // The countdown rounds up: one frame and one second in, about 3.98 s remain and the text
        // says 4.
        EXPECT_EQ(presenter.State().text, "Reward in 4");
        // One second has passed already, so the rest brings the total to 2 s or 5.1 s. The second
        // is just past the 5 s video.
        Seconds(c.closeAfter - 1);
        EXPECT_EQ(presenter.State().text, c.watched ? "Reward earned!" : "Reward in 3");
        EXPECT_EQ(earned, c.watched ? 1 : 0) << "earned while the video is still open";
        EXPECT_FALSE(finished.has_value());
        Click("AdOverlay/BtnClose");
        EXPECT_EQ(finished, c.watched);
        EXPECT_EQ(earned, c.watched ? 1 : 0) << "and never again at the close";
        EXPECT_EQ(presenter.State().kind, nullptr);
    }
}

TEST_F(AdOverlayTest, APausedAppNeitherWatchesTheVideoNorSitsOutTheCloseDelay) {
    int earned = 0;
    ASSERT_TRUE(presenter.ShowRewarded(5, [&] { ++earned; }, [](bool) {}));
    Seconds(1);
    runtime.SendApplicationPause(true);
    // Far longer than the 5 s video, so counting paused time would both change the text and grant
    // the reward.
    Seconds(30);
    EXPECT_EQ(presenter.State().text, "Reward in 4");
    EXPECT_EQ(earned, 0);
    runtime.SendApplicationPause(false);
    // With the second before the pause this makes 5.1 s of running time, enough to finish.
    Seconds(4.1);
    EXPECT_EQ(earned, 1);
    // The video must be closed first, since the full-screen ad opened next would not get its place
    // while another is showing.
    Click("AdOverlay/BtnClose");

    ASSERT_TRUE(presenter.ShowFullScreen(5, [] {}));
    Seconds(1);
    runtime.SendApplicationPause(true);
    Seconds(30);
    EXPECT_FALSE(presenter.State().closable);
    runtime.SendApplicationPause(false);
    Seconds(4.1);
    EXPECT_TRUE(presenter.State().closable);
}

TEST_F(AdOverlayTest, BannerSitsAtTheEdgeAndLeavesTheRestOfTheScreenToTheGame) {
    presenter.ShowBanner("b", E::BannerPosition::BottomCenter, {1, 1, 1, 1});
    Frames(1);
    EXPECT_TRUE(presenter.State().banner);
    EXPECT_TRUE(Reachable("Canvas/BtnPlay"));
    const E::GameObject* bar = FindObjectByPath("AdBanner/Bar");
    ASSERT_NE(bar, nullptr);
    // Screen y grows downwards, so a centre beyond 90 % of the height lies at the bottom edge.
    EXPECT_GT(ScreenCentre(*bar).y, backend.Renderer().Height() * 0.9f) << "along the bottom";

    presenter.HideBanner("other");
    EXPECT_TRUE(presenter.State().banner) << "another unit's hide leaves it";
    presenter.HideBanner("b");
    EXPECT_FALSE(presenter.State().banner);
}

TEST(GameAdNetwork, SettingsComeFromTheOptionThenTheDataDirectoryThenTheAssets) {
    SetAssetRoot(QUILLORY_ASSET_DIR);
    const std::string dir = ::testing::TempDir() + "quillory_ad_settings_choice";
    // A settings file left by an earlier run would be picked up and break the first check, which
    // needs the directory to be empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string shipped = std::string(QUILLORY_ASSET_DIR) + "/data/ad_network.json";
    EXPECT_EQ(AdNetworkSettingsPath("", dir), shipped);
    EXPECT_EQ(AdNetworkSettingsPath("", ""), shipped);
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next lookup.
    std::ofstream(dir + "/ad_network.json") << "{}";
    EXPECT_EQ(AdNetworkSettingsPath("", dir), dir + "/ad_network.json");
    // The option wins over the file now in the directory and is returned as given; nothing here
    // creates mine.json, so it need not exist.
    EXPECT_EQ(AdNetworkSettingsPath("mine.json", dir), "mine.json");
}

}  // namespace
}  // namespace GameTests
