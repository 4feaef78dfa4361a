#pragma once
// A scene on the headless backend holding only the popup manager with the templates the game
// uses. Everything the popups ask of the rest of the game goes to a recorder, handed to the
// popup manager (and to the game-screen buttons a test builds) as the game hands in its real
// host: queries answer what the test sets, commands are counted. Buttons are clicked and
// the back key pressed with injected input, as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/headless/HeadlessBackend.h"
#include "core/NextStepCondition.h"
#include "ui/popups/IPopupHost.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/PopupViews.h"
#include "ui/popups/ReviewClient.h"
#include "ui/popups/WebLinks.h"

namespace PopupTests {

namespace E = Brackle::Engine;
using namespace Brackle::Quillory::Main;
using Sound = IPopupHost::Sound;

// What the popups asked of the game, and what the game answers.
struct Game {
    // Answers.
    bool isDrag = false;
    int highScore = 0, score = 0;
    bool isShowNewBest = false;
    bool canOpenBox = false;
    bool isSfxOn = true, isVibrateOn = true;
    bool isRated = false;
    int gameoverCount = 0;
    int freeRotateOpenGame = 30;
    bool isStreakUnlock = true;
    NextStepCondition curPassCondition = NextStepCondition::NONE;
    bool forceAdDue = false;
    bool forceAdRunsCallback = true;  // the forced ad "plays" and runs its callback at once
    bool rewardedAvailable = false;   // false: the ad policy's no-ad answer (AD_ERROR)
    int lastAdTimeStamp = 0, timeToShowRating = 0;

    // Calls.
    std::vector<bool> restarts;  // WaitToRestartGame(isReset)
    std::vector<bool> newMatches;
    std::vector<bool> showAdOnPause;
    int starBoxOpened = 0;
    std::vector<Sound> sounds;
    int sfxSettings = 0, vibrateSettings = 0;
    int increaseGameover = 0, rated = 0;
    std::vector<int> rotationsGranted;
    int savedGameCleared = 0;
    std::vector<NextStepCondition> completedSteps;
    struct ForceAd {
        int adToShow;
        std::string reason;
        bool withCallback;
    };
    std::vector<ForceAd> forceAds;
    std::function<void()> pendingAdCallback;  // kept when the forced ad has not ended yet
    std::vector<Brackle::Ads::AdSourceCalled> rewardedRequests;
    int outOfRotateLogged = 0;

    int TotalGranted() const {
        int n = 0;
        for (int r : rotationsGranted) n += r;
        return n;
    }
};

// The host the popups are handed: answers from and calls into a Game.
class RecordingHost final : public IPopupHost {
public:
    // `noVideo` is the ad policy's answer when no rewarded video can be shown.
    RecordingHost(Game& game, std::function<void()> noVideo) : g(game), noVideo(std::move(noVideo)) {}

    bool IsDrag() override { return g.isDrag; }
    void WaitToRestartGame(bool r) override { g.restarts.push_back(r); }
    void SetupNewMatch(bool r) override { g.newMatches.push_back(r); }
    void SetShowAdOnPause(bool on) override { g.showAdOnPause.push_back(on); }
    int HighScore() override { return g.highScore; }
    int Score() override { return g.score; }
    bool IsShowNewBest() override { return g.isShowNewBest; }
    bool CanOpenBox() override { return g.canOpenBox; }
    void OpenStarBox() override { ++g.starBoxOpened; }
    std::string TileIcon(int index) override { return "icon" + std::to_string(index); }
    void PlaySound(Sound s) override { g.sounds.push_back(s); }
    void SfxSetting() override {
        ++g.sfxSettings;
        g.isSfxOn = !g.isSfxOn;
    }
    void VibrateSetting() override {
        ++g.vibrateSettings;
        g.isVibrateOn = !g.isVibrateOn;
    }
    bool IsSfxOn() override { return g.isSfxOn; }
    bool IsVibrateOn() override { return g.isVibrateOn; }
    bool IsRated() override { return g.isRated; }
    int GameoverCount() override { return g.gameoverCount; }
    void IncreaseGameover() override {
        ++g.increaseGameover;
        ++g.gameoverCount;
    }
    void Rated() override {
        ++g.rated;
        g.isRated = true;
    }
    void RotateChangeAmount(int n, bool) override { g.rotationsGranted.push_back(n); }
    void ClearSavedGame() override { ++g.savedGameCleared; }
    int FreeRotateOpenGame() override { return g.freeRotateOpenGame; }
    bool IsStreakUnlock() override { return g.isStreakUnlock; }
    NextStepCondition CurPassCondition() override { return g.curPassCondition; }
    void CompleteStep(NextStepCondition c) override { g.completedSteps.push_back(c); }
    bool CheckShowForceAd(bool) override { return g.forceAdDue; }
    void ShowForceAd(int n, const std::string& reason, std::function<void()> cb) override {
        g.forceAds.push_back({n, reason, static_cast<bool>(cb)});
        if (g.forceAdRunsCallback && cb) cb();
        else g.pendingAdCallback = std::move(cb);
    }
    void ShowRewardedVideo(std::function<void(const Brackle::Ads::AdInfo&)> onSuccess,
                           Brackle::Ads::AdSourceCalled source) override {
        g.rewardedRequests.push_back(source);
        if (g.rewardedAvailable) {
            onSuccess(Brackle::Ads::AdInfo{});
            return;
        }
        noVideo();
    }
    std::int64_t LastAdTimeStamp() override { return g.lastAdTimeStamp; }
    int TimeToShowRating() override { return g.timeToShowRating; }
    void LogOutOfRotateClick() override { ++g.outOfRotateLogged; }

private:
    Game& g;
    std::function<void()> noVideo;
};

class PopupScene : public ::testing::Test {
protected:
    static constexpr float SCREEN_H = 1920.0f;
    static constexpr std::int64_t NOW = 1'800'000'000;

