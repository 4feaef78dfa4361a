#pragma once
// What a driver that plays with pointer events (the simulator, the browser page's test hooks)
// reads from the running game: its singletons while they live, its state as JSON, and where a
// dragged piece is and where it must be to land on a board cell, in world space.
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "core/rules/Grid.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/MathTypes.h"
#include "ui/rules/PopupStack.h"

namespace Brackle::Quillory::Main {

// The scene's single instance of T, or nullptr when there is none.
template <class T>
T* Alive() {
    return T::IsAlive() ? &T::Instance() : nullptr;
}

// Rows of cell values.
nlohmann::json GridJson(const IntGrid& grid);

// The running game as the simulator's "state" answer shows it: the board, the tray, the score,
// the session, the popups open, the star box, the profile and the save.
nlohmann::json GameStateJson(int activeScene);
// The popups open now, bottom to top.
std::vector<PUType> OpenPopups();

// The piece or one of its tiles is still moving (grows in, turns, slides back): a driver
// aims once it stands still.
bool PieceAnimating(const GroupTiles& piece);

// Top-left corner of a piece's tile container (the drag's reference point). Where it must be for
// the piece's top-left cell to land on a board cell is `HolderBar::CellTopLeftWorld`.
Brackle::Engine::Vector3 PieceTopLeftWorld(const GroupTiles& piece);

// The game screen is up and one of its pieces has grown in: a driver may play.
bool GameScreenUp();

// A press at this screen point (y down) would reach `target`'s handler of this kind now (things
// that have just appeared take no input until their animation ends).
template <class Handler>
bool PressReaches(Brackle::Engine::Vector2 screen, const Brackle::Engine::GameObject& target) {
    Brackle::Engine::Runtime* rt = Brackle::Engine::Runtime::Current();
    if (!rt) return false;
    Brackle::Engine::GameObject* hit =
        rt->Events().RaycastTop({screen.x, static_cast<float>(Brackle::Engine::Screen::height) - screen.y});
    return hit && Brackle::Engine::EventSystem::GetEventHandler<Handler>(hit) == &target;
}

}  // namespace Brackle::Quillory::Main
