#pragma once
// Four lanes at a time, for the slicer's sweeps over every vertex (the compiler's vector extension:
// plain instructions where the target has no vectors).
#include "engine/math/Vector.h"

#include <cstdint>
#include <cstring>

namespace engine::slicing {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using D4 = double __attribute__((vector_size(32)));
static_assert(sizeof(Vector3) == 3 * sizeof(float));

inline F4 Splat(float v) { return F4{v, v, v, v}; }

// The coordinates of v[0..3], regrouped into x, y and z lanes.
inline void LoadXyz4(const Vector3* v, F4& x, F4& y, F4& z)
{
    F4 a, b, d;
    std::memcpy(&a, &v[0].x, sizeof a); // x0 y0 z0 x1
    std::memcpy(&b, &v[1].y, sizeof b); // y1 z1 x2 y2
    std::memcpy(&d, &v[2].z, sizeof d); // z2 x3 y3 z3
    x = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 3, 6, 0), d, 0, 1, 2, 5);
    y = __builtin_shufflevector(__builtin_shufflevector(a, b, 1, 4, 7, 0), d, 0, 1, 2, 6);
    z = __builtin_shufflevector(__builtin_shufflevector(a, b, 2, 5, 0, 0), d, 0, 1, 4, 7);
}

} // namespace engine::slicing
