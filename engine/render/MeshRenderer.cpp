/*
 * Tracks the enabled mesh renderers, picks a material for each sub-mesh and stores a picture-only
 * pose offset. The offset carries a version number that lets a reader of the cached pose notice a
 * change.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/render/EnabledList.h"
#include "engine/render/MeshFilter.h"

namespace engine {

namespace {
EnabledList<MeshRenderer>& Enabled()
{
    static EnabledList<MeshRenderer> list;
    return list;
}
StaticReset g_reset([] { Enabled().Clear(); });
} // namespace

void MeshRenderer::Reflect(Fields& f)
{
    f("materials", materials);
    f("overlayColor", overlayColor);
}

void MeshRenderer::SetRenderOffset(Vector3 position, Quaternion rotation, Vector3 scale)
{
    bool active = !(position == Vector3{}) || !(scale == Vector3::one()) || !(rotation == Quaternion::identity());
    // Clearing an offset that is not active changes nothing, so the version stays put; clearing an
    // active one falls through and bumps it once.
    if (!active && !offsetActive) return;
    offsetPosition = position;
    offsetRotation = rotation;
    offsetScale = scale;
    offsetActive = active;
    ++offsetVersion;
}

void MeshRenderer::OnEnable()
{
    filter = GetComponent<MeshFilter>();
    // Zero is also the version a new PoseCache starts with, so the cache counts as unfilled again.
    pose.version = 0;
    Enabled().Add(this);
}

void MeshRenderer::OnDisable() { Enabled().Remove(this); }

void MeshRenderer::SetMaterial(MaterialPtr m)
{
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
}

const MaterialPtr& MeshRenderer::MaterialFor(size_t subMesh) const
{
    // Starts at the sub-mesh's slot, or the last one, and walks down past null entries. With {A,
    // null} and sub-mesh 5 it tries 1, then 0, and returns A. Stepping below 0 wraps the unsigned
    // index to a huge value, which ends the loop; an empty list never enters it.
    for (size_t i = std::min(subMesh, materials.empty() ? 0 : materials.size() - 1); i < materials.size(); --i)
        if (materials[i]) return materials[i];
    return Material::Default();
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Enabled().Items(); }

} // namespace engine
