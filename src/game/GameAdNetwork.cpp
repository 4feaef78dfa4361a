/*
 * Chooses the ad settings file and builds the local test network together with the presenter that
 * draws its ads.
 */
#include "game/GameAdNetwork.h"

#include <filesystem>
#include <system_error>

#include "common/AssetRoot.h"
#include "platform/engine/FileOps.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

// A path given explicitly is returned without checking that it exists.
std::string AdNetworkSettingsPath(const std::string& settingsPath, const std::string& dataDir) {
    if (!settingsPath.empty()) return settingsPath;
    if (!dataDir.empty()) {
        const std::string own = JoinPath(dataDir, AD_NETWORK_SETTINGS_FILE);
        // With an error code, exists() reports failure as false instead of throwing, so the
        // shipped file is used.
        std::error_code ec;
        if (std::filesystem::exists(own, ec)) return own;
    }
    return AssetPath(std::string("data/") + AD_NETWORK_SETTINGS_FILE);
}

GameAdNetwork MakeLocalAdNetwork(Runtime& runtime, const std::string& settingsPath, const std::string& dataDir) {
    GameAdNetwork ads;
    // Made first because the network takes a reference to it; moving the unique_ptr leaves the
    // object's address unchanged.
    ads.presenter = std::make_unique<AdOverlayPresenter>(runtime);
    ads.network = std::make_unique<LocalAdNetwork>(runtime, *ads.presenter,
                                                   LoadAdNetworkSettings(AdNetworkSettingsPath(settingsPath, dataDir)));
    return ads;
}

}  // namespace Brackle::Quillory::Main
