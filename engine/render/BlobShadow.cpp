/*
 * Keeps a list of the enabled blob shadows and works out for each, on request, where its disc lies
 * and how dark it is.
 */
#include "engine/render/BlobShadow.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/render/EnabledList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
EnabledList<BlobShadow>& Enabled()
{
    static EnabledList<BlobShadow> list;
    return list;
}
StaticReset g_reset([] { Enabled().Clear(); });
} // namespace

void BlobShadow::Reflect(Fields& f)
{
    f("radius", radius);
    f("opacity", opacity);
    f("groundHeight", groundHeight);
    f("fadeHeight", fadeHeight);
    f("offset", offset);
}

void BlobShadow::OnEnable() { Enabled().Add(this); }
void BlobShadow::OnDisable() { Enabled().Remove(this); }
const std::vector<BlobShadow*>& BlobShadow::All() { return Enabled().Items(); }

bool BlobShadow::Footprint(Vector3& centre, float& discRadius, float& alpha) const
{
    Vector3 p = transform()->GetPosition() + offset;
    Vector3 s = transform()->GetLossyScale();
    // Height scale is ignored, and fabs lets mirrored objects keep a positive radius.
    float scale = std::max(std::fabs(s.x), std::fabs(s.z));
    float height = p.y - groundHeight;
    // Up to 0.25 below the ground still counts as contact, so small dips do not make the shadow
    // vanish.
    if (!std::isfinite(height) || height < -0.25f) return false;
    // With the defaults and unit scale, height 1.5 gives fade 0.5, alpha 0.2 and radius 0.4. A
    // fadeHeight of 0 or less turns fading off.
    float fade = fadeHeight > 0 ? std::clamp(std::max(height, 0.f) / fadeHeight, 0.f, 1.f) : 0.f;
    alpha = std::clamp(opacity, 0.f, 1.f) * (1.f - fade);
    discRadius = radius * scale * (1.f - 0.4f * fade);
    if (alpha <= 0.001f || !std::isfinite(discRadius) || discRadius <= 0) return false;
    // Just above the ground, so that it never fights the ground for the same depth.
    centre = {p.x, groundHeight + 0.015f, p.z};
    return true;
}

} // namespace engine
