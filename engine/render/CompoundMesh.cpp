/*
 * Bakes a list of placed primitives into a single mesh. Awake hands the component's parts to
 * Build, which looks the list up in a shared cache and, only on a miss, transforms each primitive
 * and appends its vertices and triangles. Equal lists receive the same MeshPtr, so editing a built
 * mesh in place changes it for every holder.
 */
#include "engine/render/CompoundMesh.h"

#include "engine/content/Fields.h"
#include "engine/core/Statics.h"
#include "engine/render/MeshFilter.h"

#include <unordered_map>

namespace engine {

namespace {
std::unordered_map<std::string, MeshPtr>& Cache()
{
    static std::unordered_map<std::string, MeshPtr> c;
    return c;
}
StaticReset g_reset([] { Cache().clear(); });

// The parts' values bit for bit, as bytes: a hit formats no text.
std::string KeyOf(const std::vector<CompoundPart>& parts)
{
    std::string k;
    k.reserve(parts.size() * 96);
    for (const auto& p : parts) {
        const float placement[] = {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                                   p.rotation.z, p.scale.x,    p.scale.y,    p.scale.z};
        // Bits are compared, not values: 0 and -0 give different keys, which costs a second
        // identical mesh but never a wrong one.
        k.append(reinterpret_cast<const char*>(placement), sizeof placement);
        k.append(reinterpret_cast<const char*>(&p.subMesh), sizeof p.subMesh);
        p.primitive.AppendKey(k);
    }
    return k;
}
} // namespace

void CompoundPart::Reflect(Fields& f)
{
    f("primitive", primitive);
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
    f("subMesh", subMesh);
}

void CompoundMesh::Reflect(Fields& f) { f("parts", parts); }

void CompoundMesh::ClearCache() { Cache().clear(); }

MeshPtr CompoundMesh::Build(const std::vector<CompoundPart>& parts)
{
    std::string key = KeyOf(parts);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Compound";
    for (const auto& p : parts) {
        MeshPtr part = Primitives::Create(p.primitive);
        if (!part || p.subMesh < 0 || p.subMesh > 15) continue;
        // Grows the list up to the part's index, so a first part with subMesh 2 leaves 0 and 1
        // empty and material slots still line up.
        if (int(mesh->subMeshes.size()) <= p.subMesh) mesh->subMeshes.resize(size_t(p.subMesh) + 1);
        Quaternion r = Quaternion::Euler(p.rotation);
        Matrix4x4 m = Matrix4x4::TRS(p.position, r, p.scale);
        // Normals follow the inverse transpose; a mirrored scale flips the winding back.
        Matrix4x4 n = m.Inverse().Transposed();
        bool mirrored = p.scale.x * p.scale.y * p.scale.z < 0;
        // Taken before this part's vertices are added: after a first part of 24 vertices, the next
        // part's index 0 becomes 24.
        uint32_t base = uint32_t(mesh->vertices.size());
        for (size_t i = 0; i < part->vertices.size(); ++i) {
            mesh->vertices.push_back(m.MultiplyPoint3x4(part->vertices[i]));
            // Missing normals or uvs get a default, keeping all three arrays the same length.
            mesh->normals.push_back(i < part->normals.size() ? n.MultiplyVector(part->normals[i]).Normalized() : Vector3::up());
            mesh->uv.push_back(i < part->uv.size() ? part->uv[i] : Vector2{});
        }
        auto& dst = mesh->subMeshes[size_t(p.subMesh)];
        for (const auto& sub : part->subMeshes)
            for (size_t i = 0; i + 2 < sub.size(); i += 3) {
                dst.push_back(base + sub[i]);
                dst.push_back(base + (mirrored ? sub[i + 2] : sub[i + 1]));
                dst.push_back(base + (mirrored ? sub[i + 1] : sub[i + 2]));
            }
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    // The cache holds its own reference, so the mesh outlives its users until ClearCache or the
    // static reset.
    Cache()[key] = mesh;
    return mesh;
}

void CompoundMesh::Awake()
{
    // With no parts, a mesh already set on the filter stays; otherwise it is replaced.
    if (parts.empty()) return;
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->mesh = Build(parts);
}

} // namespace engine
