#pragma once
// Plays a replay code back on the real game screen, frame by frame, with the pointer input a
// player's finger would make (queued into the engine's input, handled as the backend's own):
// a drop presses a tile of the slot's piece, drags it onto the cell and lets go; a turn taps
// the piece's rotate button. Pause, one step at a time and 1x/2x/4x speed; a bar on the game
// screen offers them. The first action that cannot be played ends the playback with a reason,
// and the player's own game comes back with the reason on a notice (as it does for a code given
// at launch that is refused). Lives in the long-lived managers' scene.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/MonoSingleton.h"
#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"
#include "platform/engine/GameObject.h"
#include "session/rules/ReplayCode.h"

namespace Brackle::Quillory::Main {

class ReplayPlayer : public Brackle::Singleton::MonoSingleton<ReplayPlayer> {
public:
    // Pause between two actions at 1x, in unscaled seconds, so a watcher can follow.
    static constexpr float ACTION_PAUSE = 0.5f;
    // The bar's row and the gap above it, in the game canvas's reference units: the screen
    // keeps this much free along its bottom edge (above a banner) while the bar is up.
    static constexpr float BAR_HEIGHT = 96.0f;
    static constexpr float BAR_ROOM = BAR_HEIGHT + 8.0f;
    float BarRoom() const { return Active() && started ? BAR_ROOM : 0.0f; }

    // Decodes and starts; empty, or why the code is refused (and nothing changed).
    std::string Play(std::string_view code);
    // A code to play once the game screen is up (the launch's --replay and ?replay=).
    void PlayWhenReady(std::string code) { pending = std::move(code); }

    void SetPaused(bool on);
    bool Paused() const { return paused; }
    // While paused: the next action, then paused again.
    void StepOnce();
    void SetSpeed(int factor);  // 1, 2 or 4
    int Speed() const { return speed; }

    bool Active() const { return record.has_value(); }
    bool Finished() const { return finished; }
    // Why the last playback stopped early; empty when it ran to its end.
    const std::string& Error() const { return error; }
    std::size_t NextAction() const { return next; }
    // The current (or last) playback's number of actions.
    std::size_t ActionCount() const { return count; }

    // Fired once per playback: empty when all its actions were played, else the reason.
    Brackle::Engine::Event<const std::string&> onDone;

    void Update() override;

private:
    enum class Phase {
        Between,     // waiting before the next action
        WaitPiece,   // the slot's piece grows in / takes presses
        CheckPress,  // the press went down last frame
        Settle,      // lifted; the piece's own animation ends
        Aim,         // moving towards the cell
        WaitEnd,     // released; the move is carried out
        RotatePress,    // the rotate button is pressed
        RotateRelease,  // and let go
        RotateCheck,
    };
    void StartAction();
    void Fail(const std::string& why);
    void Done();
    void Queue(int type, Brackle::Engine::Vector2 at);
    void BuildBar();
    void PlaceBar();
    void RefreshBar();

    std::optional<ReplayRecord> record;
    std::string pending;
    std::size_t next = 0;
    std::size_t count = 0;
    Phase phase = Phase::Between;
    int frames = 0;
    float waited = 0;
    int attempts = 0;
    int movesBefore = 0;
    int rotationBefore = 0;
    bool accepted = false;
    bool paused = false;
    bool stepping = false;
    bool finished = false;
    bool started = false;  // the game screen of the playback is up
    int speed = 1;
    Brackle::Engine::Vector2 finger{};
    std::string error;
    std::string notice;  // the reason still to be shown to the player
    // On the game screen, which a switch of game reloads: held by handles that read null then.
    Brackle::Engine::ObjectRef<Brackle::Engine::GameObject> bar;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> pauseLabel;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> speedLabel;
    Brackle::Engine::ObjectRef<Brackle::Engine::Text> progressLabel;
};

}  // namespace Brackle::Quillory::Main
