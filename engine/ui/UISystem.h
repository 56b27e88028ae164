#pragma once
// Lays out every root canvas each frame, sends the pointer to the widgets and fills the 2D draw list.
//
// Drawing follows the hierarchy: root canvases by sortingOrder (then creation order), inside a
// canvas parents before children and siblings in order, so SetAsLastSibling brings a widget to the
// front. A press goes to the front-most graphic that catches presses under the pointer (skipping
// those under an opacity group that does not block raycasts), then up to the nearest widget
// (Button, Toggle, Slider) on it or above it; a widget that is not pressable swallows the press.
// A click is a press and a release over the same widget. A widget in its press motion (see
// Selectable) is drawn scaled about its centre, what it holds with it; presses keep landing on the
// unscaled rectangles, so a press near an edge is not lost to the dip.
#include "engine/core/System.h"
#include "engine/math/Geometry.h"

#include <optional>
#include <vector>

namespace engine {

class Graphic;
class Selectable;
class DrawList2D;

class UISystem : public System {
public:
    static UISystem& Get();

    // After the input poll: presses, drags and clicks.
    void PollInput() override;
    // Before the renderer draws: tints and quads.
    void Render() override;
    int Priority() const override { return 50; }

    // The front-most graphic that catches presses at a pixel position, or null.
    static Graphic* RaycastAt(Vector2 position);
    // The widget a press at this position would reach (pressable or not), or null.
    static Selectable* WidgetAt(Vector2 position);
    // Whether the pointer is over a graphic that catches presses.
    static bool IsPointerOverUI();
    // Whether the current (or last) press began over a graphic that catches presses.
    static bool PressStartedOverUI();
    // Lays out and fills `list` now (tests and benchmarks; Render does the same into the current list).
    static void Fill(DrawList2D& list);
    // Starts the press motion of a widget pressed by code (see Selectable::Punch).
    static void Punch(Selectable* widget);
    // Moves every press motion on by `dt` seconds (Render does it with the frame's real time step).
    static void AdvancePressMotions(float dt);

    struct Item {
        Graphic* graphic;
        Rect rect;        // pixels, as drawn
        float alpha;      // product of the opacity groups above
        float pixelScale; // pixels per reference unit, object scale included
        bool blocks;      // no group above lets presses through
        std::optional<Rect> clip; // pixels: the masks above it (RectMask2D)
        Rect hit;         // pixels: where presses land (rect without the press motion)
    };
    // Lays out every root canvas: graphics in drawing order, and the widgets met on the way.
    static void Collect(std::vector<Item>& items, std::vector<Selectable*>* widgets);
};

} // namespace engine
