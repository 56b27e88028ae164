#pragma once
// The Bullet constraints behind Joint components: a joint's constraint is made once its bodies are
// in the world (its rest pose is captured then), torn down when one of them leaves, and made again
// when the joint's settings change. The physics system keeps one and calls it from its sync.
#include "engine/physics/internal/PhysicsState.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

class JointLinks {
public:
    // `owns` tells a body registered with the running system from a stale one; `changed` is set
    // whenever a constraint goes, so that the next sync looks again.
    JointLinks(btDiscreteDynamicsWorld& world, bool& changed, bool (*owns)(const Registration&))
        : world(world), changed(changed), owns(owns)
    {
    }

    // Takes the joint's constraint out of the world and off its bodies' lists (none: nothing).
    void TearDown(Joint& j);
    // Whether the joint's settings or connected body differ from those its constraint was made with.
    bool Changed(const Joint& j) const;
    // Makes the constraint when both bodies are in the world. `report`: log a joint that cannot be
    // made (only at a step, when construction is surely over).
    void TryBuild(Joint& j, bool report);

private:
    bool BodiesReady(Joint& j, bool report, Rigidbody*& a, Rigidbody*& b);
    void CaptureRestPose(Joint& j, const BodyState& a, Rigidbody* b, const btTransform& jointLocal);
    void Remember(Joint& j);

    btDiscreteDynamicsWorld& world;
    bool& changed;
    bool (*owns)(const Registration&);
};

} // namespace engine
