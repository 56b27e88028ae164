/*
 * Tracks the enabled glow lines in one shared list and resolves the look and end points of each.
 * OnEnable and OnDisable maintain the list that All exposes. The getters compute from the current
 * fields on every call, so a changed material or transform shows at the next read.
 */
#include "engine/render/GlowLine.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/render/EnabledList.h"

namespace engine {

namespace {
EnabledList<GlowLine>& Enabled()
{
    static EnabledList<GlowLine> list;
    return list;
}
StaticReset g_reset([] { Enabled().Clear(); });
} // namespace

void GlowLine::Reflect(Fields& f)
{
    f("material", material);
    f("overrideMaterial", overrideMaterial);
    f("color", color);
    f("width", width);
    f("glowFactor", glowFactor);
    f("additive", additive);
    f("startPoint", startPoint);
    f("endPoint", endPoint);
    f("useWorldSpace", useWorldSpace);
}

void GlowLine::OnEnable() { Enabled().Add(this); }
void GlowLine::OnDisable() { Enabled().Remove(this); }
// This is the live list, not a copy: enabling or disabling a line while looping over it can
// invalidate the loop's iterators.
const std::vector<GlowLine*>& GlowLine::All() { return Enabled().Items(); }

Color GlowLine::EffectiveColor() const { return material && !overrideMaterial ? material->color : color; }
float GlowLine::EffectiveWidth() const { return material && !overrideMaterial ? material->lineWidth : width; }
float GlowLine::EffectiveGlow() const { return material && !overrideMaterial ? material->glowFactor : glowFactor; }
bool GlowLine::EffectiveAdditive() const
{
    return material && !overrideMaterial ? material->renderMode == RenderMode::Additive : additive;
}

// World-space points ignore the transform, so moving the object leaves such a line in place.
Vector3 GlowLine::WorldStart() const { return useWorldSpace ? startPoint : transform()->TransformPoint(startPoint); }
Vector3 GlowLine::WorldEnd() const { return useWorldSpace ? endPoint : transform()->TransformPoint(endPoint); }

} // namespace engine
