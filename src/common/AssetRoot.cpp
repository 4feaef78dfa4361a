/*
 * Joins relative asset names to one process-wide directory, which starts as the build's
 * QUILLORY_ASSET_DIR or "assets" and can be replaced at run time.
 */
#include "common/AssetRoot.h"

#ifndef QUILLORY_ASSET_DIR
#define QUILLORY_ASSET_DIR "assets"
#endif

namespace Brackle::Quillory::Main {

namespace {
std::string& Root() {
    static std::string root = QUILLORY_ASSET_DIR;
    return root;
}
}  // namespace

const std::string& AssetRoot() { return Root(); }
void SetAssetRoot(std::string dir) { Root() = std::move(dir); }
std::string AssetPath(const std::string& relative) {
    // Empty and absolute paths pass through unchanged; with the root "assets", "a.png" becomes
    // "assets/a.png".
    if (relative.empty() || relative.front() == '/') return relative;
    return Root() + "/" + relative;
}

}  // namespace Brackle::Quillory::Main
