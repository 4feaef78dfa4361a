#pragma once
// How one game screen's parts are linked to one another: the links the board, the tray and the
// session components share (tutorial, controller, score, themes, effects, screens, ad policy),
// the effects' arrivals, the match start reported to analytics and the notice of failing saves. The game scene and the
// scene tests wire through these same functions.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "session/SessionLinks.h"

namespace Brackle::Quillory::Main {

class CreateGroupZone;
class EffectManager;
class InGameState;
class ScoreManager;
class StarBoxManager;
class SaveGameManager;

// The toast shown when the saved game stops being written.
inline constexpr const char* SAVE_FAILED_NOTICE = "Progress can't be saved right now";
// The toast shown once a run when a record or the settings could not be opened, and were left as
// they are.
inline constexpr const char* UNREADABLE_NOTICE = "Your progress can't be read right now; nothing was changed";

// Lives on the game screen's root and holds what its parts share: the links and the
// connections made between them, which end with the screen.
class GameWiring : public Brackle::Engine::Component {
public:
    GameWiring() : links(std::make_shared<SessionLinks>()) {}
    GameWiring(const GameWiring&) = delete;

    SessionLinksPtr links;
    std::vector<Brackle::Engine::ScopedConnection> connections;
};

// A new wiring on `root`, linked to the long-lived ad policy when it is loaded.
GameWiring& AddGameWiring(Brackle::Engine::GameObject* root);

// Glimmets that land raise the shown score, stars fill the star box, rotation rewards count up
// the rotate buttons and the counter. A part that is absent (null) or gone is skipped.
void ConnectArrivals(GameWiring& wiring, EffectManager& effects, ScoreManager* score, StarBoxManager* starBox,
                     InGameState* state);
// The effects layer as the board's and the session's effects.
void LinkEffects(GameWiring& wiring, EffectManager& effects);
// A new match is reported to analytics.
void ConnectMatchStart(GameWiring& wiring, CreateGroupZone& tray);
// An ended match is reported to analytics and attribution.
void ConnectMatchEnd(GameWiring& wiring, InGameState& state);
// What the match events report of the running game is read from this controller and score
// (a component that is absent or gone reads as 0).
void ConnectMatchFacts(InGameState& state, ScoreManager* score);
// The player is told, by a toast, when the saved game's writes begin to fail.
void ConnectSaveNotice(GameWiring& wiring, SaveGameManager& store);
// On the next frame, once the popups are there: tells the player, once a run, that a kept file
// could not be opened.
void ShowUnreadableNotice(GameWiring& wiring);

}  // namespace Brackle::Quillory::Main
