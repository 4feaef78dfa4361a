/*
 * Builds the object trees of tiles, cells, the board and the tray from the authored content.
 * BuildTileTree makes the one tile layout, used both by the stand-alone tile template and by the
 * tile inside a cell. The board and tray builders create their root inactive, wire the component's
 * fields, register it in the shared CoreLinks and switch the root on last. The prefab pointers
 * they hand out are raw, so the board and the tray keep the templates behind them alive through
 * ownedTemplates.
 */
#include "core/CoreViews.h"

#include <string>

#include "core/CreateGroupZone.h"
#include "core/GroupTiles.h"
#include "core/HolderBar.h"
#include "core/HolderTile.h"
#include "core/SingleTile.h"
#include "platform/engine/Animation.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "widgets/ViewKit.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::Animation;
using Brackle::Engine::CanvasGroup;
using Brackle::Engine::GameObject;
using Brackle::Engine::Image;
using Brackle::Engine::Vector2;
using namespace ViewKit;

namespace {

// The tile's pictures on `root`: icon, star badge, dark overlay.
SingleTile* BuildTileTree(GameObject* root, const BoardContent& content, const CoreLinksPtr& links) {
    const float s = content.tileSize;
    // The root spans the full cell pitch, while the icon and the overlay are drawn at tileSize
    // inside it.
    root->transform()->SetSize({content.settings.tileXSize, content.settings.tileYSize});
    auto* tile = root->AddComponent<SingleTile>();
    tile->links = links;

    // Icon and star start without a picture: BoardContent names none for them, and tile looks and
    // star badges are handed out by ITileLooks.
    tile->imgIcon = Picture(root, "Icon", "", {s, s});
    // The icon is what the finger hits on a piece.
    tile->imgIcon->raycastTarget = true;
    tile->imgIcon->preserveAspect = true;

    tile->imgStar = Picture(root, "Star", "", {content.starBadgeSize.x, content.starBadgeSize.y},
                            {content.starBadgeOffset.x, content.starBadgeOffset.y});
    tile->imgStar->preserveAspect = true;
    tile->imgStar->gameObject()->SetActive(false);

    tile->imgBlack = Picture(root, "Black", Art(content.darkOverlay), {s, s});
    tile->imgBlack->gameObject()->SetActive(false);
    return tile;
}

// The badge a turned piece wears in the top-right corner of its frame (`frameSize`), hidden
// until the piece is turned; drawn above the tiles.
Animation* BuildRotatedBadge(GameObject* frame, Vector2 frameSize, const PiecesContent& pieces,
                             const std::string& clipName) {
    constexpr float INSET = 12.0f;  // from the frame's edges
    const float size = pieces.rotatedBadgeSize;
    // Offset of the badge's centre from the frame's centre. With a frame 344 wide and a badge of
    // 64, x is 0.5 * (344 - 64) - 12 = 128, so the badge's right edge lies at 160, 12 short of the
    // frame's edge at 172.
    const Vector2 corner{0.5f * (frameSize.x - size) - INSET, 0.5f * (frameSize.y - size) - INSET};
    GameObject* badge = Picture(frame, "Rotated", Art(pieces.rotatedBadge), {size, size}, corner)->gameObject();
    auto* spin = badge->AddComponent<Animation>();
    // A copy, because the clip belongs to the shared content while the name is the one the piece
    // keeps in rotateAnimClip.
    Brackle::Engine::AnimationClip clip = pieces.rotatedClip;
    clip.name = clipName;
    spin->AddClip(std::move(clip));
    badge->SetActive(false);
    return spin;
}

}  // namespace

// The caller owns the returned tree. The SingleTile pointer is dropped here; the tray fetches it
// again with GetComponent.
std::unique_ptr<GameObject> MakeSingleTileTemplate(const BoardContent& content, const CoreLinksPtr& links) {
    auto root = GameObject::CreateTemplate("Tile");
    BuildTileTree(root.get(), content, links);
    return root;
}

