/*
 * Sums up the running game in a few counters and 64-bit hashes, so that two runs can be compared
 * without their full state, and names a resource folder by its contents. Both use one running hash
 * whose result depends on the order of the bytes. The digest therefore walks the scene trees in a
 * fixed order and the folder hash sorts its files first.
 */
#include "engine/replay/CurrentState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {

namespace {

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n)
    {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float f)
    {
        // -0 and 0 are the same pose.
        if (f == 0.f) f = 0.f;
        Bytes(&f, sizeof f);
    }
};

// Parent first, then the children in their order, by local pose: swapping two siblings with
// different poses changes the hash.
void Walk(Transform* t, Fnv& poses, long& objects)
{
    ++objects;
    Vector3 p = t->GetLocalPosition(), s = t->GetLocalScale();
    Quaternion q = t->GetLocalRotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) poses.Float(f);
    for (Transform* c : t->Children())
        if (c) Walk(c, poses, objects);
}

} // namespace

StateDigest CurrentStateDigest()
{
    StateDigest d;
    d.scaledClock = World::Get().ScaledClock();
    d.randomDraws = Random::Draws();
    Fnv poses;
    for (Scene* scene : {World::Get().ActiveScene(), World::Get().PersistentScene()}) {
        if (!scene) continue;
        for (Transform* t : scene->RootTransforms())
            if (t) Walk(t, poses, d.objects);
    }
    d.poses = poses.h;
    Fnv store;
    for (const auto& [key, value] : PlayerPrefs::Entries()) {
        // The closing zero marks where the key ends: without it, key "ab" with text "c" and key
        // "a" with text "bc" would both feed "abc".
        store.Bytes(key.data(), key.size() + 1);
        if (auto* i = std::get_if<int>(&value)) store.Bytes(i, sizeof *i);
        else if (auto* f = std::get_if<float>(&value)) store.Float(*f);
        else store.Bytes(std::get<std::string>(value).data(), std::get<std::string>(value).size());
    }
    d.store = store.h;
    if (Scene* s = World::Get().ActiveScene()) d.scene = s->name;
    return d;
}

std::string ResourcesHash(const std::string& root)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order, so the paths are sorted to give the same files the
    // same hash.
    std::sort(files.begin(), files.end());
    Fnv h;
    std::vector<char> buffer(1 << 16);
    for (const auto& f : files) {
        std::string rel = f.lexically_relative(root).generic_string();
        // The relative path with forward slashes keeps the location of the root out of the hash.
        h.Bytes(rel.c_str(), rel.size() + 1);
        std::ifstream in(f, std::ios::binary);
        while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) h.Bytes(buffer.data(), size_t(in.gcount()));
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.h));
    return text;
}

} // namespace engine