    PopupScene()
        : host(std::make_shared<RecordingHost>(game, [this] { popups->ShowPopup(PUType::AD_ERROR); })),
          dir(ScratchDir()), clock(NOW), backend(dir, Options()), runtime(backend) {
        E::WallClock::Set(&clock);
        E::Application::Reset();
        WebLinks::Set(WebLinks{"https://store.test/quillory", "https://test/privacy", "https://test/terms",
                               "https://store.test/more"});
        runtime.Scenes().RegisterScene(0, [](E::Scene&) {}, "Game");
        runtime.Scenes().LoadScene(0);
        E::GameObject* ui = E::GameObject::Create("UI");
        ui->transform()->sizeDelta = {1080, 1920};
        ui->transform()->anchoredPosition = {540, 960};
        popups = BuildPopupManager(ui, host);
        Frames(1);
    }
    ~PopupScene() override {
        SetReviewClientFactory({});
        E::Application::Reset();
        E::WallClock::Set(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    template <class T = PopupBase>
    T* Show(PUType type, std::function<void()> onClose = {}) {
        return popups->ShowPopup<T>(type, std::move(onClose));
    }
    // Open kinds, bottom first.
    std::vector<PUType> Open() const {
        std::vector<PUType> v;
        for (const auto& p : popups->activePUs)
            if (p) v.push_back(p->Id());
        return v;
    }
    bool IsOpen(PUType type) const {
        for (PUType t : Open())
            if (t == type) return true;
        return false;
    }
    // Kinds in the order the container draws them (shown ones only), bottom first.
    std::vector<PUType> DrawnOpen() const {
        std::vector<PUType> v;
        for (const auto& child : popups->parentContent->Children())
            if (auto* p = child->GetComponent<PopupBase>(); p && p->IsNowActive()) v.push_back(p->Id());
        return v;
    }

    E::GameObject* Ui() const { return popups->gameObject()->parent(); }

    E::GameObject* Find(PopupBase* popup, const std::string& path) {
        E::GameObject* g = popup->gameObject()->Find(path);
        if (!g) ADD_FAILURE() << "no object " << path << " under " << popup->gameObject()->name;
        return g;
    }
    std::string TextOf(PopupBase* popup, const std::string& path) {
        E::GameObject* g = Find(popup, path);
        auto* t = g ? g->GetComponent<E::Text>() : nullptr;
        return t ? t->text : std::string("<no text>");
    }
    bool Active(PopupBase* popup, const std::string& path) {
        E::GameObject* g = Find(popup, path);
        return g && g->activeInHierarchy();
    }

    // A tap on the centre of `object`.
    void Click(E::GameObject* object) {
        ASSERT_NE(object, nullptr);
        const E::Vector3 at = object->transform()->Position();
        const float x = at.x, y = SCREEN_H - at.y;
        backend.InjectPointerDown(x, y);
        Frames(1);
        backend.InjectPointerUp(x, y);
        Frames(1);
    }
    void Click(PopupBase* popup, const std::string& path) { Click(Find(popup, path)); }
    // Closes whatever is open (and whatever closing opens) and lets every animation end.
    void CloseAll() {
        for (int round = 0; round < 4; ++round) {
            // A copy: some popups leave the open list only when their animation ends.
            const auto open = popups->activePUs;
            for (auto it = open.rbegin(); it != open.rend(); ++it)
                if (*it && (*it)->IsNowActive()) (*it)->ClosePopup();
            Seconds(3);
            if (!popups->IsHasPopupOpen()) break;
        }
        ASSERT_FALSE(popups->IsHasPopupOpen());
    }
    void Back() {
        backend.InjectBack();
        Frames(1);
    }

    Game game;
    std::shared_ptr<RecordingHost> host;
    std::string dir;
    E::ManualWallClock clock;
    E::HeadlessBackend backend;
    E::Runtime runtime;
    PopupManager* popups = nullptr;

private:
    static std::string ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string d = ::testing::TempDir() + "quillory_popups_" + info->test_suite_name() + "_" + info->name();
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }
    static E::HeadlessBackend::Options Options() {
        E::HeadlessBackend::Options o;
        o.renderFrames = false;
        return o;
    }
};

}  // namespace PopupTests
