#pragma once
// A fading ribbon along the path the object took: the positions of the last `lifetime` seconds
// (scaled time) make a camera-facing strip that narrows and fades towards its old end. Points are
// taken after every frame's updates, at least `minVertexDistance` apart.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <deque>
#include <vector>

namespace engine {

class TrailRibbon : public Component {
    ENGINE_COMPONENT(TrailRibbon)
public:
    float lifetime = 0.25f;          // seconds a point stays in the ribbon
    float startWidth = 0.3f;         // world units at the object
    float endWidth = 0.f;            // at the oldest point
    Color color{1, 1, 1, 0.8f};      // at the object; the alpha falls to 0 at the old end
    float minVertexDistance = 0.08f;
    bool emitting = true;            // false: no new points; the ribbon fades out behind
    bool additive = false;           // light added up, or a blended band

    struct Point {
        Vector3 position;
        float time;
    };

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Forgets the path (after a jump).
    void Clear() { points.clear(); }
    // Points from the oldest to the newest; the object's own position follows them when emitting.
    const std::deque<Point>& Points() const { return points; }

    static const std::vector<TrailRibbon*>& All();

private:
    std::deque<Point> points;
};

} // namespace engine
