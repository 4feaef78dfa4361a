#pragma once
// Builders of the board, its cells, the tiles, the pieces and the tray, from the authored
// content, laid out on the 1080 x 1920 reference canvas. Objects are named after what they are
// ("HolderBar", "Grid", "Cell_r_c", "CreateGroupZone", "Slot0", "Group", "Content") so the
// simulator can address them by path.
#include <functional>
#include <memory>

#include "core/CoreContent.h"
#include "core/CoreLinks.h"
#include "platform/engine/GameObject.h"

namespace Brackle::Quillory::Main {

class CreateGroupZone;
class GroupTiles;
class HolderBar;
class HolderTile;
class IRotateButton;
class SingleTile;

// A tile: "Tile" with children "Icon", "Star" (badge), "Black" (dark overlay).
std::unique_ptr<Brackle::Engine::GameObject> MakeSingleTileTemplate(const BoardContent& content,
                                                                    const CoreLinksPtr& links = {});
// A cell: "Cell" with its background, a "Tile" child under an opacity group, and "Highlight".
std::unique_ptr<Brackle::Engine::GameObject> MakeHolderTileTemplate(const BoardContent& content,
                                                                    const CoreLinksPtr& links = {});

// The board under `parent` at local (x, y): frame "HolderBar" with the grid "Grid" and one
// "Cell_r_c" per cell. Awake (and so CreateBar and LoadSaveGame) runs when the scene wakes it.
// `links` reach the session above; the board, its cells and their tiles share them.
HolderBar* BuildHolderBar(Brackle::Engine::GameObject* parent, const BoardContent& content,
                          Brackle::Engine::Vector2 localPos, const CoreLinksPtr& links);

// Makes the rotate button of a slot under the slot object (the session's builder); may be empty.
using RotateBtnBuilder = std::function<IRotateButton*(Brackle::Engine::GameObject* slot, int slotIndex)>;

// The tray under `parent` at local (x, y): "CreateGroupZone" with slots "Slot0".. each holding a
// piece frame "Group" (its GroupTiles, tile container "Content", optional rotate button). The
// tray, its pieces and their tiles share `links`.
CreateGroupZone* BuildCreateGroupZone(Brackle::Engine::GameObject* parent, const BoardContent& board,
                                      const PiecesContent& pieces, Brackle::Engine::Vector2 localPos,
                                      const CoreLinksPtr& links, const RotateBtnBuilder& makeRotateBtn = {});

}  // namespace Brackle::Quillory::Main