// The cell's own picture is its background. The tile sits one level down, under a group with its
// own opacity, so it can be hidden while the background stays visible. The caller owns the tree,
// and the pointers stored in the HolderTile point into it.
std::unique_ptr<GameObject> MakeHolderTileTemplate(const BoardContent& content, const CoreLinksPtr& links) {
    const Vector2 pitch{content.settings.tileXSize, content.settings.tileYSize};
    auto root = GameObject::CreateTemplate("Cell");
    auto* cell = root->AddComponent<HolderTile>();
    // A hair smaller than the pitch so the board shows its grid lines.
    root->transform()->sizeDelta = {pitch.x - 4, pitch.y - 4};
    cell->imgHolder = AddPicture(root.get(), Art(content.cellBackground));
    cell->deactiveColor = content.deactiveColor;
    cell->activeColor = content.activeColor;
    cell->deactiveSprite = Art(content.cellBackground);
    // Without an authored lit picture the cell keeps its background as a drop target, and the
    // change of colour alone marks it.
    cell->activeSprite = Art(content.cellLit.empty() ? content.cellBackground : content.cellLit);
    cell->imgHolder->color = content.deactiveColor;

    GameObject* group = Node(root.get(), "TileGroup", pitch);
    auto* canvas = group->AddComponent<CanvasGroup>();
    // An empty cell: the tile is built but transparent, and its icon, which is a raycast target,
    // is kept from catching the finger.
    canvas->alpha = 0;
    canvas->blocksRaycasts = false;
    cell->canvasGroupTile = canvas;
    GameObject* tileObj = GameObject::Create("Tile", group);
    cell->tile = BuildTileTree(tileObj, content, links);

    cell->imgTutorial = Picture(root.get(), "Highlight", Art(content.tutorialHighlight), pitch);
    // Starts invisible; the cell gets the peak opacity and the pulse period below for showing it.
    cell->imgTutorial->color.a = 0;
    cell->maxAlpha = content.maxAlpha;
    cell->pulsePeriod = content.pulsePeriod;
    return root;
}

// Empty `links` are replaced by a fresh CoreLinks, so a board built that way shares nothing with a
// tray. To let the two reach one another, pass the same pointer to both builders.
HolderBar* BuildHolderBar(GameObject* parent, const BoardContent& content, Vector2 localPos,
                          const CoreLinksPtr& links) {
    GameObject* frame = GameObject::Create("HolderBar", parent);
    // Wired while inactive, so creation (which builds the cells) sees every field set.
    frame->SetActive(false);
    auto* rt = frame->transform();
    rt->pivot = {0.5f, 1.0f};  // rows are laid out downward from the top edge
    rt->anchoredPosition = localPos;
    AddPicture(frame, Art(content.frame));

    GameObject* grid = GameObject::Create("Grid", frame);
    grid->transform()->pivot = {0.5f, 1.0f};
    // The width is taken from the first row, so the rows are expected to be equally long; a layout
    // without rows gives width 0 instead of reading rows[0]. Eight columns at a pitch of 120 make
    // a grid 960 wide.
    grid->transform()->SetSize({content.settings.tileXSize * static_cast<float>(content.tileData.rows.empty()
                                                                                   ? 0
                                                                                   : content.tileData.rows[0].cols.size()),
                                content.settings.tileYSize * static_cast<float>(content.tileData.rows.size())});

    auto* board = frame->AddComponent<HolderBar>();
    board->links = links ? links : std::make_shared<CoreLinks>();
    board->links->board = board;
    board->tileData = content.tileData;
    board->settings = content.settings;
    board->parentGroup = frame;
    board->objGrid = grid;
    // Built with board->links rather than the parameter, which may be empty, so that the cells'
    // tiles share the links the board really uses.
    std::shared_ptr<GameObject> cellTemplate = MakeHolderTileTemplate(content, board->links);
    board->prefabHolderTile = cellTemplate->GetComponent<HolderTile>();
    board->tilePrefab = board->prefabHolderTile->Tile();
    // tilePrefab points into the cell template, so holding this one tree keeps both prefabs valid.
    board->ownedTemplates = std::move(cellTemplate);
    frame->SetActive(true);
    return board;
}

