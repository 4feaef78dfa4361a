/*
 * Plays a decoded replay on the live game screen by queuing pointer events, so each drop and turn
 * goes through the same input path as a player's finger. Play has MatchModes switch the screen,
 * then Update runs a state machine: a drop passes WaitPiece, CheckPress, Settle, Aim and WaitEnd,
 * a turn RotatePress, RotateRelease and RotateCheck, and both come back to Between. Queued input
 * is handled in a later frame, so phases set `frames` to 0 and wait before reading its effect.
 * Pause and step act only in Between, so an action once begun runs on. The playback ends in Done,
 * or at the first mismatch in Fail.
 */
#include "game/ReplayPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/policy/AdManager.h"
#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "data/MatchRecorder.h"
#include "game/AdOverlayPresenter.h"
#include "game/DriverReadings.h"
#include "game/MatchModes.h"
#include "game/ObjectPaths.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "session/InGameState.h"
#include "session/RotateBtn.h"
#include "ui/popups/NotiToast.h"
#include "ui/splash/ShowSplash.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using namespace Brackle::Engine;

namespace {

constexpr int WAIT_FRAMES = 180;      // what a player waits for a piece to take a press
constexpr int END_WAIT_FRAMES = 600;  // for a move to be carried out

// Null when the tray is gone or has no such slot. Update looks the piece up again each frame, so
// no pointer to a piece is kept from one frame to the next.
GroupTiles* SlotPiece(int slot) {
    CreateGroupZone* zone = Alive<CreateGroupZone>();
    if (!zone || slot < 0 || slot >= static_cast<int>(zone->GroupTilesInfo().size())) return nullptr;
    return zone->GroupTilesInfo()[static_cast<std::size_t>(slot)];
}

// A tile of the piece to press on (the frame around it may not take hits).
const SingleTile* Grip(const GroupTiles& piece) {
    // Takes the first tile, row by row, whose cell is not 0 and whose object exists. If the top
    // row reads 0, 1, the tile at column 1 is pressed, since the corner is a hole.
    const auto& tiles = piece.TileArrDataCom();
    for (int r = 0; r < tiles.Rows(); ++r)
        for (int k = 0; k < tiles.Cols(); ++k)
            if (piece.TileArrDataInt().Get(r, k) != 0 && tiles.Get(r, k)) return tiles.Get(r, k);
    return nullptr;
}

}  // namespace

// Returns an empty string when the playback is on its way, else the reason. No field changes until
// StartPlayback has agreed, so a refused code leaves a playback already running as it is.
std::string ReplayPlayer::Play(std::string_view code) {
    if (!MatchRecorder::IsAlive()) return "the game is not running";
    ReplayDecoded decoded = MatchRecorder::Instance().Decode(code);
    if (!decoded.record) return decoded.error;
    if (std::string why = MatchModes::StartPlayback(*decoded.record); !why.empty()) return why;
    record = std::move(decoded.record);
    // Kept apart from the record, which Done and Fail drop.
    count = record->actions.size();
    next = 0;
    phase = Phase::Between;
    waited = 0;
    finished = false;
    started = false;
    stepping = false;
    error.clear();
    Debug::Log("Replay: playing " + std::to_string(record->actions.size()) + " actions");
    return {};
}

// Also takes back a step that has not been used yet, so it cannot let one more action through
// later.
void ReplayPlayer::SetPaused(bool on) {
    paused = on;
    stepping = false;
    RefreshBar();
}

// Lets one action through: Between skips its wait and clears `stepping` as that action starts.
// Pressed during an action, it holds for the next one, and pressing twice still grants only one.
void ReplayPlayer::StepOnce() {
    if (!Active()) return;
    paused = true;
    stepping = true;
    RefreshBar();
}

// Rounds down to 1, 2 or 4: 3 gives 2, 9 gives 4, and 0 gives 1. Time itself is touched only
// during a playback, so the ordinary game keeps its pace; Update applies the speed when the screen
// comes up.
void ReplayPlayer::SetSpeed(int factor) {
    speed = factor >= 4 ? 4 : factor >= 2 ? 2 : 1;
    if (Active()) Time::timeScale = static_cast<float>(speed);
    RefreshBar();
}

