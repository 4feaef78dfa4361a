#pragma once
// Where the authored assets (art, sound, data) are found at run time.
#include <string>

namespace Brackle::Quillory::Main {

// The assets directory; the apps and tests may set it (e.g. from --assets).
const std::string& AssetRoot();
void SetAssetRoot(std::string dir);
// AssetRoot() + "/" + relative.
std::string AssetPath(const std::string& relative);

}  // namespace Brackle::Quillory::Main
