#include "data/MatchRecorder.h"
#include "core/GroupTiles.h"

#include <algorithm>

#include "core/CreateGroupZone.h"
#include "core/HolderBar.h"
#include "core/SingleTile.h"
#include "core/rules/BoardLayout.h"
#include "core/rules/PieceRules.h"
#include "platform/engine/Device.h"
#include "platform/engine/tween/TweenShortcuts.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::Ease;
using Brackle::Engine::GameObject;
using Brackle::Engine::ObjectRef;
using Brackle::Engine::PointerEventData;
using Brackle::Engine::TweenManager;
using Brackle::Engine::Vector3;
namespace TS = Brackle::Engine::TweenShortcuts;

void GroupTiles::Awake() {
    if (!links) links = std::make_shared<CoreLinks>();
    if (!parentGroup) parentGroup = gameObject();
    if (!canvasGroup) canvasGroup = parentGroup->GetComponent<Brackle::Engine::CanvasGroup>();
    if (btnRotate) SetBtnRotate(btnRotate);
}

PieceLayout GroupTiles::Layout() const { return PieceLayoutFrom(links->Board().settings); }

void GroupTiles::SetBtnRotate(IRotateButton* button) {
    btnRotate = button;
    // The listener is added once. Awake may pass in a button that is already wired, and a second
    // listener would turn the piece twice for one tap.
    if (!button || buttonWired) return;
    buttonWired = true;
    ObjectRef<GroupTiles> self = this;
    button->AddListener([self] {
        if (GroupTiles* piece = self.Get()) piece->RotateClockwise();
    });
}

void GroupTiles::OnDestroy() {
    // These tweens live in the shared manager, not in the piece, and would go on writing to the
    // transforms after it is gone.
    auto& tweens = TweenManager::Shared();
    if (contentGroup) tweens.KillTarget(contentGroup->transform());
    for (int r = 0; r < tileArrDataCom.Rows(); ++r)
        for (int c = 0; c < tileArrDataCom.Cols(); ++c)
            if (SingleTile* t = tileArrDataCom.Get(r, c)) tweens.KillTarget(t->transform());
}

void GroupTiles::SetInput(bool on) {
    if (!canvasGroup) return;
    canvasGroup->blocksRaycasts = on;
    canvasGroup->interactable = on;
}

void GroupTiles::LayoutContainer(int rows, int cols) {
    const Vec2f size = PieceContainerSize(Layout(), rows, cols);
    contentGroup->transform()->SetSize({size.x, size.y});
}

SingleTile* GroupTiles::TakePooledTile() {
    if (tilesPool.source() == nullptr) tilesPool.Init(tilePrefab, 0, contentGroup);
    SingleTile* t = tilesPool.Spawn(contentGroup);
    if (!t) throw std::logic_error("GroupTiles: no tile template");
    return t;
}

void GroupTiles::TakeShownTiles() {
    shownTiles.clear();
    for (int r = 0; r < tileArrDataCom.Rows(); ++r) {
        for (int c = 0; c < tileArrDataCom.Cols(); ++c) {
            SingleTile* t = tileArrDataCom.Get(r, c);
            if (!t) continue;
            // Placed tiles were hidden (back in the pool) but may still be sliding: a slide
            // left running would move the tile once the pool hands it out again.
            if (tilesSliding) TweenManager::Shared().KillTarget(t->transform());
            if (t->gameObject()->activeSelf()) shownTiles.push_back(t);
        }
    }
    tilesSliding = false;
    tileArrDataCom.Resize(0, 0, nullptr);
}

void GroupTiles::ReleaseTiles() {
    TakeShownTiles();
    for (SingleTile* t : shownTiles) t->gameObject()->SetActive(false);
    shownTiles.clear();
}

void GroupTiles::BuildFromValues() {
    TakeShownTiles();
    const int rows = tileArrDataInt.Rows();
    const int cols = tileArrDataInt.Cols();
    tileArrDataCom.Resize(rows, cols, nullptr);
    auto* content = contentGroup->transform();
    content->localScale = {1, 1, 1};
    LayoutContainer(rows, cols);
    const PieceLayout layout = Layout();
    // The container's turn is read once for the whole piece: each tile is left upright, at
    // its local place, as a spawn there would leave it.
    const float upright = 0.0f - content->EulerZ();
    std::size_t reused = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int v = tileArrDataInt.Get(r, c);
            if (v == 0) continue;
            SingleTile* t = reused < shownTiles.size() ? shownTiles[reused++] : TakePooledTile();
            const Vec2f local = PieceTileLocalPos(layout, rows, cols, r, c);
            auto* tr = t->transform();
            tr->SetLocalPosition({local.x, local.y, 0});
            tr->localEulerAngles.z = upright;
            tr->localScale = {1, 1, 1};
            t->Setup(v);
            tileArrDataCom.Set(r, c, t);
            if (v < 0 && links && links->lesson) links->lesson->SetObstacleTile(t);
        }
    }
    // A smaller piece than the last: its spare tiles go back to the pool.
    for (; reused < shownTiles.size(); ++reused) shownTiles[reused]->gameObject()->SetActive(false);
    shownTiles.clear();
}

