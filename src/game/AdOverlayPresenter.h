#pragma once
// The test ad network's ads as the game draws them: a full-screen house ad for the game itself
// whose close button ("AdOverlay/BtnClose") appears after a delay, a rewarded video with a
// countdown and a close button from the start, and a banner along the bottom or top edge. The
// overlays are roots of their own in the scene of objects that outlive scene loads, on canvases
// sorted above every screen and popup; the full-screen one takes every tap. They run on unscaled
// time, so a paused game does not stop them.
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/IAdPresenter.h"

namespace Brackle::Quillory::Main {

class AdOverlayView;
class AdBannerView;

// What the overlay shows now (the simulator reports it).
struct AdOverlayState {
    const char* kind = nullptr;  // "interstitial", "rewarded" or nullptr when nothing is open
    std::string text;            // what the player reads: "Reward in 4", "Reward earned!", ...
    double secondsLeft = 0;      // to the close button (house ad) or to the reward (video)
    bool closable = false;       // the close button takes clicks
    bool banner = false;         // a banner is on screen
};

// The full-screen overlay's and the banner's objects built under `root` as the presenter builds
// them, with their canvases fitted to a screen of this size: the splash walks a template of
// them for the pictures to prepare, so the first ad shown rasterises nothing.
void BuildAdViewsForPictures(Brackle::Engine::GameObject* root, int screenWidth, int screenHeight);

class AdOverlayPresenter final : public Brackle::Engine::IAdPresenter {
public:
    // Drawn above everything the screens and popups use.
    static constexpr int FULL_SCREEN_SORTING_ORDER = 30000;
    static constexpr int BANNER_SORTING_ORDER = 29000;
    // A standard phone banner: 50 density-independent points, about 132 units of the
    // 1080 x 1920 reference screen.
    static constexpr float BANNER_HEIGHT = 132;
    // The banner strip's height in pixels of a screen of this size (its canvas's scale).
    static float BannerScreenHeight(int screenWidth, int screenHeight);

    explicit AdOverlayPresenter(Brackle::Engine::Runtime& runtime) : runtime(runtime) {}

    bool ShowFullScreen(double closeDelaySeconds, std::function<void()> onClosed) override;
    bool ShowRewarded(double lengthSeconds, std::function<void()> onEarned,
                      std::function<void(bool watchedToEnd)> onFinished) override;
    void ShowBanner(const std::string& adUnitId, Brackle::Engine::BannerPosition position,
                    Brackle::Engine::Color background) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    AdOverlayState State() const;

private:
    // Built on first use, and again if the objects went (the runtime tore its scenes down).
    AdOverlayView& Overlay();
    AdBannerView& Banner();

    Brackle::Engine::Runtime& runtime;
    Brackle::Engine::ObjectRef<AdOverlayView> overlay;
    Brackle::Engine::ObjectRef<AdBannerView> banner;
    std::string bannerUnit;
};

}  // namespace Brackle::Quillory::Main
