#include "engine/render/Primitives.h"

#include "engine/content/Fields.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

ENGINE_ENUM_NAMES(engine::PrimitiveShape, {{"None", 0}, {"Box", 1}, {"Sphere", 2}, {"Capsule", 3},
                                           {"Cylinder", 4}, {"Plane", 5}, {"Blade", 6}})

namespace engine {

namespace {

constexpr int MAX_SEGMENTS = 256;

// Bounds the mesh size from both ends: a request for 1000 segments gives 256, and one below lo
// gives the fewest that still form the shape.
int ClampSegments(int n, int lo) { return std::clamp(n, lo, MAX_SEGMENTS); }

// Appends vertices and triangles to one sub-mesh.
struct Builder {
    // The constructor gives the mesh one sub-mesh, the only one Tri writes to; the blade's hub
    // adds its second by hand.
    MeshPtr mesh = std::make_shared<Mesh>();
    Builder(const char* name)
    {
        mesh->name = name;
        mesh->subMeshes.resize(1);
    }
    // Grows the three arrays together so that one index serves position, normal and uv.
    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv)
    {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(uv);
        return uint32_t(mesh->vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c)
    {
        auto& t = mesh->subMeshes[0];
        t.push_back(a);
        t.push_back(b);
        t.push_back(c);
    }
    // Corners in order p00, p10, p11, p01, where (p10 - p00) x (p01 - p00) points outwards.
    void Quad(uint32_t p00, uint32_t p10, uint32_t p11, uint32_t p01)
    {
        // Both triangles share the diagonal p10-p01 and turn the same way, so the quad has a
        // single outward side.
        Tri(p00, p10, p01);
        Tri(p10, p11, p01);
    }
    // Call it after the last vertex, since the bounds are computed from what is there at that
    // moment.
    MeshPtr Done()
    {
        mesh->RecalculateBounds();
        return mesh;
    }
};

// Rows of a surface of revolution about y: (sin, cos of the polar angle, y offset of the row).
struct Row {
    float s, c, yOffset;
};

// Sphere-like grid: each row is a ring; the polar angle grows downwards, which with the
// longitude growing from +x towards +z keeps the faces outward.
MeshPtr Revolve(const char* name, float radius, int segments, const std::vector<Row>& rows, float totalHeight)
{
    Builder b(name);
    // The first column is repeated at the end of the ring: same position, but u is 1 instead of 0,
    // so the texture does not run backwards across the last segment.
    int ringSize = segments + 1;
    for (size_t j = 0; j < rows.size(); ++j) {
        const Row& r = rows[j];
        // The offset shifts the ring but not its normal. At a capsule's equators the normal is
        // therefore horizontal, which suits the straight wall as well.
        float y = r.c * radius + r.yOffset;
        for (int i = 0; i <= segments; ++i) {
            float phi = 2.f * kPi * float(i) / float(segments);
            Vector3 n{r.s * std::cos(phi), r.c, r.s * std::sin(phi)};
            Vector3 p{n.x * radius, y, n.z * radius};
            // Height maps to v from bottom to top: with a total height of 4, y = 2 gives 1 and y =
            // -2 gives 0.
            float v = totalHeight > 0 ? 0.5f + y / totalHeight : 0.5f;
            b.Vertex(p, n, {float(i) / float(segments), v});
        }
    }
    for (size_t j = 0; j + 1 < rows.size(); ++j) {
        // With 8 segments and 4 rings, the bands touching the poles have 8 triangles each and the
        // two between have 16 each, 48 in total.
        bool topPole = rows[j].s < 1e-6f;
        bool bottomPole = rows[j + 1].s < 1e-6f;
        for (int i = 0; i < segments; ++i) {
            uint32_t p00 = uint32_t(j * ringSize + i), p10 = p00 + 1;
            uint32_t p01 = uint32_t((j + 1) * ringSize + i), p11 = p01 + 1;
            // At a pole one triangle of the quad has no area: leave it out.
            if (!topPole) b.Tri(p00, p10, p01);
            if (!bottomPole) b.Tri(p10, p11, p01);
        }
    }
    return b.Done();
}

// Shoelace sum, positive for counter-clockwise order. The unit square (0,0), (1,0), (1,1), (0,1)
// adds up to 2 and returns 1; the reverse order returns -1.
float SignedArea(const std::vector<Vector2>& p)
{
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& u = p[i];
        const Vector2& w = p[(i + 1) % n];
        a += double(u.x) * w.y - double(w.x) * u.y;
    }
    return float(a * 0.5);
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a.
float Cross2(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so Triangulate will not
// cut an ear that another corner touches.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c)
{
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; a polygon that is not simple still gets
// triangles (a fan over what is left), never a hang.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& p)
{
    std::vector<uint32_t> out;
    // Indices of the corners not yet cut off. Each clip removes one corner and emits one triangle,
    // so five corners take two clips and a final triangle.
    std::vector<uint32_t> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = uint32_t(i);
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < p.size() * p.size() + 8) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint32_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vector2 a = p[ia], b = p[ib], c = p[ic];
            if (Cross2(a, b, c) <= 1e-12f) continue; // reflex or flat corner
            bool empty = true;
            for (uint32_t k : idx) {
                if (k == ia || k == ib || k == ic) continue;
                if (InTriangle(p[k], a, b, c)) { empty = false; break; }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Only the ear's tip goes; its neighbours remain corners of the smaller polygon. The
            // scan then starts over, because their angles have changed.
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        // No ear was found in a full pass, so another pass would find none either; the fan below
        // takes the rest.
        if (!clipped) break;
    }
    // In the normal case three corners are left and this adds exactly one triangle. With fewer
    // than three it adds nothing.
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

std::map<std::string, MeshPtr>& Cache()
{
    static std::map<std::string, MeshPtr> cache;
    return cache;
}
StaticReset g_reset([] { Cache().clear(); });

} // namespace

// The strings are the names authored in content, so renaming one cuts off assets that use it.
void PrimitiveDesc::Reflect(Fields& f)
{
    f("shape", shape);
    f("size", size);
    f("radius", radius);
    f("height", height);
    f("segments", segments);
    f("outline", outline);
    f("thickness", thickness);
    f("bevel", bevel);
    f("hubRadius", hubRadius);
    f("hubThickness", hubThickness);
}

namespace {
template <class T>
void AppendBytes(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
} // namespace

void PrimitiveDesc::AppendKey(std::string& key) const
{
    // The values themselves, bit for bit: no text is formatted, and only equal descriptions share.
    const float values[] = {size.x, size.y, size.z, radius, height, thickness, bevel, hubRadius, hubThickness};
    AppendBytes(key, int(shape));
    AppendBytes(key, segments);
    AppendBytes(key, values);
    AppendBytes(key, uint32_t(outline.size()));
    if (!outline.empty()) key.append(reinterpret_cast<const char*>(outline.data()), outline.size() * sizeof(Vector2));
}

std::string PrimitiveDesc::Key() const
{
    std::string key;
    AppendKey(key);
    return key;
}

// Faces do not share corners, because each needs its own normal and uv; that makes 24 vertices.
// For size (2, 4, 6) the +x face has its centre at (1, 0, 0) and runs from (1, -2, -3) to (1, 2,
// 3).
MeshPtr Primitives::CreateBox(Vector3 size)
{
    Builder b("Box");
    Vector3 h = size * 0.5f;
    // Each face as seen from outside: `up` and `right` with up x right = the outward normal, so
    // textures read the right way round (u to the right, v up).
    const Vector3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // The up vector must not be parallel to the normal, so the top and bottom faces use z.
        Vector3 up = n.y != 0 ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        Vector3 right = Vector3::Cross(n, up);
        Vector3 c = Vector3::Scale(n, h);
        Vector3 du = Vector3::Scale(up, h), dr = Vector3::Scale(right, h);
        uint32_t bl = b.Vertex(c - dr - du, n, {0, 0});
        uint32_t tl = b.Vertex(c - dr + du, n, {0, 1});
        uint32_t tr = b.Vertex(c + dr + du, n, {1, 1});
        uint32_t br = b.Vertex(c + dr - du, n, {1, 0});
        b.Quad(bl, tl, tr, br);
    }
    return b.Done();
}

MeshPtr Primitives::CreateSphere(float radius, int segments, int rings)
{
    segments = ClampSegments(segments, 3);
    rings = ClampSegments(rings, 2);
    std::vector<Row> rows;
    for (int j = 0; j <= rings; ++j) {
        float theta = kPi * float(j) / float(rings);
        // The sine of a rounded pi need not be exactly zero; setting it puts the pole vertices
        // right on the axis.
        rows.push_back({j == 0 || j == rings ? 0.f : std::sin(theta), std::cos(theta), 0.f});
    }
    auto mesh = Revolve("Sphere", radius, segments, rows, 2.f * radius);
    return mesh;
}

MeshPtr Primitives::CreateCapsule(float radius, float height, int segments)
{
    segments = ClampSegments(segments, 3);
    // Height includes both caps: radius 0.5 and height 2 leave half = 0.5, a wall 1 long. A height
    // below twice the radius gives 0, and the result is a full sphere of that radius, taller than
    // asked.
    float half = std::max(0.f, height * 0.5f - radius);
    int quarter = std::max(2, segments / 4);
    std::vector<Row> rows;
    // Upper cap down to its equator, then the lower cap from its equator; the step between the
    // two equators is the straight wall.
    for (int j = 0; j <= quarter; ++j) {
        float theta = 0.5f * kPi * float(j) / float(quarter);
        // The equator's cosine is set to exactly 0 so that the wall starts precisely at the
        // offset, with a horizontal normal.
        rows.push_back({j == 0 ? 0.f : std::sin(theta), j == quarter ? 0.f : std::cos(theta), half});
    }
    // Without a straight part the two equators would coincide: share one.
    for (int j = half > 0 ? 0 : 1; j <= quarter; ++j) {
        float theta = 0.5f * kPi + 0.5f * kPi * float(j) / float(quarter);
        rows.push_back({j == quarter ? 0.f : std::sin(theta), j == 0 ? 0.f : std::cos(theta), -half});
    }
    return Revolve("Capsule", radius, segments, rows, 2.f * (half + radius));
}

MeshPtr Primitives::CreateCylinder(float radius, float height, int segments)
{
    segments = ClampSegments(segments, 3);
    Builder b("Cylinder");
    float h = height * 0.5f;
    int ring = segments + 1;
    // The wall: a top and a bottom ring with horizontal normals.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i <= segments; ++i) {
            float phi = 2.f * kPi * float(i) / float(segments);
            Vector3 n{std::cos(phi), 0, std::sin(phi)};
            b.Vertex({n.x * radius, row == 0 ? h : -h, n.z * radius}, n, {float(i) / float(segments), row == 0 ? 1.f : 0.f});
        }
    for (int i = 0; i < segments; ++i) {
        uint32_t p00 = uint32_t(i), p10 = p00 + 1, p01 = uint32_t(ring + i), p11 = p01 + 1;
        b.Quad(p00, p10, p11, p01);
    }
    // Caps get vertices of their own, since their normals point along y and sharing the wall's
    // would round off the edge. Their uv places the disc inside the unit square.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? h : -h;
        Vector3 n{0, cap == 0 ? 1.f : -1.f, 0};
        uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = uint32_t(b.mesh->vertices.size());
        for (int i = 0; i <= segments; ++i) {
            float phi = 2.f * kPi * float(i) / float(segments);
            float c = std::cos(phi), s = std::sin(phi);
            b.Vertex({c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = first + uint32_t(i), d = a + 1;
            // Angles grow from +x towards +z, so the two caps need opposite orders to face up and
            // down.
            if (cap == 0) b.Tri(centre, d, a);
            else b.Tri(centre, a, d);
        }
    }
    return b.Done();
}

// Lies in the xz plane around the origin, facing +y; size.y is the extent along z. One subdivision
// gives four vertices and the quad 0, 2, 3, 1.
MeshPtr Primitives::CreatePlane(Vector2 size, int subdivisions)
{
    subdivisions = ClampSegments(subdivisions, 1);
    Builder b("Plane");
    int n = subdivisions + 1;
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            float u = float(ix) / float(subdivisions), v = float(iz) / float(subdivisions);
            b.Vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    for (int iz = 0; iz < subdivisions; ++iz)
        for (int ix = 0; ix < subdivisions; ++ix) {
            uint32_t a = uint32_t(iz * n + ix);
            // Along z first, then x: (+z) x (+x) = +y.
            b.Quad(a, a + uint32_t(n), a + uint32_t(n) + 1, a + 1);
        }
    return b.Done();
}

std::vector<Vector2> Primitives::DefaultBladeOutline()
{
    // Two arcs meeting at sharp tips, 1 long and 0.24 wide.
    std::vector<Vector2> p;
    const int n = 12;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < n; ++i) {
            // t stops at 11/12, so each arc leaves its end tip to the other arc and none of the 24
            // points repeats. The order runs down the -x side and up the +x side,
            // counter-clockwise.
            float t = float(i) / float(n);
            float y = 0.5f - t;
            float x = 0.12f * std::sin(kPi * t);
            p.push_back(side == 0 ? Vector2{-x, y} : Vector2{x, -y});
        }
    return p;
}

// Builds two flat faces, a rim between them and an optional hub. Returns null when the cleaned
// outline has fewer than three points or next to no area.
MeshPtr Primitives::CreateBlade(const std::vector<Vector2>& outlineIn, float thickness, float bevel, float hubRadius, float hubThickness)
{
    std::vector<Vector2> outline;
    // Repeated points are dropped, including a closing point equal to the first, because an edge
    // of no length has no outward direction.
    for (const Vector2& q : outlineIn)
        if (outline.empty() || Vector2::Distance(outline.back(), q) > 1e-6f) outline.push_back(q);
    while (outline.size() > 1 && Vector2::Distance(outline.front(), outline.back()) <= 1e-6f) outline.pop_back();
    float area = outline.size() >= 3 ? SignedArea(outline) : 0.f;
    if (std::fabs(area) < 1e-9f) return nullptr;
    // Triangulate and the outward direction of the rim both rely on counter-clockwise order.
    if (area < 0) std::reverse(outline.begin(), outline.end());

    Builder b("Blade");
    float h = std::max(thickness, 1e-4f) * 0.5f;
    Vector2 mn = outline[0], mx = outline[0];
    for (const Vector2& q : outline) {
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    // Maps the outline's bounds to 0..1. Shrunk faces use the same mapping, so a bevel crops the
    // texture rather than squeezing it: at 0.2 the face spans 0.1 to 0.9.
    auto uvOf = [&](Vector2 q) {
        return Vector2{(q.x - mn.x) / std::max(mx.x - mn.x, 1e-6f), (q.y - mn.y) / std::max(mx.y - mn.y, 1e-6f)};
    };
    // The upper limit leaves the flat face at least a tenth of the outline's size.
    bevel = std::isfinite(bevel) ? std::clamp(bevel, 0.f, 0.9f) : 0.f;
    // The faces: the outline shrunk towards the centre of its bounds (a similar polygon, so the
    // same triangles fill it) when there is a bevel.
    Vector2 centre = (mn + mx) * 0.5f;
    std::vector<Vector2> face = outline;
    for (Vector2& q : face) q = centre + (q - centre) * (1.f - bevel);
    std::vector<uint32_t> tris = Triangulate(outline);
    size_t count = outline.size();
    // Back face (+z) keeps the counter-clockwise order of the outline; the front face (-z,
    // towards a camera looking along +z) reverses it.
    uint32_t back = uint32_t(b.mesh->vertices.size());
    for (const Vector2& q : face) b.Vertex({q.x, q.y, h}, {0, 0, 1}, uvOf(q));
    uint32_t front = uint32_t(b.mesh->vertices.size());
    for (const Vector2& q : face) b.Vertex({q.x, q.y, -h}, {0, 0, -1}, uvOf(q));
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        b.Tri(back + tris[i], back + tris[i + 1], back + tris[i + 2]);
        b.Tri(front + tris[i], front + tris[i + 2], front + tris[i + 1]);
    }
    // A flat quad whose winding is chosen from the outward direction it should face.
    auto facet = [&](Vector3 p00, Vector3 p10, Vector3 p11, Vector3 p01, Vector3 outward) {
        Vector3 n = Vector3::Cross(p10 - p00, p01 - p00).Normalized();
        if (Vector3::Dot(n, outward) < 0) {
            std::swap(p10, p01);
            n = -n;
        }
        uint32_t a = b.Vertex(p00, n, {0, 0}), c = b.Vertex(p10, n, {1, 0}), d = b.Vertex(p11, n, {1, 1}), e = b.Vertex(p01, n, {0, 1});
        b.Quad(a, c, d, e);
    };
    for (size_t i = 0; i < count; ++i) {
        size_t j = (i + 1) % count;
        Vector2 p = outline[i], q = outline[j];
        Vector2 d = q - p;
        // In a counter-clockwise polygon the outside is to the right of an edge: d = (1, 0) gives
        // (0, -1).
        Vector3 out = Vector3{d.y, -d.x, 0}.Normalized();
        if (bevel <= 0) {
            facet({p.x, p.y, -h}, {q.x, q.y, -h}, {q.x, q.y, h}, {p.x, p.y, h}, out);
            continue;
        }
        // Each side slopes from its face out to the sharp rim at z = 0.
        Vector2 fp = face[i], fq = face[j];
        // The z part leans the wanted direction towards the side being built, one slope per face.
        for (float side : {-1.f, 1.f})
            facet({fp.x, fp.y, side * h}, {fq.x, fq.y, side * h}, {q.x, q.y, 0}, {p.x, p.y, 0}, out + Vector3{0, 0, side * 0.5f});
    }
    if (std::isfinite(hubRadius) && hubRadius > 0) {
        // The hub: a cylinder about z standing out of both faces, in its own sub-mesh.
        float len = std::isfinite(hubThickness) && hubThickness > 0 ? hubThickness : 4.f * h;
        MeshPtr hub = CreateCylinder(hubRadius, std::max(len, 2.f * h), 20);
        b.mesh->subMeshes.resize(2);
        uint32_t base = uint32_t(b.mesh->vertices.size());
        // Turned a quarter about x: y becomes z.
        auto turn = [](Vector3 v) { return Vector3{v.x, -v.z, v.y}; };
        // The turn is a pure rotation, so the cylinder's triangles keep their winding and only
        // their indices need shifting by base.
        for (size_t i = 0; i < hub->vertices.size(); ++i) {
            b.mesh->vertices.push_back(turn(hub->vertices[i]));
            b.mesh->normals.push_back(turn(hub->normals[i]));
            b.mesh->uv.push_back(hub->uv[i]);
        }
        for (uint32_t index : hub->subMeshes[0]) b.mesh->subMeshes[1].push_back(base + index);
    }
    return b.Done();
}

// A break leads to the shared error at the end. Infinite and NaN sizes fail the test as well, and
// only the fields a shape uses are checked. Shape None returns null without a log line, since it
// means no primitive was wanted.
MeshPtr Primitives::Create(const PrimitiveDesc& d)
{
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    switch (d.shape) {
    case PrimitiveShape::None: return nullptr;
    case PrimitiveShape::Box:
        if (!positive(d.size.x) || !positive(d.size.y) || !positive(d.size.z)) break;
        return CreateBox(d.size);
    case PrimitiveShape::Sphere:
        if (!positive(d.radius)) break;
        // Half as many rings as segments keeps the cells about square at the equator, as the rings
        // span only half a turn.
        return CreateSphere(d.radius, d.segments, d.segments / 2);
    case PrimitiveShape::Capsule:
        if (!positive(d.radius) || !positive(d.height)) break;
        return CreateCapsule(d.radius, d.height, d.segments);
    case PrimitiveShape::Cylinder:
        if (!positive(d.radius) || !positive(d.height)) break;
        return CreateCylinder(d.radius, d.height, d.segments);
    case PrimitiveShape::Plane:
        if (!positive(d.size.x) || !positive(d.size.z)) break;
        return CreatePlane({d.size.x, d.size.z}, 1);
    case PrimitiveShape::Blade: {
        if (!positive(d.thickness)) break;
        auto m = CreateBlade(d.outline.empty() ? DefaultBladeOutline() : d.outline, d.thickness, d.bevel, d.hubRadius, d.hubThickness);
        // The blade reports its own failure, as the general message about sizes would not fit.
        if (!m) Debug::LogError("Blade outline encloses no area: no mesh made");
        return m;
    }
    }
    Debug::LogError("Primitive mesh with a size that is not positive: no mesh made");
    return nullptr;
}

MeshPtr Primitives::Shared(const PrimitiveDesc& desc)
{
    if (desc.shape == PrimitiveShape::None) return nullptr;
    std::string key = desc.Key();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    MeshPtr m = Create(desc);
    // Failures are not stored, so a later request with the same description tries again.
    if (m) cache.emplace(std::move(key), m);
    return m;
}

// Meshes still held elsewhere live on; the next request for the same description builds a new one.
void Primitives::ClearCache() { Cache().clear(); }

} // namespace engine
