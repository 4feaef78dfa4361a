#pragma once
// What the session components ask of, and tell to, the layers above them: the screens (popups),
// the effects and the ad policy. Like the board's links these are small interfaces owned here,
// implemented above and filled by the composition root; one SessionLinks serves the board and
// the tray too (it is their CoreLinks). An absent screen, effect or ad policy is skipped.
#include <functional>
#include <memory>
#include <string>

#include "core/CoreLinks.h"
#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"
#include "session/Side.h"

namespace Brackle::Quillory::Main {

// The popups the session opens.
class ISessionScreens {
public:
    virtual ~ISessionScreens() = default;
    // The notice that this version must be updated, with its download button.
    virtual void ShowForceUpdate() = 0;
    virtual void ShowOutOfSpace() = 0;
    // The cover shown while a forced ad loads (true) or its removal (false).
    virtual void ShowLoadingAd(bool show) = 0;
    virtual void ShowNewBest() = 0;
    // The out-of-rotations offer, pointing at a rotate button at `from` on `side`.
    virtual void ShowOutOfRotate(Brackle::Engine::Vector3 from, Side side) = 0;
    virtual void ShowToast(const std::string& text) = 0;
    // The star box popup with its reward.
    virtual void ShowStarBox(int rotate) = 0;
    // Runs `action` whenever the last popup has closed, while the connection is held.
    [[nodiscard]] virtual Brackle::Engine::ScopedConnection ConnectCloseAll(std::function<void()> action) = 0;
};

// The effects the session plays.
class ISessionEffects {
public:
    virtual ~ISessionEffects() = default;
    // One flying rotation reward (its delay unit, the rotations it carries, its start angle).
    virtual void PlayRotateEffect(int delayUnit, int amount, float angle) = 0;
    // The points of a move rising from where its cells were released.
    virtual void PlayScoreText(Brackle::Engine::Vector3 pos, int points, bool isStreak) = 0;
    // The score display's sparkle as a share of the score lands.
    virtual void PlayScoreEffect() = 0;
};

// The ad policy as the session calls it.
class IAdPolicy {
public:
    virtual ~IAdPolicy() = default;
    // One more move was made (the policy counts moves since the first game).
    virtual void CountMove() = 0;
    virtual bool CheckShowForceAd(bool isMatch) = 0;
    virtual void ShowForceAd(int adToShow, const std::string& reason, std::function<void()> callback) = 0;
    // Seconds in the background after which a resume may show a forced ad, and whether it may.
    virtual int TimePauseApp() const = 0;
    virtual bool IsShowForceAdPauseApp() const = 0;
};

class InGameState;
class ScoreManager;

struct SessionLinks : CoreLinks {
    Link<ISessionScreens> screens;
    Link<ISessionEffects> sessionEffects;
    Link<IAdPolicy> ads;
    // The session's own parts of the same screen; each joins the links it is handed.
    Link<InGameState> controller;
    Link<ScoreManager> scoreKeeper;

    InGameState& Controller() const;
    ScoreManager& ScoreKeeper() const;
};

using SessionLinksPtr = std::shared_ptr<SessionLinks>;

}  // namespace Brackle::Quillory::Main
