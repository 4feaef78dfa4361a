/*
 * Collects log lines into a bounded buffer, drives a panel that shows them beside the game's
 * state, and turns both into a bug report on disk. Lines enter through a logger listener, are
 * appended and trimmed under a mutex, and are read back as copies for the log view and for
 * reports. Opening the panel snapshots the popups already up; while it stays open, Update lifts
 * newer ones above it. Sharing refreshes the texts, gathers the report, hides the panel and writes
 * two frames later.
 */
#include "devtools/AdminTool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/DateTime.h"
#include "common/StringUtils.h"
#include "data/UserDataManager.h"
#include "data/remote/RemoteValues.h"
#include "platform/engine/Device.h"
#include "platform/engine/Task.h"
#include "platform/engine/Time.h"
#include "session/ScoreManager.h"
#include "ui/popups/NewVersionPU.h"
#include "ui/popups/NotiToast.h"
#include "ui/popups/PopupManager.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

// The last `limit` bytes of `text`, cut at the start of a character.
void KeepTail(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    // UTF-8 continuation bytes look like 10xxxxxx, so the loop moves the cut forward past them and
    // the result can be shorter than the limit. With 10 bytes and a limit of 4 the cut starts at
    // 6; if bytes 6 and 7 continue a character, it ends at 8 and 2 bytes remain.
    std::size_t cut = text.size() - limit;
    while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
    text.erase(0, cut);
}

// Both parameters are taken by value because the coroutine outlives the call that starts it;
// references would dangle after the first suspension.
Task WriteAfterFrames(BugReport report, std::function<void(BugReport)> write) {
    // The frame after the panel went away is the one the screenshot shows.
    co_await NextFrame{};
    co_await NextFrame{};
    write(std::move(report));
}

}  // namespace

AdminTool::~AdminTool() {
    // OnDestroy zeroes the id, so this acts only when that has not run. The listener captures this
    // and must not outlive the object.
    if (logListener) Logger::Get().RemoveListener(logListener);
}

void AdminTool::Awake() {
    if (auto* p = adminPanel.Get()) p->SetActive(false);
    isAdminOpening = false;
    lastTimeUpdateUI = Time::unscaledTime;
    // Subscribed once, whatever ran before.
    if (logListener) Logger::Get().RemoveListener(logListener);
    // The listener receives no stack trace, so an exception recorded this way has an empty trace
    // section.
    logListener = Logger::Get().AddListener(
        [this](LogType type, const std::string& line) { HandleLog(line, "", type); });
    keyConnection = Input::onKeyPressed().Connect([this](KeyCode key) {
        if (key == KeyCode::F12) TogglePanel();
    });
    if (auto* form = bugForm.Get()) form->onBeforeShare = [this] { ShareBugReport(); };
}

void AdminTool::OnDestroy() {
    if (logListener) Logger::Get().RemoveListener(logListener);
    logListener = 0;
    keyConnection = {};
}

void AdminTool::Update() {
    if (isAdminOpening) RaiseNewPopups();
}

void AdminTool::RaiseNewPopups() {
    if (!PopupManager::IsAlive()) return;
    for (const auto& ref : PopupManager::Instance().activePUs) {
        const PopupBase* popup = ref.Get();
        if (!popup || !popup->gameObject()) continue;
        GameObject* g = popup->gameObject();
        // This test and the next make the pass repeatable every frame: popups from before the
        // opening stay below the panel, and one that already got a canvas here does not get a
        // second.
        if (std::find(popupsUnderPanel.begin(), popupsUnderPanel.end(), g) != popupsUnderPanel.end()) continue;
        const bool raised = std::any_of(raisedPopups.begin(), raisedPopups.end(), [g](const ObjectRef<Canvas>& c) {
            return c.Get() && c->gameObject() == g;
        });
        if (raised) continue;
        // Added last, so it wins over a canvas the popup already had; removed, that one counts again.
        auto* canvas = g->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingOrder = RAISED_POPUP_ORDER;
        raisedPopups.emplace_back(canvas);
    }
}

void AdminTool::LowerRaisedPopups() {
    for (auto& ref : raisedPopups)
        if (Canvas* canvas = ref.Get()) {
            // Off at once; the component itself goes at the end of the frame.
            canvas->SetEnabled(false);
            Destroy(canvas);
        }
    raisedPopups.clear();
    // These raw pointers are only compared, never dereferenced, and none is kept once the panel is
    // hidden.
    popupsUnderPanel.clear();
}

