#pragma once
// The game's ad service on this machine: the local test ad network, drawing its ads through the
// overlay presenter, set up from the ad network settings file. The key and the key sets in the
// settings are what the ad adapter is given.
#include <memory>
#include <string>

#include "game/AdOverlayPresenter.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdNetwork.h"

namespace Brackle::Quillory::Main {

// The settings file the game reads.
inline constexpr const char* AD_NETWORK_SETTINGS_FILE = "ad_network.json";

struct GameAdNetwork {
    std::unique_ptr<AdOverlayPresenter> presenter;
    std::unique_ptr<Brackle::Engine::LocalAdNetwork> network;  // refers to the presenter
};

// `settingsPath` when given; else ad_network.json in the data directory when there is one;
// else the one shipped in the assets.
std::string AdNetworkSettingsPath(const std::string& settingsPath, const std::string& dataDir);

// The network on `runtime`'s timers, its ads drawn by a new presenter. The runtime outlives both.
GameAdNetwork MakeLocalAdNetwork(Brackle::Engine::Runtime& runtime, const std::string& settingsPath,
                                 const std::string& dataDir);

}  // namespace Brackle::Quillory::Main
