/*
 * Maps a material's fields to content names and supplies the shared fallback material.
 */
#include "engine/render/Material.h"

#include "engine/content/Fields.h"

ENGINE_ENUM_NAMES(engine::RenderMode, {{"Opaque", 0}, {"Transparent", 1}, {"Additive", 2}})

namespace engine {

void Material::Reflect(Fields& f)
{
    f("color", color);
    f("texture", texture);
    f("lit", lit);
    f("renderMode", renderMode);
    f("doubleSided", doubleSided);
    f("smoothness", smoothness);
    f("emission", emission);
    f("lineWidth", lineWidth);
    f("glowFactor", glowFactor);
}

// Built on first use and then shared, so a change made through this pointer shows wherever the
// fallback is used. Fields not set here keep the class defaults, lit and opaque.
const std::shared_ptr<Material>& Material::Default()
{
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default";
        d->color = Color(0.75f, 0.75f, 0.78f);
        return d;
    }();
    return m;
}

} // namespace engine
