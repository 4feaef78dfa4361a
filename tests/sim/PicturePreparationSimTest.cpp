// The whole game on a renderer that rasterises every frame, as the desktop does: the splash
// prepares the game screen's and the popups' pictures, so nothing after it rasterises one, not
// the game screen's first frames, the drags, the releases, the game over with its popups, nor
// any other popup opening and closing.
#include <string>
#include <vector>

#include "SimFixture.h"
#include "platform/engine/Engine.h"
#include "ui/popups/PopupManager.h"

namespace SimTests {
namespace {

struct Rasterised {
    std::string path;
    int width, height;
};

std::string Describe(const std::vector<Rasterised>& list) {
    std::string out;
    for (const Rasterised& r : list) out += "\n  " + r.path + " at " + std::to_string(r.width) + "x" + std::to_string(r.height);
    return out;
}

void Advance(InProcessSim& sim, double seconds) { sim.Ok({{"cmd", "advance"}, {"seconds", seconds}}); }

TEST(SimPictures, NothingIsRasterisedAfterTheSplashOnARasterisingRenderer) {
    InProcessSim sim(ScratchDir(), 1, FINISHED_TUTORIAL, {}, {}, [](SimOptions& o) {
        o.rasterise = true;
        o.width = 540;  // a quarter of the pixels: the same layout, a faster test
        o.height = 960;
    });
    auto& renderer = sim.Server().Backend().Renderer();
    // Counted from the first frame that draws the game scene on.
    std::vector<Rasterised> after;
    std::size_t duringSplash = 0;
    renderer.OnPictureRasterised([&](const std::string& path, int w, int h) {
        if (sim.Server().Runtime().Scenes().ActiveSceneIndex() == 1) after.push_back({path, w, h});
        else ++duringSplash;
    });
    sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 30}});
    ASSERT_GT(duringSplash, 50u) << "the splash prepared the game's pictures";

    // The game screen's first frames and a few moves: pieces lifted, dropped and released.
    Advance(sim, 1);
    for (int move = 0; move < 6; ++move) {
        const auto drop = ChooseDrop(sim.State());
        if (!drop) break;
        sim.Ok(DropCommand(*drop));
        Advance(sim, 0.5);
    }
    EXPECT_TRUE(after.empty()) << "rasterised while playing:" << Describe(after);
    after.clear();

    // A game over by filling the last hole, with a new best on top of it.
    sim.Ok({{"cmd", "setup"}, {"board", NoMatchBoard({{7, 7}})},
            {"tray", {Grid{{(7 + 14) % 4 + 1}}, Grid{{1}, {2}}, Grid{{3, 4}}}}, {"score", 250}});
    ASSERT_TRUE(sim.Ok(DropCommand({0, 7, 7})).at("accepted").get<bool>());
    sim.Ok({{"cmd", "until"}, {"popup", "NEW_BEST"}, {"timeout", 15}});
    Advance(sim, 1);
    sim.Ok({{"cmd", "back"}});
    Advance(sim, 1);
    sim.Ok({{"cmd", "back"}});
    Advance(sim, 1.5);
    EXPECT_TRUE(sim.State().at("popups").empty());
    EXPECT_TRUE(after.empty()) << "rasterised by the game over:" << Describe(after);
    after.clear();

    // Every other popup the manager makes, opened and closed again, one at a time.
    using namespace Brackle::Quillory::Main;
    std::vector<PUType> kinds;
    for (const PUConfig& row : PopupManager::Instance().puConfigs.configs) kinds.push_back(row.type);
    ASSERT_GE(kinds.size(), 10u);
    for (PUType kind : kinds) {
        SCOPED_TRACE(PUTypeName(kind));
        PopupManager::Instance().ShowPopup(kind);
        Advance(sim, 1);
        PopupManager::Instance().ClosePopupByType(kind);
        Advance(sim, 1);
        EXPECT_TRUE(after.empty()) << "rasterised by the popup:" << Describe(after);
        after.clear();
    }

    // The test ad network's house ad, rewarded video and banner.
    Brackle::Engine::LocalAdNetwork& network = sim.Server().App().AdNetwork();
    const auto& settings = network.Settings();
    network.SetSdkKey(settings.sdkKey);
    network.InitializeSdk();
    Advance(sim, 1);
    network.LoadInterstitial(settings.editorAdUnits.interstitialId);
    network.LoadRewardedAd(settings.editorAdUnits.rewardedId);
    Advance(sim, settings.behaviour.loadDelaySeconds + 0.5);
    network.ShowInterstitial(settings.editorAdUnits.interstitialId, "", "");
    Advance(sim, settings.closeButtonDelaySeconds + 0.2);
    sim.Ok({{"cmd", "click"}, {"object", "AdOverlay/BtnClose"}});
    // Its close button takes clicks from the start.
    network.ShowRewardedAd(settings.editorAdUnits.rewardedId, "", "");
    Advance(sim, 1);
    sim.Ok({{"cmd", "click"}, {"object", "AdOverlay/BtnClose"}});
    network.CreateBanner(settings.editorAdUnits.bannerId, Brackle::Engine::BannerPosition::BottomCenter);
    network.ShowBanner(settings.editorAdUnits.bannerId);
    Advance(sim, 0.5);
    EXPECT_TRUE(after.empty()) << "rasterised by the ads:" << Describe(after);
}

TEST(SimPictures, ARecordingRendererPreparesNothingAndTheSplashKeepsItsLength) {
    long long splashFrames[2] = {0, 0};
    for (const bool prepare : {true, false}) {
        InProcessSim sim(ScratchDir(prepare ? "_prepared" : "_not"), 1, FINISHED_TUTORIAL, {}, {},
                         [prepare](SimOptions& o) { o.preparePictures = prepare; });
        sim.Ok({{"cmd", "until"}, {"scene", 1}, {"timeout", 30}});
        EXPECT_EQ(sim.Server().Backend().Renderer().PictureRasterisations(), 0u);
        splashFrames[prepare ? 0 : 1] = sim.Server().Backend().FrameCount();
    }
    EXPECT_EQ(splashFrames[0], splashFrames[1]) << "the splash ends at the same frame";
    EXPECT_GT(splashFrames[0], 180) << "after its three seconds";
}

}  // namespace
}  // namespace SimTests
