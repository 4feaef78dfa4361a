#pragma once
// Simple 2D particles in the emitter's local space: a steady rate and/or bursts, lifetime,
// speed in a random direction within a cone, gravity, size and colour from start to end.
#include <string>
#include <vector>

#include "platform/engine/Graphic.h"

namespace Brackle::Engine {

class ParticleEmitter : public Graphic {
public:
    ParticleEmitter() { raycastTarget = false; }

    std::string sprite;      // empty: squares of colour
    float rate = 0;          // particles per second while playing
    int burst = 0;           // emitted at once by Play()
    float duration = 1;      // seconds of rate emission; ignored when looping
    bool loop = false;
    float lifetime = 1;
    float speedMin = 100, speedMax = 200;  // units per second
    float angle = 90, spread = 360;        // direction (degrees, counter-clockwise from +x) and cone
    Vector2 gravity{0, -500};
    float startSize = 20, endSize = 0;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    int maxParticles = 200;
    bool playOnAwake = false;
    bool useUnscaledTime = false;

    void Play();
    void Stop();   // no new particles; living ones finish
    void Clear();  // removes living particles
    bool isPlaying() const { return playing; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    void Awake() override;
    void Update() override;
    void Draw(DrawContext& ctx) override;
    bool HitTest(Vector2, const Rect&) const override { return false; }

private:
    struct Particle {
        Vector2 position, velocity;
        float age, life;
    };
    void Emit(int count);
    std::vector<Particle> particles;
    bool playing = false;
    float elapsed = 0, carry = 0;
    TextureHandle texture = 0;
    std::string loadedSprite;
};

}  // namespace Brackle::Engine
