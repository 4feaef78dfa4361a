/*
 * Writes one bug report into a folder of its own and returns that folder's path. The folder is
 * claimed first, under a free name; then come the three text files, the screenshot through the
 * caller's function, and a sync of the directory. Only a folder that cannot be made gives no
 * result: a later failure is logged, and the folder is still returned with what was written.
 */
#include "devtools/BugReport.h"

#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/FileOps.h"
#include "platform/engine/Log.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

std::optional<std::string> WriteBugReport(const std::string& dataDir, const std::string& stamp, const BugReport& r,
                                          const std::function<bool(const std::string&)>& saveScreenshot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::path(dataDir) / REPORTS_DIR;
    fs::create_directories(root, ec);
    // A new folder every time: create_directory fails on one that exists.
    fs::path folder;
    for (int n = 1; n < 1000; ++n) {
        const fs::path candidate = root / (n == 1 ? stamp : stamp + "-" + std::to_string(n));
        if (fs::create_directory(candidate, ec)) {
            folder = candidate;
            break;
        }
        // A directory that already exists makes create_directory return false without an error,
        // and the next suffix is tried. An error is a real failure that another name would not
        // cure.
        if (ec) break;
    }
    if (folder.empty()) {
        Debug::LogError("Cannot make a bug report folder in " + root.string());
        return std::nullopt;
    }
    const nlohmann::json details{{"title", r.title},           {"description", r.description},
                                 {"categories", r.categories}, {"appVersion", r.appVersion},
                                 {"time", r.localTime}};
    // The && chain stops at the first failed write. The replace handler writes U+FFFD for invalid
    // UTF-8, where the default one would throw.
    bool ok = AtomicWriteFile((folder / "log.txt").string(), r.log) &&
              AtomicWriteFile((folder / "state.txt").string(), r.state) &&
              AtomicWriteFile((folder / "report.json").string(),
                              details.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (saveScreenshot) {
        // The picture goes to a temporary name first, so a report never holds half a PNG.
        const std::string png = (folder / "screenshot.png").string();
        const std::string temp = TempPathFor(png);
        if (saveScreenshot(temp)) {
            FileOps::Get().Sync(temp);
            ok = FileOps::Get().Rename(temp, png) && ok;
        } else {
            fs::remove(temp, ec);
            Debug::LogWarning("The bug report has no screenshot");
        }
    }
    FileOps::Get().SyncDirectory(folder.string());
    if (!ok) Debug::LogError("The bug report in " + folder.string() + " is incomplete");
    return folder.string();
}

}  // namespace Brackle::Quillory::Main
