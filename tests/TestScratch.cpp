// Every test executable keeps its scratch files under its own build tree, so two checkouts
// running the same tests at once never share a directory.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const bool scratchReady = [] {
    const std::string dir = std::string(QUILLORY_BINARY_DIR) + "/test-tmp";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
    ::setenv("TMPDIR", dir.c_str(), 1);
    ::setenv("TEST_TMPDIR", (dir + "/").c_str(), 1);
    return true;
}();

}  // namespace
