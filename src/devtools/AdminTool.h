#pragma once
// The admin panel for the development team: records the app's log lines (logEntry, at most
// its last LOG_LIMIT bytes), shows the remote-configuration and difficulty state, checks the
// version list, and has tabs, one of them the bug-report form. Toggled with F12; exists only
// in a run with the developer tools on.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "devtools/BugReport.h"
#include "devtools/DevWidgets.h"
#include "devtools/PostBugManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/LocalTimeZone.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Brackle::Quillory::Main {

class AdminTool : public Brackle::Engine::Component {
public:
    static constexpr std::size_t LOG_LIMIT = 1 << 20;
    // The panel draws above every canvas of the game; a popup opened while it is up, above it.
    static constexpr int SORTING_ORDER = 1000;
    static constexpr int RAISED_POPUP_ORDER = SORTING_ORDER + 1;

    // Handed in by the composition root; nullptr clock or zone: the process-wide ones.
    struct Services {
        std::string dataDir;
        std::function<bool(const std::string&)> saveScreenshot;
        const Brackle::Engine::IWallClock* clock = nullptr;
        const Brackle::Engine::ILocalTimeZone* zone = nullptr;
    };

    AdminTool() = default;
    explicit AdminTool(Services services) : services(std::move(services)) {}
    AdminTool(const AdminTool&) = delete;
    AdminTool& operator=(const AdminTool&) = delete;
    ~AdminTool() override;

    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> adminPanel;
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> contentPanel;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtRemoteData;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtDiffControl;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtDiffInfo;
    Brackle::Engine::ObjectRef<TextField> inputAppVersion;
    // Where the panel says what it did (the report's folder).
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtStatus;
    // The log tab: the end of the recorded log.
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> txtLog;
    std::size_t logViewBytes = 4000;
    Brackle::Engine::ObjectRef<Varnholt::PostBugManager> bugForm;
    int curOpenContent = 0;
    bool isAdminOpening = false;
    float lastTimeUpdateUI = 0;

    std::string strRemoteConfigData = "Remote config data:\n\tFiveMatch: {0}\n\tAutoLvl: {1}";
    std::string strDiffControl = "Diff control:\n\tFiveMatch: {0}\n\tAutoLvl: {1}";
    std::string strDiffInfo =
        "Diff Info:\n\tCur match: {0}\n\tRemote Diff: {1}\n\tDiff type: {2}\n\n\tCur stage: {3}\n\tItem type: "
        "{4}\n\tDuplicate item: {5}\n\tObstacle max health: {6}";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnClickOpen();
    void OpenTab(int indexToOpen);
    void CheckUpdateVersion();
    void HandleLog(const std::string& logString, const std::string& stackTrace, Brackle::Engine::LogType logType);
    // For buttons; they do nothing.
    void OpenPanel() {}
    void ClosePanel() {}
    void ApplyRemoteConfig() {}
    void CaptureScreenAndShareLog() {}

    // F12: shows the panel with fresh texts, or hides it.
    void TogglePanel();
    // The bug form's share: the report folder with what the form holds now, written once the
    // panel is off the screen; the folder is told in a toast and the panel's status text.
    void ShareBugReport();
    // The report as it would be written now.
    BugReport MakeBugReport() const;

    void RefreshLogView();

    std::string LogEntry() const;
    // The folder of the last report written; empty before.
    const std::string& LastReportFolder() const { return lastReportFolder; }

private:
    DateTime LocalNow() const;
    std::string LocalTimeText() const { return LocalNow().ToGeneralString(); }
    void WriteReport(BugReport report);
    void HidePanel();
    // Popups that open while the panel is up are raised above it until the panel goes.
    void RaiseNewPopups();
    void LowerRaisedPopups();

    Services services;
    mutable std::mutex logMutex;  // lines arrive from any thread
    std::string logEntry;
    int logListener = 0;
    std::string lastReportFolder;
    Brackle::Engine::ScopedConnection keyConnection;
    // The popups open when the panel came up (they stay under it) and the canvases added to
    // the ones that opened since.
    std::vector<const Brackle::Engine::GameObject*> popupsUnderPanel;
    std::vector<Brackle::Engine::ObjectRef<Brackle::Engine::Canvas>> raisedPopups;
};

}  // namespace Brackle::Quillory::Main
