#pragma once
// Base of everything the user interface draws: a colour and whether it catches presses.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::white();
    // Catches presses over its rectangle; a press then goes to the nearest Selectable above it.
    bool raycastTarget = true;

    void Reflect(Fields& f) override;

    // Multiplier set each frame by the widget that uses this graphic (pressed or disabled look,
    // a toggle's mark); not authored.
    Color stateTint = Color::white();

    // Adds this graphic's quads for its on-screen rectangle (pixels) and inherited opacity.
    // `pixelScale` is the canvas scale times the object's scale: pixels per reference unit.
    virtual void Populate(DrawList2D& list, const Rect& pixelRect, float alpha, float pixelScale) = 0;

protected:
    Color DrawColor(float alpha) const
    {
        Color c = color * stateTint;
        c.a *= alpha;
        return c;
    }
};

} // namespace engine
