#pragma once
// Conversions between engine math and Bullet. Both use the same axes and the standard quaternion
// product, so values carry over component by component.
#include "engine/math/Quaternion.h"

#include <LinearMath/btTransform.h>

#include <cmath>

namespace engine {

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
inline bool IsFinite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// Poses closer than `eps` in position and `eps` radians in rotation.
inline bool SamePose(const btTransform& a, const btTransform& b, btScalar eps = btScalar(1e-6))
{
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion d = a.getRotation().inverse() * b.getRotation();
    // |vector part| = sin(angle / 2): precise for small angles, where 1 - dot is lost in rounding.
    btScalar half = btVector3(d.x(), d.y(), d.z()).length();
    return 2 * half <= eps;
}

} // namespace engine
