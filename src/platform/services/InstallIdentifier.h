#pragma once
// The analytics user identifier: 128 random bits made at the first ask and kept in the
// settings, so it names this install and nothing else — no hardware, no account.
#include <string>

namespace Brackle::Engine {

inline constexpr const char* INSTALL_ID_KEY = "AnalyticsInstallId";

// 32 lowercase hexadecimal digits. A stored value of any other form is replaced.
std::string InstallIdentifier();

}  // namespace Brackle::Engine
