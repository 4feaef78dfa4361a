/*
 * Computes the wait between frames and buffers a frame's draw calls, so the frame can be compared
 * with the last one shown before the target draws it.
 */
#include "platform/engine/FramePacing.h"

#include <algorithm>
#include <utility>

namespace Brackle::Engine {

double FrameSleepSeconds(double now, double lastFrameStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return 0;
    const double period = 1.0 / targetFrameRate;
    // At 50 frames a second, a frame begun at 10.0 and checked at 10.005 waits 0.015; checked at
    // 10.03 it gets -0.01, clamped to 0.
    const double wait = lastFrameStart + period - now;
    // A clock that went backwards (or a stale start) must not stall the loop for long.
    return std::clamp(wait, 0.0, period);
}

void FrameRecorder::BeginFrame(Color clear) { recording.Begin(clear); }

void FrameRecorder::DrawTriangles(TextureHandle texture, bool greyed, const Vertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
    recording.AddTriangles(texture, greyed, vertices, vertexCount, indices, indexCount);
}

void FrameRecorder::SetClip(float x, float y, float w, float h) { recording.AddClip(x, y, w, h); }

bool FrameRecorder::SameAsShown() const { return shownValid && recording == shown; }

void FrameRecorder::Show() {
    const bool partial = shownValid && target.RepaintsDamage() &&
                         FindDamage(shown, recording, target.Width(), target.Height(), damage);
    if (partial) {
        target.DrawFrame(recording, damage.data(), static_cast<int>(damage.size()));
    } else {
        // Replaces whatever an earlier Show or the search left, since LastDamage reads this.
        damage.assign(1, DamageRect{0, 0, target.Width(), target.Height()});
        target.DrawFrame(recording, nullptr, 0);
    }
    // From here `recording` holds an older frame, so SameAsShown is meaningful only after the next
    // one is recorded.
    std::swap(recording, shown);  // both keep their capacity
    shownValid = true;
}

}  // namespace Brackle::Engine
