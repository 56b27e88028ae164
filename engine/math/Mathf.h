/*
 * Stateless scalar helpers for clamping, blending, stepping and wrapping, where Lerp, InverseLerp
 * and SmoothStep limit their factor through Clamp01 and LerpUnclamped is free to extrapolate.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine::Mathf {

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
inline bool Approximately(float a, float b) {
    // The fixed floor, about 9.5e-7, takes over near zero, where the relative tolerance would
    // vanish.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.f);
}
// Wraps an angle in degrees to (-180, 180].
inline float DeltaAngle(float current, float target) {
    // fmod keeps the sign and leaves d within (-360, 360), so one correction is enough: 350 to 10
    // gives -340, then 20.
    float d = std::fmod(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}
inline float PingPong(float t, float length) {
    if (length <= 0) return 0;
    // Folds t into one there-and-back cycle: t 5 with length 3 gives 3 - |5 - 3| = 1.
    float m = std::fmod(std::fabs(t), length * 2.f);
    return length - std::fabs(m - length);
}

} // namespace engine::Mathf
