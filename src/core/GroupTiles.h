#pragma once
// One piece in a tray slot: a small grid of tiles filled from a shape and the current band (or
// rebuilt from stored values), turned clockwise by its rotate button, dragged by the finger onto
// the board, and dimmed when it fits nowhere.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/SpawnPoolCustom.h"
#include "core/CoreLinks.h"
#include "core/IRotateButton.h"
#include "core/SingleTile.h"
#include "core/rules/BoardLayout.h"
#include "core/rules/Grid.h"
#include "core/rules/TilesShape.h"
#include "platform/engine/Animation.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/tween/Tween.h"

namespace Brackle::Quillory::Main {

class GroupTiles : public Brackle::Engine::Component,
                   public Brackle::Engine::IPointerDownHandler,
                   public Brackle::Engine::IBeginDragHandler,
                   public Brackle::Engine::IDragHandler,
                   public Brackle::Engine::IPointerUpHandler,
                   public Brackle::Engine::IEndDragHandler {
public:
    int index = 0;
    IntGrid tileArrDataInt;
    Grid<SingleTile*> tileArrDataCom;
    int countRotate = 0;
    bool isActive = true;
    bool isDragged = false;
    bool isAnimationEnd = false;
    Brackle::Engine::Vector3 localResetPos;
    float turnOffAlpha = 0.6f;
    float scaleOff = 0.7f;
    float liftOnDrag = 300.0f;        // how far the piece rises above the finger
    float appearDuration = 0.3f;
    float rotateSlideDuration = 0.2f;

    Brackle::Engine::GameObject* parentGroup = nullptr;   // the piece's frame: what moves in a drag
    Brackle::Engine::GameObject* contentGroup = nullptr;  // the tile container
    Brackle::Engine::CanvasGroup* canvasGroup = nullptr;  // opacity and input of the whole piece
    IRotateButton* btnRotate = nullptr;
    // The tray's links to the session, score and tutorial.
    CoreLinksPtr links;
    Brackle::Engine::Animation* rotateAnim = nullptr;     // the rotated indicator
    std::string rotateAnimClip = "Rotated";
    SingleTile* tilePrefab = nullptr;
    SpawnPoolCustom<SingleTile> tilesPool;

    // Virtual operations in their slot order.
    virtual void RotateClockwise();
    virtual void SetActiveBtnRotate();
    virtual void ActiveRotate(bool isActive);
    void OnPointerDown(Brackle::Engine::PointerEventData& e) override;
    void OnBeginDrag(Brackle::Engine::PointerEventData& e) override;
    void OnDrag(Brackle::Engine::PointerEventData& e) override;
    void OnPointerUp(Brackle::Engine::PointerEventData& e) override;
    // Dragging ends through the pointer-up handler; this one does nothing on purpose.
    void OnEndDrag(Brackle::Engine::PointerEventData& e) final;

    // Rebuilds from stored values (saved game, tutorial); an empty grid leaves the slot empty.
    void CreateGroup(const IntGrid& tileArrShape, int inRotate);
    void PreCheckOnBoard(bool isOn);
    void TurnLightenGroup(bool isOn);
    void ResetGroup();
    void ResetPos();
    Brackle::Engine::Vector3 GetStartPos(bool isRotate) const;
    // The world position of the tiles' top-left corner once a finger lifts the piece from its
    // slot: the lifted piece rides `liftOnDrag` above the finger, so a guide that shows the
    // finger's path must aim the finger that much below where the piece goes.
    Brackle::Engine::Vector3 LiftedTopLeftWorld() const;
    // Wires the rotate button (also after creation).
    void SetBtnRotate(IRotateButton* button);

    // The tile pitch and offsets every piece shares: the board's settings, their one home.
    PieceLayout Layout() const;
    const Grid<SingleTile*>& TileArrDataCom() const { return tileArrDataCom; }
    const IntGrid& TileArrDataInt() const { return tileArrDataInt; }
    bool IsActive() const { return isActive; }
    int CountRotate() const { return countRotate; }
    IRotateButton* BtnRotate() const { return btnRotate; }
    // The pointer-up handler without an event: lets go over the last accepted cell, if any.
    void EndDrag();
    // A drag cut short (a pause): let go over no cell, so the piece goes back to its slot.
    void CancelDrag();
    // Where the piece, lifted now, would be placed if let go: the anchor cell of the last drag
    // check that accepted it, or none.
    std::optional<Cell> DropTarget() const { return dropTarget; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildFromValues();
    void ReleaseTiles();
    // Stops the tiles' slides and gathers the ones still shown into `shownTiles`, in the order
    // they were laid out; the grid of views is emptied.
    void TakeShownTiles();
    // A tile from the pool, shown under the container; the caller lays it out.
    SingleTile* TakePooledTile();
    void LayoutContainer(int rows, int cols);
    void FinishBuild();
    void SetInput(bool on);
    Brackle::Engine::Vector3 TopLeftWorld() const;
    void SetCheckOnBoard(bool isOn);
    void LetGo(std::optional<Cell> over);

    Brackle::Engine::Tween appearTween;
    // What the appear tween was made with: only a tween made the same way is played again.
    struct AppearMade {
        const void* target = nullptr;
        float scale = 0.0f;
        float duration = 0.0f;
        bool operator==(const AppearMade&) const = default;
    };
    AppearMade appearMade;
    int dragPointerId = -1;  // the finger that lifted the piece
    bool dragFollows = false;  // its drag began, so its movements move the piece
    std::optional<Cell> dropTarget;  // the board's answer to the last drag check
    bool pendingCheck = false;
    bool pendingCheckIsOn = false;
    bool buttonWired = false;
    IntGrid rotateWork;
    Grid<SingleTile*> rotateWorkCom;
    // The last piece's tiles still shown when the next one is built: they serve its cells as
    // they are, without being hidden, handed through the pool and shown again. Reused storage.
    std::vector<SingleTile*> shownTiles;
    // A turn started slides on the tiles, which a rebuild or release must stop; until then no
    // tween targets them, and a rebuild skips the search for one.
    bool tilesSliding = false;
};

}  // namespace Brackle::Quillory::Main
