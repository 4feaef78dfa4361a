#pragma once
// A bug report on disk: a folder of its own under the data directory's REPORTS_DIR with the
// recorded log, a screenshot, the remote and difficulty texts and what the form held.
//
//   log.txt          the recorded log
//   screenshot.png   the game as it was (absent when the renderer could not take one)
//   state.txt        the remote-configuration and difficulty texts of the admin panel
//   report.json      {"title", "description", "categories": [...], "appVersion", "time"}
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Brackle::Quillory::Main {

struct BugReport {
    std::string log;
    std::string state;
    std::string title;
    std::string description;
    std::vector<std::string> categories;
    std::string appVersion;
    std::string localTime;  // "MM/dd/yyyy HH:mm:ss"
};

inline constexpr const char* REPORTS_DIR = "bug-reports";

// Writes `report` into a new folder "<dataDir>/bug-reports/<stamp>" (a suffix "-2", "-3", ...
// when taken); every file is written crash-safely. `saveScreenshot` writes a PNG to the path it
// is given. The folder, or none when it could not be written.
std::optional<std::string> WriteBugReport(const std::string& dataDir, const std::string& stamp, const BugReport& report,
                                          const std::function<bool(const std::string&)>& saveScreenshot);

}  // namespace Brackle::Quillory::Main
