#include "platform/services/InstallIdentifier.h"

#include <random>

#include "platform/engine/Settings.h"

namespace Brackle::Engine {

namespace {

bool WellFormed(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string InstallIdentifier() {
    std::string id = PlayerPrefs::GetString(INSTALL_ID_KEY);
    if (WellFormed(id)) return id;
    // Not the game's seeded generator: a simulator run with a fixed seed still gets its own id.
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bits = device();
        for (int shift = 28; shift >= 0; shift -= 4) id += HEX[(bits >> shift) & 0xF];
    }
    PlayerPrefs::SetString(INSTALL_ID_KEY, id);
    PlayerPrefs::Save();
    return id;
}

}  // namespace Brackle::Engine