void GroupTiles::FinishBuild() {
    localResetPos = parentGroup->transform()->LocalPosition();
    if (canvasGroup) canvasGroup->alpha = 1;
    ActiveRotate(false);
    auto* content = contentGroup->transform();
    content->localScale = {0, 0, 0};
    SetInput(false);
    // Dealt again while the last appear animation still runs (a quick re-deal): that tween,
    // made the same way, plays again from the start, as a new one would, without its kill and
    // set-up. Otherwise a new one, its state taken from the manager's pool.
    auto& tweens = TweenManager::Shared();
    const AppearMade made{content, scaleOff, appearDuration};
    if (appearTween.IsActive() && appearMade == made && tweens.Replay(appearTween)) return;
    if (appearTween.IsActive()) appearTween.Kill();
    ObjectRef<GroupTiles> self = this;
    // Moved into the handle, then set up through it: a handle copied out of the chain would
    // count the tween's shared state up and down once more.
    appearTween = TS::DOScale(tweens, *content, scaleOff, appearDuration);
    appearTween.SetEase(Ease::OutBack).OnComplete([self] {
        if (GroupTiles* g = self.Get()) g->isAnimationEnd = true;
    });
    appearMade = made;
}

void GroupTiles::CreateGroup(const IntGrid& tileArrShape, int inRotate) {
    // A grid without a single tile (a damaged record) would be an invisible piece that fits
    // anywhere: it leaves the slot empty like a grid without cells.
    const auto& values = tileArrShape.Data();
    if (std::all_of(values.begin(), values.end(), [](int v) { return v == 0; })) {
        ReleaseTiles();
        tileArrDataInt.Resize(0, 0);
        if (canvasGroup) canvasGroup->alpha = 0;
        SetInput(false);
        ActiveRotate(false);
        isActive = false;
        // A slot whose last piece was placed still counts its appear animation as ended; the
        // fit refresh that follows would show the empty slot and take input on it.
        isAnimationEnd = false;
        pendingCheck = false;
        return;
    }
    countRotate = ((inRotate % 4) + 4) % 4;
    isAnimationEnd = false;
    isActive = true;
    tileArrDataInt = tileArrShape;
    BuildFromValues();
    FinishBuild();
}

void GroupTiles::RotateClockwise() {
    const int rows = tileArrDataInt.Rows();
    const int cols = tileArrDataInt.Cols();
    IMatchFlow& state = links->Match();
    switch (DecideRotateTap(rows, cols, countRotate, state.RotateAmountTotal())) {
        case RotateTap::Ignore:
            return;
        case RotateTap::OutOfRotate:
            if (btnRotate) btnRotate->ShowOutOfRotate();
            return;
        case RotateTap::Turn:
            break;
    }
    Main::RotateClockwise(tileArrDataInt, rotateWork);
    rotateWorkCom.Resize(cols, rows, nullptr);
    const PieceLayout layout = Layout();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            SingleTile* t = tileArrDataCom.Get(i, j);
            rotateWorkCom.Set(j, rows - 1 - i, t);
            if (!t) continue;
            const Vec2f target = PieceTileLocalPos(layout, cols, rows, j, rows - 1 - i);
            auto* tr = t->transform();
            t->gameObject()->SetAsLastSibling();
            if (tilesSliding) TweenManager::Shared().KillTarget(tr);
            TS::DOLocalMove(TweenManager::Shared(), *tr, {target.x, target.y, 0}, rotateSlideDuration)
                .SetEase(Ease::OutSine);
        }
    }
    tilesSliding = true;
    LayoutContainer(cols, rows);
    std::swap(tileArrDataInt, rotateWork);
    std::swap(tileArrDataCom, rotateWorkCom);

    if (MatchRecorder::IsAlive() && !links->IsScriptedMatch()) MatchRecorder::Instance().RecordRotate(index);
    // Counted before the look is refreshed, so the turned badge shows this turn, not the last.
    const TurnCost cost = AfterQuarterTurn(countRotate);
    PreCheckOnBoard(links->Board().CheckCanPutGroupOnBoard(*this));
    switch (cost) {
        case TurnCost::Refund: state.IncreaseRotateOnRotate(); break;
        case TurnCost::Spend: state.DecreaseRotateOnRotate(); break;
        case TurnCost::None: break;
    }
    state.Turned(index);
    links->CompleteIfWaiting(NextStepCondition::ROTATE);
    links->Tray().CancelPlayAnimRotate();
}

