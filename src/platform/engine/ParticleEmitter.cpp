/*
 * Spawns, moves and draws particles around the centre of the emitter's rect. Play starts a run
 * with its burst; Update moves what lives, removes what has expired and adds new particles at the
 * steady rate; Draw turns each particle into a quad. Ending a run stops only the rate, so living
 * particles are still updated and drawn.
 */
#include "platform/engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"

namespace Brackle::Engine {

void ParticleEmitter::Awake() {
    particles.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    playing = true;
    elapsed = 0;
    carry = 0;
    Emit(burst);
}

void ParticleEmitter::Stop() { playing = false; }

void ParticleEmitter::Clear() { particles.clear(); }

void ParticleEmitter::Emit(int count) {
    const float pi = std::numbers::pi_v<float>;
    // Particles beyond maxParticles are dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        // With angle 90 and spread 60, a random value of 0 gives 60 degrees and 1 gives 120.
        const float dir = (angle + (Random::Value() - 0.5f) * spread) * pi / 180.0f;
        const float speed = speedMin + (speedMax - speedMin) * Random::Value();
        particles.push_back({{0, 0}, {std::cos(dir) * speed, std::sin(dir) * speed}, 0, lifetime});
    }
}

void ParticleEmitter::Update() {
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    for (auto& p : particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so expired particles free their places under maxParticles for this
    // frame's new ones.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
    if (!playing) return;
    elapsed += dt;
    if (rate > 0) {
        // The fraction is kept between frames: rate 10 and dt 0.25 give 2.5, so two are emitted,
        // and the 0.5 left makes it three next frame.
        carry += rate * dt;
        const int n = static_cast<int>(carry);
        carry -= static_cast<float>(n);
        Emit(n);
    }
    if (!loop && elapsed >= duration) playing = false;
}

void ParticleEmitter::Draw(DrawContext& ctx) {
    if (particles.empty()) return;
    // Loads only when the name changes, for the larger of the two sizes.
    if (!sprite.empty() && loadedSprite != sprite) {
        loadedSprite = sprite;
        const int px = std::max(1, int(std::lround(std::max(startSize, endSize) * ctx.pixelScale)));
        texture = ctx.renderer->LoadTexture(sprite, px, px);
    }
    const TextureHandle tex = sprite.empty() ? 0 : texture;
    for (auto& p : particles) {
        const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        const float size = startSize + (endSize - startSize) * t;
        if (size <= 0) continue;
        Color c{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        c.r *= color.r;
        c.g *= color.g;
        c.b *= color.b;
        c.a *= color.a * ctx.alpha;
        const Rect r{ctx.rect.Center().x + p.position.x - size * 0.5f, ctx.rect.Center().y + p.position.y - size * 0.5f,
                     size, size};
        DrawQuad(ctx, tex, false, r, 0, 0, 1, 1, c);
    }
}

}  // namespace Brackle::Engine
