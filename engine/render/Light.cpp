/*
 * Exposes a light's settings to content and keeps the enabled lights in creation order. That order
 * matters because the first enabled light also sets the ambient term.
 */
#include "engine/render/Light.h"

#include "engine/content/Fields.h"
#include "engine/core/Statics.h"
#include "engine/render/EnabledList.h"

// The number has to equal the enumerator's value in LightType, so a new light type needs an entry
// here too.
ENGINE_ENUM_NAMES(engine::LightType, {{"Directional", 0}})

namespace engine {

namespace {
EnabledList<Light>& Enabled()
{
    static EnabledList<Light> list;
    return list;
}
StaticReset g_reset([] { Enabled().Clear(); });
} // namespace

void Light::Reflect(Fields& f)
{
    f("lightType", lightType);
    f("color", color);
    f("intensity", intensity);
    f("ambientSkyColor", ambientSkyColor);
    f("ambientGroundColor", ambientGroundColor);
    f("shadows", shadows);
    f("shadowStrength", shadowStrength);
    f("shadowDistance", shadowDistance);
}

void Light::OnEnable() { Enabled().Add(this); }
void Light::OnDisable() { Enabled().Remove(this); }
const std::vector<Light*>& Light::All() { return Enabled().Items(); }

} // namespace engine
