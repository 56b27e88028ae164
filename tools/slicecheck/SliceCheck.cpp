// slicecheck: tells a designer whether a model cuts well. It loads an OBJ or OFF mesh, cuts it by
// random planes through its bounds (or by one given plane) and prints one JSON line:
//   {"triangles":..,"cuts":..,"misses":..,"pieces":..,"watertight":..,"maxVolumeError":..,"msPerCut":..}
// `watertight` counts the pieces whose every edge (after welding equal positions) is used by
// exactly two faces; `maxVolumeError` is the worst |upper + lower - source| over the source volume.
// A last field, `sourceWatertight`, says whether the model itself is closed: an open or tangled
// model cannot give closed pieces.
#include "engine/core/Debug.h"
#include "engine/slicing/MeshIO.h"
#include "engine/slicing/MeshSlicer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>

using namespace engine;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: slicecheck FILE [--planes N] [--seed S] [--plane px,py,pz,nx,ny,nz]\n");
    return 2;
}

// Every welded edge is used exactly twice, once in each direction.
bool IsWatertight(const Mesh& m, std::vector<uint64_t>& edges, std::unordered_map<uint64_t, uint32_t>& weldMap,
                  std::vector<uint32_t>& weld)
{
    weldMap.clear();
    weld.resize(m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3& v = m.vertices[i];
        uint32_t b[3];
        float c[3] = {v.x + 0.f, v.y + 0.f, v.z + 0.f};
        std::memcpy(b, c, sizeof b);
        uint64_t key = (uint64_t(b[0]) * 0x9e3779b97f4a7c15ull) ^ (uint64_t(b[1]) * 0xc2b2ae3d27d4eb4full) ^ uint64_t(b[2]);
        // Collisions of the key are possible in principle; confirm by position.
        auto it = weldMap.find(key);
        while (it != weldMap.end() && !(m.vertices[it->second] == v)) it = weldMap.find(++key);
        if (it == weldMap.end()) it = weldMap.emplace(key, uint32_t(i)).first;
        weld[i] = it->second;
    }
    edges.clear();
    for (const auto& s : m.subMeshes)
        for (size_t t = 0; t + 2 < s.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                uint32_t a = weld[s[t + size_t(e)]], b = weld[s[t + size_t((e + 1) % 3)]];
                if (a == b) return false;
                edges.push_back((uint64_t(a) << 32) | b);
            }
    if (edges.empty()) return false;
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size(); ++i) {
        if (i + 1 < edges.size() && edges[i + 1] == edges[i]) return false;
        uint64_t twin = (edges[i] << 32) | (edges[i] >> 32);
        if (!std::binary_search(edges.begin(), edges.end(), twin)) return false;
    }
    return true;
}

double Volume(const Mesh& m, Vector3 about)
{
    double v = 0;
    for (const auto& s : m.subMeshes)
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            const Vector3 a = m.vertices[s[t]] - about, b = m.vertices[s[t + 1]] - about, c = m.vertices[s[t + 2]] - about;
            v += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) - double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                 double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
        }
    return v / 6.0;
}

bool ParsePlane(const char* text, Vector3& point, Vector3& normal)
{
    float v[6];
    int used = 0;
    if (std::sscanf(text, "%f,%f,%f,%f,%f,%f%n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &used) != 6 || text[used] != '\0')
        return false;
    for (float f : v)
        if (!std::isfinite(f)) return false;
    point = {v[0], v[1], v[2]};
    normal = {v[3], v[4], v[5]};
    return normal.SqrMagnitude() > 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* file = nullptr;
    long planes = 100;
    unsigned long seed = 1;
    bool givenPlane = false;
    Vector3 planePoint, planeNormal;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--planes" && i + 1 < argc) {
            char* end;
            planes = std::strtol(argv[++i], &end, 10);
            if (*end || planes < 1) return Usage();
        } else if (a == "--seed" && i + 1 < argc) {
            char* end;
            seed = std::strtoul(argv[++i], &end, 10);
            if (*end) return Usage();
        } else if (a == "--plane" && i + 1 < argc) {
            if (!ParsePlane(argv[++i], planePoint, planeNormal)) return Usage();
            givenPlane = true;
        } else if (!a.empty() && a[0] != '-' && !file) {
            file = argv[i];
        } else {
            return Usage();
        }
    }
    if (!file) return Usage();

    MeshPtr mesh = MeshIO::Load(file);
    if (!mesh) return 1;

    const Bounds bounds = mesh->bounds;
    const double sourceVolume = Volume(*mesh, bounds.center);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    std::normal_distribution<float> gauss;

    MeshSlicer slicer;
    SlicedHull hull;
    std::vector<uint64_t> edges;
    std::unordered_map<uint64_t, uint32_t> weldMap;
    std::vector<uint32_t> weld;
    long cuts = 0, misses = 0, pieces = 0, watertight = 0;
    double maxVolumeError = 0, cutSeconds = 0;
    const long count = givenPlane ? 1 : planes;
    for (long i = 0; i < count; ++i) {
        Vector3 point = planePoint, normal = planeNormal;
        if (!givenPlane) {
            const Vector3 mn = bounds.min(), size = bounds.size();
            point = mn + Vector3::Scale(size, {unit(rng), unit(rng), unit(rng)});
            do normal = {gauss(rng), gauss(rng), gauss(rng)};
            while (normal.SqrMagnitude() < 1e-6f);
        }
        const auto t0 = std::chrono::steady_clock::now();
        const bool cut = slicer.SliceInto(*mesh, Plane(normal, point), -1, hull);
        const auto t1 = std::chrono::steady_clock::now();
        if (!cut) {
            ++misses;
            continue;
        }
        ++cuts;
        cutSeconds += std::chrono::duration<double>(t1 - t0).count();
        pieces += 2;
        for (const MeshPtr& piece : {hull.upperMesh, hull.lowerMesh})
            if (IsWatertight(*piece, edges, weldMap, weld)) ++watertight;
        if (sourceVolume != 0) {
            double sum = Volume(*hull.upperMesh, bounds.center) + Volume(*hull.lowerMesh, bounds.center);
            maxVolumeError = std::max(maxVolumeError, std::fabs(sum - sourceVolume) / std::fabs(sourceVolume));
        }
    }
    const bool sourceWatertight = IsWatertight(*mesh, edges, weldMap, weld);
    std::printf("{\"triangles\":%zu,\"cuts\":%ld,\"misses\":%ld,\"pieces\":%ld,\"watertight\":%ld,\"maxVolumeError\":%.3g,"
                "\"msPerCut\":%.4f,\"sourceWatertight\":%s}\n",
                mesh->TriangleCount(), cuts, misses, pieces, watertight, maxVolumeError, cuts ? cutSeconds * 1000.0 / double(cuts) : 0.0,
                sourceWatertight ? "true" : "false");
    return 0;
}