void GroupTiles::PreCheckOnBoard(bool isOn) {
    // The look is applied once the appear animation has ended (see Update).
    pendingCheck = true;
    pendingCheckIsOn = isOn;
    if (isAnimationEnd) SetCheckOnBoard(isOn);
    if (tileArrDataInt.Count() > 1) links->Tray().tutRotateBtnIndex = index;
}

void GroupTiles::Update() {
    if (pendingCheck && isAnimationEnd) SetCheckOnBoard(pendingCheckIsOn);
}

void GroupTiles::SetCheckOnBoard(bool isOn) {
    pendingCheck = false;
    // The rotate button comes on even for a piece that does not fit, since a turn may make it fit.
    // Only the piece's own input follows isOn.
    SetActiveBtnRotate();
    if (canvasGroup) canvasGroup->alpha = isOn ? 1.0f : turnOffAlpha;
    SetInput(isOn);
    for (int r = 0; r < tileArrDataCom.Rows(); ++r)
        for (int c = 0; c < tileArrDataCom.Cols(); ++c)
            if (SingleTile* t = tileArrDataCom.Get(r, c)) t->SetCanPutOnBoardUI(isOn);
}

// False is the lifted state: scale 1, no input and no rotate button. True puts the piece back to
// its tray scale and lets it be picked up again.
void GroupTiles::TurnLightenGroup(bool isOn) {
    SetInput(isOn);
    const float s = isOn ? scaleOff : 1.0f;
    contentGroup->transform()->localScale = {s, s, s};
    if (isOn) SetActiveBtnRotate();
    else ActiveRotate(false);
}

void GroupTiles::SetActiveBtnRotate() {
    // Only ever switches the button on. A piece that cannot rotate keeps the off state it got from
    // FinishBuild.
    if (CanEverRotate(tileArrDataInt.Rows(), tileArrDataInt.Cols())) ActiveRotate(true);
}

void GroupTiles::ActiveRotate(bool isActiveRotate) {
    if (btnRotate) btnRotate->SetActive(isActiveRotate);
    if (!rotateAnim) return;
    // Only a turned piece wears the badge, and not while it is lifted or cannot turn.
    const bool turned = isActiveRotate && countRotate != 0;
    rotateAnim->gameObject()->SetActive(turned);
    if (turned) {
        if (!rotateAnim->IsPlaying(rotateAnimClip)) rotateAnim->Play(rotateAnimClip);
        return;
    }
    rotateAnim->Stop();
    // Stopping may leave the badge at some angle in mid-turn, so it is set upright for its next
    // use.
    rotateAnim->transform()->localEulerAngles = {0, 0, 0};
}

void GroupTiles::ResetGroup() {
    ReleaseTiles();
    tileArrDataInt.Resize(0, 0);
    if (appearTween.IsActive()) appearTween.Kill();
    if (canvasGroup) canvasGroup->alpha = 0;
    SetInput(false);
    ActiveRotate(false);
    isActive = false;
    isAnimationEnd = false;
    // Without this, Update could apply an old answer to the emptied slot and show it again.
    pendingCheck = false;
    countRotate = 0;
}

void GroupTiles::ResetPos() { parentGroup->transform()->SetLocalPosition(localResetPos); }

Vector3 GroupTiles::GetStartPos(bool isRotate) const {
    if (isRotate && btnRotate) return btnRotate->Position();
    auto* parent = parentGroup->transform()->parent();
    // Uses the stored slot position rather than the current one, so a piece that is being dragged
    // still reports where it started.
    return parent ? parent->TransformPoint(localResetPos) : localResetPos;
}

// Finds the corner from the container's centre and size in its parent's units, then converts it to
// world space for the board check.
Vector3 GroupTiles::TopLeftWorld() const {
    auto* content = contentGroup->transform();
    const Vector3 centre = content->LocalPosition();
    const Brackle::Engine::Vector2 size = content->RectSize();
    const Vec2f corner = PieceTopLeftFromCentre({centre.x, centre.y}, {size.x, size.y});
    auto* parent = content->parent();
    const Vector3 local{corner.x, corner.y, 0};
    return parent ? parent->TransformPoint(local) : local;
}

