#pragma once
// What the apps hand the composition root: where the player's files live, where the tuned
// values come from and where the authored assets are.
#include <optional>
#include <string>

namespace Brackle::Quillory::Main {

struct GameOptions {
    // Persistent data directory; empty: the backend's own directory.
    std::string dataDir;
    // Remote values: a JSON file, or an http:// or https:// address; empty: built-in values only.
    std::string remoteConfig;
    // Where analytics and attribution events are also posted (http:// or https://); empty:
    // the settings' address, if any. Never logged.
    std::string analyticsCollector;
    // No network: every fetch fails at once and the built-in values stay.
    bool noNetwork = false;
    // Authored assets; empty: the compile-time default.
    std::string assetsRoot;
    // The test ad network's settings file; empty: ad_network.json of the data directory when
    // there is one, else the shipped one.
    std::string adNetworkSettings;
    // Written to the profile once it has loaded at launch, as if the player had reached this
    // tutorial step; empty: the profile's own step.
    std::optional<int> tutorialStep;
    // Scheduled reminders are also handed to the desktop's notifications (where the user's
    // service manager and notify-send exist); off for headless runs.
    bool desktopReminders = false;
    // The developer tools: the admin panel on F12 and the bug-report form.
    bool devtools = false;
    // The game screen's and the popups' pictures are rasterised during the splash (on a
    // renderer that makes pixels); false: each where it is first drawn, to measure the gain.
    bool preparePictures = true;
    // A replay code to play back on the game screen once it is up; empty: none.
    std::string replayCode;
};

// True for an address the HTTP service fetches (http:// or https://), false for a file path.
bool IsRemoteConfigUrl(const std::string& source);

}  // namespace Brackle::Quillory::Main