// `at` is in backend screen pixels with y down, as ScreenCentre returns them. Without a runtime
// the event is dropped.
void ReplayPlayer::Queue(int type, Vector2 at) {
    if (Runtime* rt = Runtime::Current()) {
        InputEvent e;
        e.type = static_cast<InputEventType>(type);
        e.x = at.x;
        e.y = at.y;
        rt->QueueInput(std::move(e));
    }
}

// The text is built first, while `next` still names the action that failed. The time scale is
// global and would outlast the screen, so it is put back before the player's own game returns.
// `notice` waits for that screen, where Update shows it as a toast.
void ReplayPlayer::Fail(const std::string& why) {
    error = MatchModes::ActionRefusedText(next, why);
    Debug::LogWarning("Replay: " + error);
    record.reset();
    Time::timeScale = 1;
    finished = true;
    MatchModes::BackToOrdinary();
    notice = error;
    onDone.Invoke(error);
}

// Unlike Fail, this does not go back to the ordinary game: the recorder and the store stay as the
// playback set them until BackToOrdinary is called. Listeners get an empty text, which stands for
// success.
void ReplayPlayer::Done() {
    record.reset();
    Time::timeScale = 1;
    finished = true;
    if (GameObject* b = bar.Get()) b->SetActive(false);
    const std::string none;
    onDone.Invoke(none);
}

void ReplayPlayer::StartAction() {
    const ReplayAction& a = record->actions[next];
    frames = 0;
    attempts = 0;
    switch (a.kind) {
        // Needs no pointer input, so it is carried out at once and only the pause before the next
        // action follows.
        case ReplayActionKind::Resume:
            if (CreateGroupZone* zone = Alive<CreateGroupZone>()) zone->PlayResumeMark();
            if (InGameState* game = Alive<InGameState>()) game->FollowLaidOutScene();
            ++next;
            phase = Phase::Between;
            waited = 0;
            return;
        case ReplayActionKind::Drop:
            phase = Phase::WaitPiece;
            return;
        case ReplayActionKind::Rotate:
            phase = Phase::RotatePress;
            return;
    }
}

