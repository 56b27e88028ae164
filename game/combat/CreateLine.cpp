/*
 * Builds a child object with a GlowLine on the first update and afterwards only moves its two
 * ends. The reflected fields supply the look, and the kept references let later calls reuse the
 * same line.
 */
#include "game/combat/CreateLine.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

void CreateLine::Reflect(Fields& f)
{
    f("m_glowLineMaterial", m_glowLineMaterial);
    f("m_color", m_color);
    f("m_lineWidth", m_lineWidth);
    f("m_glowFactor", m_glowFactor);
}

void CreateLine::UpdateLine(Vector3 start, Vector3 end)
{
    // The look is copied only here, so changing m_color or m_lineWidth later does not alter an
    // existing line.
    if (!m_line) {
        GameObject* line = GameObject::Create("GlowLine", transform());
        line->layer = 8;
        line->AddComponent<MeshFilter>();
        line->AddComponent<MeshRenderer>();
        GlowLine* glow = line->AddComponent<GlowLine>();
        glow->material = m_glowLineMaterial;
        glow->overrideMaterial = true;
        glow->color = m_color;
        glow->width = m_lineWidth;
        glow->glowFactor = m_glowFactor;
        // The colour is the line's own; the material says how it meets the picture.
        glow->additive = !m_glowLineMaterial || m_glowLineMaterial->renderMode == RenderMode::Additive;
        m_line = line;
        glowLine = glow;
    }
    // Runs on the creating call too, so a new line gets its ends at once.
    if (GlowLine* glow = glowLine.Get()) glow->SetPositions(start, end);
}
