/*
 * Runs the splash as one coroutine started by Start: it starts loading the managers' scene,
 * animates the bar for a fixed time, then passes a series of gates before switching to the game
 * scene. Each gate polls a condition, and the sequence itself sets no time limit, so one that
 * stays false holds the splash.
 */
#include "ui/splash/ShowSplash.h"

#include <charconv>
#include <string>

#include "common/AdminLog.h"
#include "data/SaveGameManager.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteConfigManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/tween/TweenShortcuts.h"
#include "data/Stores.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;
using Brackle::Log::AdminLog;

namespace {
// Seconds as the shortest text that reads back as the same single-precision value.
std::string SecondsText() {
    // Shortest float text fits easily in 32 characters; to_chars adds no terminator, so the string
    // is built from the range up to end.
    char buf[32];
    const float t = static_cast<float>(Time::realtimeSinceStartup);
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, t);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}
}  // namespace

void ShowSplash::OnCloned(const CloneMap& map) { imgProgress = map.Remap(imgProgress); }

void ShowSplash::Start() { StartCoroutine(Run()); }

// An injected condition replaces the default entirely. IsAlive() is tested first, so Instance() is
// only called once a manager exists.
bool ShowSplash::RemoteDone() const {
    if (isRemoteConfigDone) return isRemoteConfigDone();
    return RemoteConfigManager::IsAlive() && RemoteConfigManager::Instance().IsDoneFetch();
}

// A store that cannot be found yet counts as not loaded, so the wait continues until one appears.
bool ShowSplash::UserDataLoaded() const {
    if (isUserDataLoaded) return isUserDataLoaded();
    const UserDataManager* store = FindUserDataStore();
    return store && store->IsGetDataDone();
}

bool ShowSplash::SaveGameLoaded() const {
    if (isSaveGameLoaded) return isSaveGameLoaded();
    const SaveGameManager* store = FindSaveGameStore();
    return store && store->IsGetDataDone();
}

Task ShowSplash::Run() {
    running = true;
    Logger::Get().SetMinimumLevel(LogType::Log);
    co_await NextFrame{};

    SceneManager& scenes = Runtime::Current()->Scenes();
    managersLoad = scenes.LoadSceneAsync(MANAGERS_SCENE, true);
    AdminLog::Log("Time Show Splash = " + SecondsText());

    // The bar runs on time, not on loading progress: tween and wait share waitingTime, 3 seconds
    // by default.
    if (imgProgress)
        TweenShortcuts::DOFillAmount(TweenManager::Shared(), *imgProgress, 1.0f, waitingTime).SetEase(Ease::InQuart);
    co_await WaitForSeconds{waitingTime};
    // Prepared meanwhile, a few milliseconds a frame; only a slow machine waits here (a wait
    // takes a frame even when its condition holds, so it is entered only when needed).
    if (isPicturesPrepared && !isPicturesPrepared()) co_await WaitUntil{[this] { return isPicturesPrepared(); }};

    // Progress of 0.9 is enough even without isDone; 0.85 keeps waiting.
    co_await WaitUntil{[this] { return managersLoad->isDone || managersLoad->progress >= 0.9f; }};
    co_await WaitUntil{[this] { return RemoteDone(); }};
    AdminLog::Log("Time Show Splash 1 = " + SecondsText());
    co_await WaitUntil{[this] { return UserDataLoaded(); }};
    AdminLog::Log("Time Show Splash 2 = " + SecondsText());
    co_await WaitUntil{[this] { return SaveGameLoaded(); }};
    AdminLog::Log("Time Show Splash 3 = " + SecondsText());

    running = false;
    Runtime::Current()->Scenes().LoadScene(GAME_SCENE);
}

}  // namespace Brackle::Quillory::Main