DateTime AdminTool::LocalNow() const {
    const IWallClock& clock = services.clock ? *services.clock : WallClock::Get();
    const ILocalTimeZone& zone = services.zone ? *services.zone : LocalTimeZone::Get();
    // The zone has already shifted the seconds, so the conversion only splits them into calendar
    // fields; the kind is then set to Local by hand.
    DateTime local = DateTime::FromUnixUtc(zone.ToLocal(clock.NowUnixSeconds()));
    local.kind = DateTimeKind::Local;
    return local;
}

// The line is formatted before the lock is taken, so other threads wait only for the append and
// the trim. Warnings return early and are not recorded.
void AdminTool::HandleLog(const std::string& logString, const std::string& stackTrace, LogType logType) {
    std::string line;
    switch (logType) {
        case LogType::Error:
        case LogType::Log:
            line = StringUtils::Format("{0} {1} \n{2} \n {3} ", LocalTimeText(), LogTypeName(logType), logString, "\n");
            break;
        case LogType::Exception:
            line = StringUtils::Format("{0} {1} \n {2} \n {3} \n {4}", LocalTimeText(), LogTypeName(logType), logString,
                                       stackTrace, "\n");
            break;
        case LogType::Warning: return;
    }
    std::lock_guard lock(logMutex);
    logEntry += line;
    // Trimming after each append holds the buffer to 1 << 20 = 1048576 bytes. The oldest text goes
    // first, so the buffer may begin in the middle of a line.
    KeepTail(logEntry, LOG_LIMIT);
}

// Returns a copy, because a reference would be read after the lock is released, while another
// thread may be appending.
std::string AdminTool::LogEntry() const {
    std::lock_guard lock(logMutex);
    return logEntry;
}

// Rebuilds the three state texts, falling back to false, 0 and Normal where a manager is not
// alive. MakeBugReport reads these same texts, so this has to run first for a report to be
// current.
void AdminTool::OnClickOpen() {
    const RemoteValues& remote = RemoteValues::Current();
    if (auto* t = txtRemoteData.Get()) t->SetText(StringUtils::Format(strRemoteConfigData, remote.FirstFiveMatchEasy(), remote.AutoLevel()));
    const ScoreManager* score = ScoreManager::IsAlive() ? &ScoreManager::Instance() : nullptr;
    const bool five = score && score->FiveMatchActivate();
    const bool autoDiff = score && score->AutoDiffActivate();
    if (auto* t = txtDiffControl.Get()) t->SetText(StringUtils::Format(strDiffControl, five, autoDiff));

    const UserDataManager* user = UserDataManager::IsAlive() ? &UserDataManager::Instance() : nullptr;
    const int matchCount = user && user->HasDataModel() ? user->DataModel().matchCount : 0;
    // The band the tray builds from now, read without choosing it again.
    Difficulty band;
    // An index outside the list, negative ones included, leaves the band default-constructed, so
    // the text is still filled.
    if (score && score->curDifficultyIndex >= 0 &&
        static_cast<std::size_t>(score->curDifficultyIndex) < score->difficulties.size())
        band = score->difficulties[static_cast<std::size_t>(score->curDifficultyIndex)];
    if (auto* t = txtDiffInfo.Get())
        t->SetText(StringUtils::Format(strDiffInfo, matchCount, score && score->RemoteDiff(),
                                       DifficultyTypeName(score ? score->DiffType() : DifficultyType::Normal),
                                       score ? score->CurDifficultyIndex() : 0, band.types, band.duplicateItem,
                                       band.obstacleHealth));
}

void AdminTool::OpenTab(int indexToOpen) {
    GameObject* content = contentPanel.Get();
    if (!content || indexToOpen < 0 || indexToOpen >= content->childCount()) return;
    // The visible tab again: shown again if its form hid itself (Cancel, Close).
    if (indexToOpen == curOpenContent) {
        content->GetChild(indexToOpen)->SetActive(true);
        return;
    }
    // The old index is checked too, since curOpenContent is a public field that may not match the
    // children.
    if (curOpenContent >= 0 && curOpenContent < content->childCount()) content->GetChild(curOpenContent)->SetActive(false);
    content->GetChild(indexToOpen)->SetActive(true);
    curOpenContent = indexToOpen;
}

