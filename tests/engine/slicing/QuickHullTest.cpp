// Convex hulls for the colliders of cut pieces.
#include "engine/slicing/QuickHull.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace engine;

namespace {

// Closed, outward and containing every input point.
void ExpectHullOf(const ConvexHull& h, const std::vector<Vector3>& points, float tol)
{
    // Stops when there are no faces, since the loops below would then have nothing to check.
    ASSERT_FALSE(h.triangles.empty());
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < h.triangles.size(); t += 3) {
        // Counts directed edges. On a closed surface with consistent winding each appears once,
        // and the neighbouring triangle supplies its reverse.
        for (int e = 0; e < 3; ++e) ++edges[{h.triangles[t + e], h.triangles[t + (e + 1) % 3]}];
        Vector3 a = h.vertices[h.triangles[t]], b = h.vertices[h.triangles[t + 1]], c = h.vertices[h.triangles[t + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
        // The normal has unit length, so the dot product is how far the point lies in front of the
        // face; only rounding may make it positive.
        for (const Vector3& p : points) EXPECT_LE(Vector3::Dot(n, p - a), tol);
    }
    for (const auto& [e, n] : edges) {
        EXPECT_EQ(n, 1);
        EXPECT_EQ(edges.count(std::make_pair(e.second, e.first)), 1u);
    }
    // Euler: a closed triangulated sphere has V - E + F = 2.
    EXPECT_EQ(int(h.vertices.size()) - int(edges.size() / 2) + int(h.triangles.size() / 3), 2);
}

TEST(QuickHull, CubeWithInnerPointsKeepsOnlyTheCorners)
{
    std::vector<Vector3> pts;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-0.99f, 0.99f);
    for (int i = 0; i < 200; ++i) pts.push_back({u(rng), u(rng), u(rng)});
    // The three low bits of i choose the signs: i = 5 gives (1, -1, 1).
    for (int i = 0; i < 8; ++i) pts.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
    // Points on the faces and edges do not become corners either.
    pts.push_back({1, 0.3f, -0.2f});
    pts.push_back({0.5f, 1, 1});
    ConvexHull h;
    QuickHull qh;
    ASSERT_TRUE(qh.Build(pts.data(), pts.size(), h));
    EXPECT_EQ(h.vertices.size(), 8u);
    // Six faces of two triangles each, three indices per triangle.
    EXPECT_EQ(h.triangles.size(), 36u);
    ExpectHullOf(h, pts, 1e-5f);
}

TEST(QuickHull, PointsOnASphereAreAllCorners)
{
    std::vector<Vector3> pts;
    std::mt19937 rng(3);
    std::normal_distribution<float> g;
    // Normalized Gaussian samples spread evenly over a sphere. Moving it far from the origin costs
    // float precision, hence the looser tolerance below.
    for (int i = 0; i < 256; ++i) pts.push_back(Vector3{g(rng), g(rng), g(rng)}.Normalized() * 3.f + Vector3{100, -50, 20});
    pts.push_back(pts[10]); // an exact duplicate
    ConvexHull h;
    QuickHull qh;
    ASSERT_TRUE(qh.Build(pts.data(), pts.size(), h));
    // 257 points go in; the duplicate must not add a vertex.
    EXPECT_EQ(h.vertices.size(), 256u);
    ExpectHullOf(h, pts, 1e-4f);
}

TEST(QuickHull, FlatOrTinySetsGiveTheirPointsAndNoFaces)
{
    QuickHull qh;
    ConvexHull h;
    std::vector<Vector3> flat{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0.5f, 0, 0.5f}};
    EXPECT_FALSE(qh.Build(flat.data(), flat.size(), h));
    EXPECT_EQ(h.vertices.size(), flat.size());
    EXPECT_TRUE(h.triangles.empty());
    std::vector<Vector3> line{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    EXPECT_FALSE(qh.Build(line.data(), line.size(), h));
    std::vector<Vector3> same(10, Vector3{1, 2, 3});
    EXPECT_FALSE(qh.Build(same.data(), same.size(), h));
    // The same hull object is reused, so empty input must also clear the points left by earlier
    // calls.
    EXPECT_FALSE(qh.Build(nullptr, 0, h));
    EXPECT_TRUE(h.vertices.empty());
}

} // namespace
