/*
 * Small value types for spatial queries, with their arithmetic inline except for the plane
 * raycast. Ray and Plane normalise the directions given to their constructors, which makes the
 * distances they return true lengths; code that writes the fields directly must keep them at unit
 * length. Bounds stores centre and half size and derives its corners on demand.
 */
#pragma once
// Rays, planes and axis-aligned bounds.
#include "engine/math/Matrix4x4.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction; // unit length
    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0; // signed distance of the origin: dot(n, p) + distance = 0 on the plane
    Plane() = default;
    // `distance` reads the already normalised member, so `normal` must stay declared first. Normal
    // (0, 2, 0) through (0, 3, 0) gives distance -3, and the point (0, 5, 0) then measures 2.
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    // A point exactly on the plane is not on the positive side.
    bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0; }
    bool Raycast(const Ray& ray, float& enter) const;
};

struct Bounds {
    Vector3 center;
    Vector3 extents; // half size
    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) { center = (mn + mx) * 0.5f; extents = (mx - mn) * 0.5f; }
    // Default bounds are a point at the origin, so growing them keeps the origin inside; start
    // from a first point to avoid that.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The overlap of the two rectangles (zero size, not negative, when they do not meet).
    Rect Intersect(const Rect& o) const
    {
        float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        float x1 = x + width < o.x + o.width ? x + width : o.x + o.width;
        float y1 = y + height < o.y + o.height ? y + height : o.y + o.height;
        // Rectangles {0, 0, 10, 10} and {6, 4, 10, 10} overlap in {6, 4, 4, 6}.
        return {x0, y0, x1 > x0 ? x1 - x0 : 0.f, y1 > y0 ? y1 - y0 : 0.f};
    }
};

} // namespace engine
