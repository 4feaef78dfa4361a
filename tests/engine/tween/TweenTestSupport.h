#pragma once
// A manager, a clock and small value types for the tween tests.
#include <cmath>
#include <vector>

#include "platform/engine/tween/TweenManager.h"

namespace Brackle::Engine::TweenTest {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float f) { return {a.x * f, a.y * f}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float f) { return {a.x * f, a.y * f, a.z * f}; }
    friend bool operator==(Vec3, Vec3) = default;
};

// Frames of a fixed length on both clocks; `timeScale` scales the game clock only.
class TweenClock {
public:
    explicit TweenClock(TweenManager& m) : manager(m) {}
    void Frame(float dt) {
        now += dt;
        manager.Update(dt * timeScale, dt);
    }
    // Whole frames covering `seconds` (1/64 s frames keep the sums exact).
    void Run(float seconds, float dt = 1.0f / 64.0f) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    float now = 0.0f;
    float timeScale = 1.0f;

private:
    TweenManager& manager;
};

}  // namespace Brackle::Engine::TweenTest
