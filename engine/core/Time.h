#pragma once
// The frame clock. Scaled values follow timeScale; "unscaled" and "realtime" ones do not.
namespace engine {

struct Time {
    static inline float deltaTime = 0.f;          // scaled step of this frame (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0.f;  // real step of this frame, capped at maximumDeltaTime
    static inline float time = 0.f;               // scaled seconds since start
    static inline float unscaledTime = 0.f;
    static inline double realtimeSinceStartup = 0.0;
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.f;
    static inline float maximumDeltaTime = 1.f / 3.f;
    static inline long frameCount = 0;
    static inline bool inFixedTimeStep = false;
    // Real seconds left of a hold (see Hold).
    static inline float holdRemaining = 0.f;

    static void Reset();
    // Holds scaled time still for `realSeconds` (a hit-stop): the frames go on with a scaled step
    // of 0, so nothing that counts scaled time moves; timeScale itself is left as it is. A longer
    // hold replaces a shorter one still running.
    static void Hold(float realSeconds);
};

} // namespace engine
