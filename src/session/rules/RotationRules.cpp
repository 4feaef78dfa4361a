// Spend, refund, settle and the arrival split of rotations.
#include "session/rules/RotationRules.h"

#include <algorithm>

#include "session/rules/ScoreRules.h"

namespace Brackle::Quillory::Main {

void DecreaseRotateOnRotate(RotationBalance& b) {
    if (b.tutorialRotate > 0) b.tutorialRotate -= 1;
    // No floor at 0: a negative value records a borrowed rotation for SettleBorrowedRotation.
    b.rotateAmountFree -= 1;
    b.rotateUsed += 1;
}

void IncreaseRotateOnRotate(RotationBalance& b) {
    // A tutorial count that has reached 0 stays there, so a refund does not bring the hint back.
    if (b.tutorialRotate > 0) b.tutorialRotate += 1;
    b.rotateAmountFree += 1;
    b.rotateUsed -= 1;
}

Settle SettleBorrowedRotation(RotationBalance& b) {
    if (b.rotateAmountFree >= 0) return Settle::None;
    // The free part rises and the items fall by one: free -1 with 3 items becomes 0 with 2, a
    // total of 2 both times.
    b.rotateAmountFree += 1;
    if (b.rotateItem <= 0) return Settle::Forgiven;
    b.rotateItem -= 1;
    return Settle::Charged;
}

void NewGameRotations(RotationBalance& b, int maxRotatePerMatch) {
    b.rotateAmountFree = maxRotatePerMatch;
    b.rotateUsed = 0;
}

int RotateEffectCount(int received) {
    if (received <= 0) return 0;
    // 3 received give 1 effect, 12 give 2 and 30 give 4.
    return std::clamp(received / 5, 1, MAX_ROTATE_EFFECTS);
}

float RotateEffectAngle(int effectCount, int u) {
    // The fan is centred on 0 in steps of 45: three effects get -45, 0 and 45.
    return -22.5f * static_cast<float>(effectCount - 1) + 45.0f * static_cast<float>(u);
}

void SplitRoundedUp(int total, std::span<int> out) {
    int rest = total;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int left = static_cast<int>(out.size() - i);
        // Splitting 10 over 4 gives 3, 3, 2, 2; the last part takes whatever is left.
        out[i] = EffectScorePortion(rest, left);
        rest -= out[i];
    }
}

}  // namespace Brackle::Quillory::Main
