#pragma once
// The rotation balance: free rotations of this game plus rotation items in the profile. A
// first turn spends, a fourth refunds; a spend beyond the free rotations is borrowed (the free
// part goes negative) and charged to the items one per successful drop. Also how received
// rotations are split into arriving effects.
#include <span>

#include "platform/engine/Saturating.h"

namespace Brackle::Quillory::Main {

inline constexpr int MAX_ROTATE_EFFECTS = 4;

struct RotationBalance {
    int rotateAmountFree = 0;  // may be negative: rotations borrowed from the items
    int rotateItem = 0;        // profile
    int rotateUsed = 0;        // this game, net of refunds
    int tutorialRotate = 0;    // profile; the rotate hint runs while above 0

    // Saturating: a remote grant or a stored item count may be near the int limit.
    int RotateAmountTotal() const { return Brackle::Engine::SaturatingAdd(rotateAmountFree, rotateItem); }
};

// First turn away from the made orientation.
void DecreaseRotateOnRotate(RotationBalance& b);
// Fourth turn, back to the made orientation.
void IncreaseRotateOnRotate(RotationBalance& b);
enum class Settle { None, Charged, Forgiven };
// After a successful drop: one borrowed rotation is charged to the items (the total does not
// change). With no items left to charge (a resumed game whose profile was lost) it is
// forgiven instead, so the items never go below 0.
Settle SettleBorrowedRotation(RotationBalance& b);
// New game: the free part is reset; borrowed rotations not yet charged are forgiven.
void NewGameRotations(RotationBalance& b, int maxRotatePerMatch);

// Flying effects for n received rotations: n / 5, between 1 and 4 (0 when nothing arrived).
int RotateEffectCount(int received);
// Fan angle of effect u of k, in degrees.
float RotateEffectAngle(int effectCount, int u);
// Splits `total` over out.size() parts, each the rest divided by the parts left, rounded up.
void SplitRoundedUp(int total, std::span<int> out);

}  // namespace Brackle::Quillory::Main