// Lays the slots out in a row centred on the tray, with one GroupTiles per slot. As with the
// board, empty `links` are replaced by a set of the tray's own.
CreateGroupZone* BuildCreateGroupZone(GameObject* parent, const BoardContent& board, const PiecesContent& pieces,
                                      Vector2 localPos, const CoreLinksPtr& links,
                                      const RotateBtnBuilder& makeRotateBtn) {
    GameObject* root = GameObject::Create("CreateGroupZone", parent);
    root->SetActive(false);
    const float spacing = pieces.slotSpacing;
    // Room for four tiles standing at the tray's scale of 0.7, plus 60 of margin: a pitch of 120
    // gives 4 * 120 * 0.7 + 60 = 396.
    const float slotHeight = 4.0f * board.settings.tileYSize * 0.7f + 60.0f;
    // The cards stand CARD_GAP apart; at the default spacing a 1 x 4 piece lying down (four tiles
    // at the tray's scale of 0.7) fits inside its card on a phone 1080 units wide.
    constexpr float CARD_GAP = 12.0f;
    const float cardWidth = spacing - CARD_GAP;
    root->transform()->anchoredPosition = localPos;
    root->transform()->SetSize({spacing * static_cast<float>(pieces.slots), slotHeight});

    auto* zone = root->AddComponent<CreateGroupZone>();
    zone->links = links ? links : std::make_shared<CoreLinks>();
    zone->links->tray = zone;
    zone->tileShapes = pieces.tileShapes;
    zone->waitToShowRotateTut = pieces.waitToShowRotateTut;
    // One tile template serves the whole tray; the pieces below hold a raw pointer into it, so it
    // has to live as long as they do.
    zone->ownedTemplates = std::shared_ptr<GameObject>(MakeSingleTileTemplate(board, zone->links));
    auto* tileTemplate = zone->ownedTemplates->GetComponent<SingleTile>();

    for (int i = 0; i < pieces.slots; ++i) {
        // Centres the row on x = 0 for odd and even counts: three slots at a spacing of 356 stand
        // at -356, 0 and 356, four at -534, -178, 178 and 534.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(pieces.slots - 1)) * spacing;
        GameObject* slot =
            Picture(root, "Slot" + std::to_string(i), Art(pieces.slotPicture), {cardWidth, slotHeight}, {x, 0})
                ->gameObject();

        GameObject* frame = Node(slot, "Group", {cardWidth, slotHeight});
        // A transparent hit area over the whole slot makes small pieces easy to pick up.
        auto* hit = AddPicture(frame, "");
        hit->raycastTarget = true;
        hit->color = {1, 1, 1, 0};
        auto* canvas = frame->AddComponent<CanvasGroup>();
        GameObject* content = Node(frame, "Content", {board.settings.tileXSize, board.settings.tileYSize});

        auto* piece = frame->AddComponent<GroupTiles>();
        piece->index = i;
        piece->links = zone->links;
        piece->parentGroup = frame;
        piece->contentGroup = content;
        piece->canvasGroup = canvas;
        piece->tilePrefab = tileTemplate;
        // Without an authored badge picture the piece gets neither the badge nor its spin clip.
        if (!pieces.rotatedBadge.empty())
            piece->rotateAnim = BuildRotatedBadge(frame, {cardWidth, slotHeight}, pieces, piece->rotateAnimClip);
        // Slots start empty: the piece is inactive, transparent and lets the finger through,
        // including the hit area made above.
        piece->isActive = false;
        canvas->alpha = 0;
        canvas->blocksRaycasts = false;
        // The button is built under the slot, not the frame, so the opacity group on the frame
        // does not hide it or block its touches.
        if (makeRotateBtn) piece->btnRotate = makeRotateBtn(slot, i);
        zone->groupTilesInfo.push_back(piece);
    }
    // Must follow the loop: Awake takes the number of pieces in a set from groupTilesInfo.
    root->SetActive(true);
    return zone;
}

}  // namespace Brackle::Quillory::Main
