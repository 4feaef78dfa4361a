#pragma once
// The glimmet's flight path: a cubic Bezier from the tile to the score display whose two inner
// control points bulge sideways by an amount that grows with the square of the distance.
#include <functional>

#include "platform/engine/MathTypes.h"
#include "core/GlimmetsEffectConfig.h"

namespace Brackle::Quillory::Main {

struct GlimmetFlight {
    Brackle::Engine::Vector3 p0, p1, p2, p3;
    float time = 0;  // flight seconds
};

// A uniform draw in [min, max], both ends included.
using RandomRangeFn = std::function<float(float min, float max)>;
float RandomRangeInclusive(float min, float max);

// +1 when `factor` rounded to the nearest integer (halves to even) is odd, else -1.
float BulgeSide(float factor);

// The bulge factor s = (D × lengthEffectFactor)² was tuned for distances in world units of a
// screen ten units high; taken on our reference pixels (D near 1000) it would put the control
// points millions of pixels away and the glimmet off screen for its whole flight. So the bulge
// measures D in those world units (1920 / 10 reference pixels each); the flight time keeps D in
// pixels, which gives the intended fractions of a second.
inline constexpr float GLIMMET_BULGE_UNIT = 1920.0f / 10.0f;

// `k` is the tile's time multiplier; `bulgeUnit` the length in which the bulge measures the
// distance (1: the distance as it is).
GlimmetFlight PlanGlimmetFlight(Brackle::Engine::Vector3 p0, Brackle::Engine::Vector3 p3,
                                const GlimmetsEffectConfig& cfg, float k, const RandomRangeFn& random,
                                float bulgeUnit = 1.0f);
Brackle::Engine::Vector3 BezierPoint(const GlimmetFlight& f, float t);
// Heading (x, y) from `previous` to `current`, normalised; (0, 0) for a step of 1e-5 or less.
Brackle::Engine::Vector2 FlightHeading(Brackle::Engine::Vector3 previous, Brackle::Engine::Vector3 current);

}  // namespace Brackle::Quillory::Main
