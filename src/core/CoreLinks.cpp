/*
 * Turns four of the links into references through Link::Required, passing a message that names the
 * absent part; the lesson, looks and effects links have no such accessor here.
 */
#include "core/CoreLinks.h"

#include "core/CreateGroupZone.h"
#include "core/HolderBar.h"

#include <stdexcept>

namespace Brackle::Quillory::Main {

IMatchFlow& CoreLinks::Match() const { return match.Required("Board: no session controller linked"); }

HolderBar& CoreLinks::Board() const { return board.Required("Board: no board linked"); }

CreateGroupZone& CoreLinks::Tray() const { return tray.Required("Board: no tray linked"); }

IScoreFlow& CoreLinks::Score() const { return score.Required("Board: no score manager linked"); }

}  // namespace Brackle::Quillory::Main
