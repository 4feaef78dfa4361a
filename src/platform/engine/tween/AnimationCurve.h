#pragma once
// An authored curve of keyframes with in and out tangents, evaluated piecewise as cubic
// Hermite segments; times outside the keys are clamped to the first or last key.
#include <initializer_list>
#include <vector>

namespace Brackle::Engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time; keys sharing a time keep their given order.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 for an empty curve, the key's value for a single key. An infinite tangent on either
    // side of a segment makes it a step that holds the left key's value.
    float Evaluate(float time) const;

    // Evaluates the curve as an easing over normalised progress t in [0, 1], spread over the
    // curve's time span (first to last key).
    float EvaluateNormalised(float t) const;

    const std::vector<Keyframe>& Keys() const { return keys; }
    bool Empty() const { return keys.empty(); }

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

private:
    void Sort();
    std::vector<Keyframe> keys;
};

}  // namespace Brackle::Engine
