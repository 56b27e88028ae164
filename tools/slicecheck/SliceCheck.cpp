// slicecheck: tells a designer whether a model cuts well. It loads an OBJ or OFF mesh, cuts it by
// random planes through its bounds (or by one given plane) and prints one JSON line:
//   {"triangles":..,"cuts":..,"misses":..,"pieces":..,"watertight":..,"maxVolumeError":..,"msPerCut":..}
// `watertight` counts the pieces whose every edge (after welding equal positions) is used by
// exactly two faces; `maxVolumeError` is the worst |upper + lower - source| over the source volume.
// A last field, `sourceWatertight`, says whether the model itself is closed: an open or tangled
// model cannot give closed pieces.
#include "engine/core/Debug.h"
#include "engine/geometry/MeshMeasures.h"
#include "engine/slicing/MeshIO.h"
#include "engine/slicing/MeshSlicer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

using namespace engine;

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: slicecheck FILE [--planes N] [--seed S] [--plane px,py,pz,nx,ny,nz]\n");
    return 2;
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
    const double sourceVolume = MeshVolume(*mesh, bounds.center);
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    std::normal_distribution<float> gauss;

    MeshSlicer slicer;
    SlicedHull hull;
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
            if (IsWatertight(*piece)) ++watertight;
        if (sourceVolume != 0) {
            double sum = MeshVolume(*hull.upperMesh, bounds.center) + MeshVolume(*hull.lowerMesh, bounds.center);
            maxVolumeError = std::max(maxVolumeError, std::fabs(sum - sourceVolume) / std::fabs(sourceVolume));
        }
    }
    const bool sourceWatertight = IsWatertight(*mesh);
    std::printf("{\"triangles\":%zu,\"cuts\":%ld,\"misses\":%ld,\"pieces\":%ld,\"watertight\":%ld,\"maxVolumeError\":%.3g,"
                "\"msPerCut\":%.4f,\"sourceWatertight\":%s}\n",
                mesh->TriangleCount(), cuts, misses, pieces, watertight, maxVolumeError, cuts ? cutSeconds * 1000.0 / double(cuts) : 0.0,
                sourceWatertight ? "true" : "false");
    return 0;
}