void ReplayPlayer::Update() {
    if (!pending.empty() && GameScreenUp()) {
        // Emptied before Play runs, so a refused code is not tried again on the next frame.
        const std::string code = std::exchange(pending, {});
        if (std::string why = Play(code); !why.empty()) {
            error = why;
            Debug::LogWarning("Replay: " + why);
            notice = why;
            const std::string told = why;
            onDone.Invoke(told);
        }
    }
    // Why a playback did not run or stopped, told to the player on their own game's screen
    // (the one it left is gone).
    if (!record && !notice.empty() && GameScreenUp()) ShowNotiToast(std::exchange(notice, {}));
    if (!record) return;
    // Until the screen is up nothing counts as a failure; after that, a missing game or board ends
    // the playback.
    if (!started) {
        if (!GameScreenUp()) return;
        started = true;
        Time::timeScale = static_cast<float>(speed);
    }
    // The bar is on the game screen, which a start from inside a frame reloads only after it:
    // built again on the screen that is up whenever the one it was on has gone.
    if (!bar && GameScreenUp()) BuildBar();
    PlaceBar();
    InGameState* game = Alive<InGameState>();
    HolderBar* board = Alive<HolderBar>();
    if (!game || !board) return Fail("the game screen is gone");
    ++frames;
    // Null only in Between, after the last action: `next` moves on only together with a return to
    // that phase. The other phases may therefore use `a` without a test.
    const ReplayAction* a = next < record->actions.size() ? &record->actions[next] : nullptr;
    GroupTiles* piece = a ? SlotPiece(a->slot) : nullptr;
    switch (phase) {
        case Phase::Between: {
            if (!a) return Done();
            if (paused && !stepping) return;
            waited += Time::unscaledDeltaTime;
            // The wait is counted in unscaled time and divided by the speed here, so the speed is
            // not applied twice. At 4x it lasts a quarter of ACTION_PAUSE.
            if (!stepping && waited < ACTION_PAUSE / static_cast<float>(speed)) return;
            stepping = false;
            if (game->IsGameOver()) return Fail("the game is already over");
            StartAction();
            RefreshBar();
            return;
        }
        case Phase::WaitPiece: {
            if (!piece || !piece->IsActive()) return Fail("slot " + std::to_string(a->slot) + " is empty");
            const SingleTile* grip = Grip(*piece);
            if (!grip) return Fail("slot " + std::to_string(a->slot) + " has no tiles");
            finger = ScreenCentre(*grip->gameObject());
            // The tile's place is read anew each frame, as the piece may still be moving. After
            // WAIT_FRAMES the press is sent anyway, and CheckPress tells whether it was taken.
            if (frames < WAIT_FRAMES && !PressReaches<IPointerDownHandler>(finger, *piece->gameObject())) return;
            // Read before the press; WaitEnd needs a higher count, so from 7 it must reach 8.
            movesBefore = game->moveCount;
            Queue(static_cast<int>(InputEventType::PointerDown), finger);
            phase = Phase::CheckPress;
            frames = 0;
            return;
        }
        case Phase::CheckPress:
            if (frames < 2) return;  // the press is handled at the start of this frame
            if (!game->IsDrag()) {
                // Lifts the finger again, so that no press is left open when the playback stops.
                Queue(static_cast<int>(InputEventType::PointerUp), finger);
                return Fail("the piece did not take the press");
            }
            // Past the drag threshold first.
            finger = {finger.x, finger.y - 80.0f};
            Queue(static_cast<int>(InputEventType::PointerMove), finger);
            phase = Phase::Settle;
            frames = 0;
            return;
        case Phase::Settle:
            // Aim measures where the piece really is, so its animation is given until frame 32 to
            // end. With the piece gone this moves on, and Aim reports it.
            if (frames < 2 || (frames < 32 && piece && PieceAnimating(*piece))) return;
            phase = Phase::Aim;
            frames = 0;
            return;
        case Phase::Aim: {
            if (frames < 2) return;  // the last move has been handled
            if (!piece) return Fail("the piece is gone");
            const Vector3 goal = board->CellTopLeftWorld(a->row, a->col);
            const Vector3 now = PieceTopLeftWorld(*piece);
            const float dx = goal.x - now.x, dy = goal.y - now.y;  // world pixels, y up
            // Each round moves the finger by the gap still left and measures again two frames
            // later. The piece is released once both gaps are under half a pixel, or after four
            // corrections wherever it then is.
            if (attempts >= 4 || (std::fabs(dx) < 0.5f && std::fabs(dy) < 0.5f)) {
                // Read while the piece is still held. The move count alone would not show that it
                // landed on another cell than the recorded one.
                accepted = piece->DropTarget() == Cell{a->row, a->col};
                Queue(static_cast<int>(InputEventType::PointerUp), finger);
                phase = Phase::WaitEnd;
                frames = 0;
                return;
            }
            ++attempts;
            // World y runs up and screen y down, hence the minus. With the goal at (300, 500) and
            // the piece at (280, 540), dx is 20 and dy is -40, so a finger at (100, 900) goes to
            // (120, 940).
            finger = {finger.x + dx, finger.y - dy};
            Queue(static_cast<int>(InputEventType::PointerMove), finger);
            frames = 0;
            return;
        }
        case Phase::WaitEnd:
            // Both drag states must clear before the result is read. At END_WAIT_FRAMES the wait
            // ends regardless, and the move count decides.
            if (frames < 2 || ((game->IsEndDrag() || game->IsDrag()) && frames < END_WAIT_FRAMES)) return;
            if (!accepted || game->moveCount <= movesBefore) return Fail("the piece does not fit there");
            ++next;
            phase = Phase::Between;
            waited = 0;
            RefreshBar();
            return;
        case Phase::RotatePress: {
            if (!piece) return Fail("no such slot");
            auto* button = dynamic_cast<RotateBtn*>(piece->BtnRotate());
            if (!button || !button->gameObject()->activeInHierarchy()) return Fail("slot " + std::to_string(a->slot) + " has no rotate button");
            if (frames < WAIT_FRAMES && !piece->isAnimationEnd) return;
            finger = ScreenCentre(*button->gameObject());
            // `frames` is not reset between the two waits: the animation may use the first 180,
            // and the button must be reachable by 360 in all. After that the tap is sent anyway
            // and RotateCheck judges it.
            if (frames < 2 * WAIT_FRAMES && !PressReaches<IPointerClickHandler>(finger, *button->gameObject())) return;
            rotationBefore = piece->CountRotate();
            Queue(static_cast<int>(InputEventType::PointerDown), finger);
            phase = Phase::RotateRelease;
            frames = 0;
            return;
        }
        case Phase::RotateRelease:
            // A tap: up in the frame after the press, on the same spot.
            Queue(static_cast<int>(InputEventType::PointerUp), finger);
            phase = Phase::RotateCheck;
            frames = 0;
            return;
        case Phase::RotateCheck:
            if (frames < 2) return;
            // The tap returns nothing to read, so any change in the count is taken as the turn.
            if (!piece || piece->CountRotate() == rotationBefore) return Fail("the piece did not turn");
            ++next;
            phase = Phase::Between;
            waited = 0;
            RefreshBar();
            return;
    }
}