Vector3 GroupTiles::LiftedTopLeftWorld() const {
    const Vector3 atRest = TopLeftWorld();
    auto* parent = parentGroup->transform()->parent();
    const Vector3 lift = parent ? parent->TransformVector({0, liftOnDrag, 0}) : Vector3{0, liftOnDrag, 0};
    // Measured from the resting frame, wherever a drag has taken it now.
    const Vector3 frame = parentGroup->transform()->LocalPosition();
    const Vector3 moved = parent ? parent->TransformVector({frame.x - localResetPos.x, frame.y - localResetPos.y, 0})
                                 : Vector3{frame.x - localResetPos.x, frame.y - localResetPos.y, 0};
    return {atRest.x - moved.x + lift.x, atRest.y - moved.y + lift.y, atRest.z};
}

void GroupTiles::OnPointerDown(PointerEventData& e) {
    IMatchFlow& state = links->Match();
    // One drag at a time; a scripted lesson lets pieces go only when it waits for a drop.
    if (state.IsDrag() || links->IsNotDragTut()) return;
    isDragged = true;
    dragFollows = false;
    dropTarget.reset();
    dragPointerId = e.pointerId;
    state.PickUp(index);
    TurnLightenGroup(false);
    // The dragged piece is drawn above the other slots.
    if (GameObject* slot = parentGroup->parent()) slot->SetAsLastSibling();
    Vector3 p = parentGroup->transform()->LocalPosition();
    p.y += liftOnDrag;
    parentGroup->transform()->SetLocalPosition(p);
    ObjectRef<GroupTiles> self = this;
    state.OnApplicationPauseEvent().Add([self] {
        if (GroupTiles* g = self.Get()) g->CancelDrag();
    });
    if (links->lesson) links->lesson->SetIndexCurGroup(index);
    links->Score().CountLift();
}

void GroupTiles::OnBeginDrag(PointerEventData& e) {
    // No movement follows a press that was refused (it never set isDragged), nor one that a
    // scripted lesson stopped waiting for since the press.
    dragFollows = isDragged && e.pointerId == dragPointerId && !links->IsNotDragTut();
}

void GroupTiles::OnDrag(PointerEventData& e) {
    // Only the finger that lifted the piece moves it.
    if (!isDragged || !dragFollows || e.pointerId != dragPointerId) return;
    auto* frame = parentGroup->transform();
    auto* parent = frame->parent();
    // Pointer movement is in screen pixels; the frame moves in its parent's units.
    const Vector3 delta = parent ? parent->InverseTransformVector({e.delta.x, e.delta.y, 0})
                                 : Vector3{e.delta.x, e.delta.y, 0};
    Vector3 p = frame->LocalPosition();
    p.x += delta.x;
    p.y += delta.y;
    frame->SetLocalPosition(p);
    dropTarget = links->Board().CheckHoldersBoard(TopLeftWorld(), *this);
}

void GroupTiles::OnPointerUp(PointerEventData& e) {
    // Another finger lifting off this piece does not end the drag of the one that holds it.
    if (e.pointerId != dragPointerId) return;
    // Going to the background cancels the touch with a pointer up while the last drag check may
    // still hold an accepted target. That is no release: the drag stays open until the resume
    // ends it as a failed drop (see OnPointerDown), so a pause never places a piece.
    if (!Brackle::Engine::Application::isFocused) return;
    EndDrag();
}

void GroupTiles::EndDrag() { LetGo(dropTarget); }

void GroupTiles::CancelDrag() { LetGo(std::nullopt); }

void GroupTiles::LetGo(std::optional<Cell> over) {
    if (!isDragged) return;
    isDragged = false;
    dropTarget.reset();
    IMatchFlow& state = links->Match();
    ObjectRef<GroupTiles> self = this;
    if (over) {
        state.OnEndDrag().Add([self] {
            GroupTiles* g = self.Get();
            if (!g) return;
            if (g->canvasGroup) g->canvasGroup->alpha = 0;
            g->SetInput(false);
            g->ActiveRotate(false);
            g->isActive = false;
        });
    } else {
        state.OnEndDrag().Add([self] {
            if (GroupTiles* g = self.Get()) g->TurnLightenGroup(true);
        });
    }
    state.OnEndDrag().Add([self] {
        if (GroupTiles* g = self.Get()) g->ResetPos();
    });
    state.Release(index, over);
}

// Nothing to do here: OnPointerUp ends the drag, which also covers a press that never moved.
void GroupTiles::OnEndDrag(PointerEventData&) {}

}  // namespace Brackle::Quillory::Main