void AdminTool::CheckUpdateVersion() {
    const TextField* input = inputAppVersion.Get();
    if (!input || input->text().empty()) return;
    if (!RemoteValues::Current().ListVersion().CheckForceUpdate(Application::version)) return;
    if (!PopupManager::IsAlive()) return;
    if (auto* notice = dynamic_cast<NewVersionPU*>(PopupManager::Instance().ShowPopup(PUType::NEW_VERSION)))
        notice->ShowContentDownload(true);
}

void AdminTool::TogglePanel() {
    GameObject* panel = adminPanel.Get();
    if (!panel) return;
    if (isAdminOpening) {
        HidePanel();
        return;
    }
    isAdminOpening = true;
    panel->SetActive(true);
    // Whatever turns up in activePUs later and is missing from this snapshot counts as new and is
    // raised.
    popupsUnderPanel.clear();
    if (PopupManager::IsAlive())
        for (const auto& ref : PopupManager::Instance().activePUs)
            if (const PopupBase* popup = ref.Get()) popupsUnderPanel.push_back(popup->gameObject());
    // A form that hid itself comes back with the panel.
    if (GameObject* content = contentPanel.Get(); content && curOpenContent >= 0 && curOpenContent < content->childCount())
        content->GetChild(curOpenContent)->SetActive(true);
    OnClickOpen();
    RefreshLogView();
    lastTimeUpdateUI = Time::unscaledTime;
}

// Shared by the toggle and the bug report, so that raised popups lose their extra canvas whichever
// way the panel goes.
void AdminTool::HidePanel() {
    if (auto* panel = adminPanel.Get()) panel->SetActive(false);
    isAdminOpening = false;
    LowerRaisedPopups();
}

void AdminTool::RefreshLogView() {
    Text* view = txtLog.Get();
    if (!view) return;
    std::string tail = LogEntry();
    // Only the copy is shortened to logViewBytes; logEntry keeps its full length for reports.
    KeepTail(tail, logViewBytes);
    view->SetText(std::move(tail));
}

// Takes the state from the panel's text widgets, not from the managers, so it holds what
// OnClickOpen last printed. A missing widget gives an empty string.
BugReport AdminTool::MakeBugReport() const {
    BugReport r;
    r.log = LogEntry();
    auto text = [](const ObjectRef<Text>& t) { return t ? t->text : std::string(); };
    r.state = text(txtRemoteData) + "\n\n" + text(txtDiffControl) + "\n\n" + text(txtDiffInfo) + "\n";
    if (const auto* form = bugForm.Get()) {
        r.title = form->Title();
        r.description = form->Description();
        r.categories = form->CheckedLabels();
    }
    r.appVersion = Application::version;
    r.localTime = LocalTimeText();
    return r;
}

void AdminTool::ShareBugReport() {
    OnClickOpen();  // the state as it is now
    // Gathered before the panel hides and before the two-frame wait, so later typing or log lines
    // do not change it.
    BugReport report = MakeBugReport();
    HidePanel();
    StartCoroutine(WriteAfterFrames(std::move(report), [this](BugReport r) { WriteReport(std::move(r)); }));
}

void AdminTool::WriteReport(BugReport report) {
    // Named by the local time alone, so no typed text reaches the path.
    const DateTime now = LocalNow();
    char stamp[32];
    // Zero padding makes the names sort by time: 03:04:05 becomes 030405. With a four-digit year
    // the name has 22 characters and fits the buffer; snprintf would cut a longer one.
    std::snprintf(stamp, sizeof(stamp), "report-%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const auto folder = WriteBugReport(services.dataDir, stamp, report, services.saveScreenshot);
    const std::string message = folder ? "Bug report saved in " + *folder : "The bug report could not be saved";
    // After a failed write the folder of the last successful report stays.
    if (folder) lastReportFolder = *folder;
    Debug::Log(message);
    if (auto* t = txtStatus.Get()) t->SetText(message);
    // The toast is one short line: the folder's name; the status text and the log say where.
    if (PopupManager::IsAlive())
        ShowNotiToast(folder ? "Saved " + std::filesystem::path(*folder).filename().string() : message);
}

}  // namespace Brackle::Quillory::Main
