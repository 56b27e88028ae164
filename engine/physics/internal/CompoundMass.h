#pragma once
// Mass properties of a body made of several solid shapes, worked out from the shapes alone.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

// One solid shape of a compound body.
struct SolidPart {
    btTransform pose;                        // the shape's own frame (origin at its centroid) in the body's object frame
    const btCollisionShape* shape = nullptr; // gives its moments of inertia for a mass
    btScalar volume = 0;                     // its share of the mass goes by volume
};

struct CompoundMass {
    btTransform frame;                   // centre of mass and principal axes, in the body's object frame
    btVector3 inertia;                   // principal moments of inertia about `frame`'s axes
    std::vector<btTransform> childPoses; // each part's pose in `frame`, in the order of the parts
};

// Spreads `mass` over the parts by volume (evenly when none has a volume), and sums their inertia
// tensors about the common centre of mass (parallel axes), then turns the sum to its principal axes.
CompoundMass ComputeCompoundMass(const std::vector<SolidPart>& parts, btScalar mass);

} // namespace engine
