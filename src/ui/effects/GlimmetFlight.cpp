/*
 * Plans a glimmet's curved flight and evaluates it. PlanGlimmetFlight fixes the four control
 * points and the flight time once; BezierPoint then gives the position for t from 0 to 1, and
 * FlightHeading the direction between two such positions.
 */
#include "ui/effects/GlimmetFlight.h"

#include <cmath>
#include <limits>
#include <random>

#include "platform/engine/Clock.h"

namespace Brackle::Quillory::Main {

using Brackle::Engine::Vector2;
using Brackle::Engine::Vector3;

namespace {
constexpr float EPSILON = 1e-5f;
}

float RandomRangeInclusive(float min, float max) {
    // Equal, reversed or NaN bounds end here, as the distribution needs min <= max.
    if (!(max > min)) return min;
    // The distribution excludes its upper bound, so that bound is moved one float up to make `max`
    // itself reachable; the clamp below catches a draw beyond it.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, std::numeric_limits<float>::infinity()));
    const float v = dist(Brackle::Engine::Random::Generator());
    return v > max ? max : v;
}

float BulgeSide(float factor) {
    // nearbyint rounds halves to even in the default rounding mode.
    const auto rounded = static_cast<long long>(std::nearbyint(factor));
    return (rounded % 2 != 0) ? 1.0f : -1.0f;
}

GlimmetFlight PlanGlimmetFlight(Vector3 p0, Vector3 p3, const GlimmetsEffectConfig& cfg, float k,
                                const RandomRangeFn& random, float bulgeUnit) {
    GlimmetFlight f;
    f.p0 = p0;
    f.p3 = p3;
    const Vector2 d{p3.x - p0.x, p3.y - p0.y};
    const float length = d.Magnitude();
    // Start and end in one place give a zero direction instead of a division by zero; the flight
    // time is then 0 too.
    const Vector2 u = length > EPSILON ? d / length : Vector2{0, 0};
    const Vector2 n{u.y, -u.x};
    const float spread = length / bulgeUnit * cfg.lengthEffectFactor;
    const Vector2 m = n * (spread * spread);

    const float a = random(cfg.deltaMinPosStartX, cfg.deltaMaxPosStartX);
    const float b = random(cfg.deltaMinPosStartY, cfg.deltaMaxPosStartY);
    f.p1 = Vector3{p0.x + BulgeSide(a) * a * m.x, p0.y + b * m.y, p0.z};

    const float a2 = random(cfg.deltaMinPosFinalX, cfg.deltaMaxPosFinalX);
    // Negated and swapped so that the lower bound stays first: [1, 3] becomes [-3, -1].
    const float b2 = random(-cfg.deltaMaxPosFinalY, -cfg.deltaMinPosFinalY);
    f.p2 = Vector3{p3.x + BulgeSide(a2) * a2 * m.x, p3.y + b2 * m.y, p3.z};

    const float timeScale = length * cfg.lengthEffectFactorDuration;
    // The scale is squared, so twice the distance takes four times as long.
    f.time = (cfg.duration + cfg.addInTime * k) * (timeScale * timeScale);
    return f;
}

Vector3 BezierPoint(const GlimmetFlight& f, float t) {
    const float s = 1.0f - t;
    const float c0 = s * s * s, c1 = 3.0f * s * s * t, c2 = 3.0f * s * t * t, c3 = t * t * t;
    return f.p0 * c0 + f.p1 * c1 + f.p2 * c2 + f.p3 * c3;
}

Vector2 FlightHeading(Vector3 previous, Vector3 current) {
    const Vector2 h{current.x - previous.x, current.y - previous.y};
    const float len = h.Magnitude();
    return len > EPSILON ? h / len : Vector2{0, 0};
}

}  // namespace Brackle::Quillory::Main
