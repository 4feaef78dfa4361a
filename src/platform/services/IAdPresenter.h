#pragma once
// What the local test ad network shows on screen. The network decides when an ad opens and what
// its events say; the presenter draws it and reports how the player left it. Every call and
// every callback is on the main loop; each callback runs at most once.
#include <functional>
#include <string>

#include "platform/engine/Backend.h"
#include "platform/services/IAdMediationSdk.h"

namespace Brackle::Engine {

class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;

    // A full-screen house ad above everything; its close button appears after
    // `closeDelaySeconds`. `onClosed` runs when the player closes it. False when nothing can be
    // shown now (another full-screen ad is open); then `onClosed` never runs.
    virtual bool ShowFullScreen(double closeDelaySeconds, std::function<void()> onClosed) = 0;
    // A rewarded video of `lengthSeconds` with a countdown and a close button from the start.
    // `onEarned` the moment the countdown ends ("Reward earned!" shows), while the video is
    // still open; `onFinished(true)` when the player closes it after that, `onFinished(false)`
    // when they close it early (then `onEarned` never runs). The countdown and the close delay
    // stand still while the app is paused. False as for ShowFullScreen.
    virtual bool ShowRewarded(double lengthSeconds, std::function<void()> onEarned,
                              std::function<void(bool watchedToEnd)> onFinished) = 0;

    // The banner of one ad unit; a second call updates its place and colour. One banner shows
    // at a time: the last one shown.
    virtual void ShowBanner(const std::string& adUnitId, BannerPosition position, Color background) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
};

}  // namespace Brackle::Engine
