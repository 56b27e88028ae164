#pragma once
// Draws the glowing aim line from where the finger went down to where it is now.
#include "engine/core/Component.h"
#include "engine/render/GlowLine.h"
#include "engine/render/Material.h"

class CreateLine : public engine::Component {
    ENGINE_COMPONENT(CreateLine)
public:
    engine::MaterialPtr m_glowLineMaterial;
    engine::Color m_color{1.f, 0.9f, 0.4f, 1.f};
    float m_lineWidth = 1.f;
    float m_glowFactor = 0.83f;
    engine::Ref<engine::GameObject> m_line;
    engine::Ref<engine::GlowLine> glowLine;

    // Draws the line between two world points, creating the line object on first use.
    void UpdateLine(engine::Vector3 start, engine::Vector3 end);

    void Reflect(engine::Fields& f) override;
};
