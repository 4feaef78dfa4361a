#pragma once
// Unity's Time: written by the runtime at the start of each frame, read by everyone.
namespace Brackle::Engine {

struct Time {
    static inline float deltaTime = 0;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline float time = 0;               // scaled seconds since start-up
    static inline float unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline float timeScale = 1;          // set by the game; 0 freezes scaled time
    static inline int frameCount = 0;           // frames started so far
    // Longest real frame step taken into account, so a stall does not jump the game.
    static inline float maximumDeltaTime = 1.0f / 3.0f;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = 0;
        realtimeSinceStartup = 0;
        timeScale = 1;
        frameCount = 0;
    }
};

}  // namespace Brackle::Engine