void ReplayPlayer::BuildBar() {
    GameObject* canvas = FindObjectByPath("Canvas");
    // `bar` stays empty here, so Update tries again on the next frame.
    if (!canvas) return;
    using namespace ViewKit;
    // One row along the bottom edge, in the room the screen keeps free for it (see PlaceBar).
    GameObject* root = Node(canvas, "ReplayBar", {900, BAR_HEIGHT}, {0, 0});
    RectTransform* place = root->transform();
    place->anchorMin = place->anchorMax = {0.5f, 0.0f};
    place->pivot = {0.5f, 0.0f};
    root->SetAsLastSibling();
    bar = root;
    const Color white{1, 1, 1, 1};
    auto button = [&](const char* name, Vector2 pos, const std::string& text, auto onClick, ObjectRef<Text>* label) {
        const ButtonParts b = PressButton(root, name, "", {200, 90}, pos);
        b.image->color = Color{0.1f, 0.1f, 0.2f, 0.75f};
        Text* t = Label(b.object, "Label", text, 40, white, {200, 90}, {0, 0}, true);
        if (label) *label = t;
        b.button->onClick.Subscribe(onClick);
    };
    // The buttons belong to the screen, not to this player, so they hold a reference they can test
    // instead of a bare `this`.
    ObjectRef<ReplayPlayer> self = this;
    button("BtnPause", {-330, 0}, "Pause", [self] { if (ReplayPlayer* p = self.Get()) p->SetPaused(!p->Paused()); }, &pauseLabel);
    button("BtnStep", {-110, 0}, "Step", [self] { if (ReplayPlayer* p = self.Get()) p->StepOnce(); }, nullptr);
    // Goes 1, 2, 4 and back to 1.
    button("BtnSpeed", {110, 0}, "1x", [self] { if (ReplayPlayer* p = self.Get()) p->SetSpeed(p->Speed() == 4 ? 1 : p->Speed() * 2); },
           &speedLabel);
    progressLabel = Label(root, "Progress", "", 40, white, {200, 90}, {340, 0});
    PlaceBar();
    RefreshBar();
}

// Update calls this each frame of a playback, as a banner can come or go meanwhile.
void ReplayPlayer::PlaceBar() {
    GameObject* b = bar.Get();
    const RectTransform* holder = b ? b->transform()->parent() : nullptr;
    const Canvas* canvas = holder ? holder->gameObject()->GetComponent<Canvas>() : nullptr;
    if (!canvas || Screen::height <= 0) return;
    const float scale = canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    // Above the bottom inset and the banner along the bottom edge, which sits on that inset.
    constexpr float GAP = 4;
    const bool banner = AdManager::IsAlive() && AdManager::Instance().IsBannerShown();
    const float below = std::max(0.0f, Screen::SafeArea().y) +
                        (banner ? AdOverlayPresenter::BannerScreenHeight(Screen::width, Screen::height) : 0);
    // The inset and the banner are in screen pixels, the bar's position in canvas units. An inset
    // of 60, a banner of 120 and a scale of 1.5 give 180 / 1.5 + 4 = 124.
    const float y = below / scale + GAP;
    RectTransform* t = b->transform();
    if (t->anchoredPosition.y != y) t->anchoredPosition = {0, y};
}

// The first label names what a press will do, so it reads "Play" while paused. `next` counts the
// actions finished: "3/10" means three are done. Labels not built yet, or gone with their screen,
// are skipped.
void ReplayPlayer::RefreshBar() {
    if (Text* t = pauseLabel.Get()) t->SetText(paused ? "Play" : "Pause");
    if (Text* t = speedLabel.Get()) t->SetText(std::to_string(speed) + "x");
    if (Text* t = progressLabel.Get()) t->SetText(std::to_string(next) + "/" + std::to_string(ActionCount()));
}

}  // namespace Brackle::Quillory::Main
