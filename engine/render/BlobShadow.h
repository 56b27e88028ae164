#pragma once
// A soft dark disc on the ground under the object: a cheap contact shadow for figures and props.
// The ground is the horizontal plane at groundHeight; the disc shrinks and fades as the object
// rises above it and is gone below it.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class BlobShadow : public Component {
    ENGINE_COMPONENT(BlobShadow)
public:
    float radius = 0.5f;        // world units, at ground contact (times the object's largest scale)
    float opacity = 0.4f;       // darkness at the centre
    float groundHeight = 0.f;   // world y of the ground
    float fadeHeight = 3.f;     // height above the ground at which the shadow is gone
    Vector3 offset;             // from the object's position, in world units (x and z count)

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Where the disc lies and how it looks now; false when nothing is to be drawn.
    bool Footprint(Vector3& centre, float& discRadius, float& alpha) const;

    static const std::vector<BlobShadow*>& All();
};

} // namespace engine
