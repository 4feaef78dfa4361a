#pragma once
// The controller of the running game: a piece's drag, reported by the piece (lifted, let go
// over a cell or not), becomes a move here; the move's consequences in their fixed order (score, board, tray refill, game-over
// test, save), the per-game counters, the free-rotation balance, ending a game in the profile,
// starting the next one, and what happens when the app is paused and resumed.
#include "common/MonoSingleton.h"
#include "data/remote/RemoteValues.h"
#include "session/SessionLinks.h"
#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Quillory::Main {

class GroupTiles;
class SaveGameModel;

class InGameState : public Brackle::Singleton::MonoSingleton<InGameState>, public IMatchFlow {
public:
    InGameState() = default;
    explicit InGameState(SessionLinksPtr links) : links(std::move(links)) {}

    // Free rotations granted per game: the remote freeRotatePerMatch as it stood when this
    // controller woke.
    int MaxRotatePerMatch() const { return maxRotatePerMatch; }
    // The ad-loading cover never stays longer than this.
    static constexpr float LOADING_AD_MAX_SECONDS = 4.0f;

    int rotateAmountFree = 0;  // may go below 0 while rotations are borrowed from the items
    int rotateUsed = 0;
    int moveCount = 0;
    // Unix seconds, in 64 bits: a device clock set past 2038 neither wraps nor overflows.
    std::int64_t startPlayTime = 0;
    std::int64_t startPauseTime = 0;
    bool isReset = false;
    bool isShowAdOnPause = true;
    Brackle::Engine::Vector2 factorScreenDif{1, 1};
    // New total when the free balance is set; only the controller fires it.
    Brackle::Engine::Signal<InGameState, int> onRotate;
    // Amount of a landed rotation-reward effect (see RotateEffectLanded).
    Brackle::Engine::Signal<InGameState, int> onRotateEffectAdd;
    // A match ended (its number), after its play time was added and before it was reset;
    // analytics and attribution, which stand above the session, connect to it.
    Brackle::Engine::Signal<InGameState, int> onMatchEnd;
    // The interface canvas whose size gives factorScreenDif.
    Brackle::Engine::RectTransform* canvasRect = nullptr;
    // The tutorial, screens, effects and ad policy, handed in by the composition root.
    SessionLinksPtr links;

    // ---- Rotations.
    int RotateAmountTotal() const override;
    int RotateAmountFree() const override { return rotateAmountFree; }
    void SetRotateAmountFree(int value);
    void IncreaseRotateOnRotate() override;
    void DecreaseRotateOnRotate() override;
    void PlayRotateEffect();
    // A flying rotation reward reached the counters: tells the listeners of onRotateEffectAdd.
    void RotateEffectLanded(int amount) { onRotateEffectAdd.Invoke(amount); }

    // ---- Drags.
    bool IsDrag() const override { return isDrag; }
    // A drag is ending now: its move and its end-of-drag work are being carried out.
    bool IsEndDrag() const { return isEndDrag; }
    void PickUp(int slot) override;
    void Release(int slot, std::optional<Cell> over) override;
    bool IsGameOver() const override { return isGameOver; }
    // Ends the game when `value` (no piece left fits): the out-of-space screen shows.
    void SetIsGameOver(bool value);
    Brackle::Engine::Vector2 FactorScreenDif() const { return factorScreenDif; }
    std::int64_t StartPauseTime() const { return startPauseTime; }
    Brackle::Engine::ActionSink OnEndDrag() override { return Brackle::Engine::ActionSink(onEndDrag); }
    Brackle::Engine::ActionSink OnApplicationPauseEvent() override {
        return Brackle::Engine::ActionSink(onApplicationPauseEvent);
    }
    // Runs the work queued for the end of a drag (what ending the drag does after the move).
    void RunEndDragWork() { onEndDrag.Run(); }

    // ---- Games.
    void SetupNewMatch(bool inIsReset);
    // The match ends now although its board stays up until the next restart (a lesson's new
    // best ends it): the saved game is cleared first, then the end is recorded, once; until the
    // restart no save brings the board back and no later match end counts it again.
    void EndMatchBeforeRestart(bool inIsReset);
    void WaitToRestartGame(bool isReset);
    void StopPlayGame(bool isStop);

    // Fills the saved-game record from the running game (the saved-game store's snapshot).
    // False when there is no controller, so nothing is written.
    static bool FillSaveGame(SaveGameModel& model);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void ResumeSavedGame(SaveGameModel& saved);
    void CarryOutMove(GroupTiles& piece, Cell at);
    void RecordDrop(int slot, Cell at) const;
    // The board, tray and score of this screen; fails when none were handed in.
    const SessionLinks& Links() const;
    bool IsScriptedMatch() const { return links && links->IsScriptedMatch(); }
    void CompleteIfWaiting(NextStepCondition c) const {
        if (links) links->CompleteIfWaiting(c);
    }
    // The drag's progress, the controller's own: the pieces report, they set nothing here.
    bool isDrag = false;
    bool isEndDrag = false;
    bool isGameOver = false;
    bool endedBeforeRestart = false;
    int maxRotatePerMatch = RemoteValues::BuiltIn().FreeRotatePerMatch();
    Brackle::Engine::ActionList onEndDrag;
    Brackle::Engine::ActionList onApplicationPauseEvent;
    Brackle::Engine::ScopedConnection closeAllConnection;
    Brackle::Engine::Tween loadingAdTimeout;
};

}  // namespace Brackle::Quillory::Main
