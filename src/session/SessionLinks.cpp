/*
 * Turns the controller and score manager links into references, giving Required the message for a
 * link left unset.
 */
#include "session/SessionLinks.h"

#include "session/InGameState.h"
#include "session/ScoreManager.h"

namespace Brackle::Quillory::Main {

InGameState& SessionLinks::Controller() const { return controller.Required("Session: no controller linked"); }

ScoreManager& SessionLinks::ScoreKeeper() const { return scoreKeeper.Required("Session: no score manager linked"); }

}  // namespace Brackle::Quillory::Main
