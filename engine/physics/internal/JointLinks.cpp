/*
 * Turns joint components into Bullet constraints and keeps the two in step. TryBuild waits for the
 * bodies, takes a rest pose if needed, snapshots the settings, then enters the constraint in the
 * world and the joint in its bodies' lists; TearDown undoes those entries. Changed compares the
 * joint with that snapshot. An existing constraint makes TryBuild return at once, so a changed
 * joint has to go through TearDown first.
 */
#include "engine/physics/internal/JointLinks.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

void JointLinks::TearDown(Joint& j)
{
    auto& s = *j.state;
    if (!s.constraint) return;
    // The world holds a plain pointer to the constraint, so it must let go before the reset below
    // frees it.
    world.removeConstraint(s.constraint.get());
    // Uses the bodies recorded at build time, since connectedBody may name another one by now.
    for (Rigidbody* r : {s.a, s.b})
        if (r) {
            auto& list = r->state->joints;
            list.erase(std::remove(list.begin(), list.end(), &j), list.end());
        }
    s.constraint.reset();
    s.a = s.b = nullptr;
    changed = true;
}

void JointLinks::Remember(Joint& j)
{
    auto& s = *j.state;
    s.key = j.Key();
    s.anchor = j.anchor;
    s.axis = j.axis;
    s.connectedAnchor = j.connectedAnchor;
    s.autoConfigure = j.autoConfigureConnectedAnchor;
    s.enableCollision = j.enableCollision;
}

bool JointLinks::Changed(const Joint& j) const
{
    auto& s = *j.state;
    // Compares ids rather than pointers for the connected body; configuredWith dates from the last
    // rest pose capture.
    return !(j.Key() == s.key) || !(j.anchor == s.anchor) || !(j.axis == s.axis) ||
           !(j.connectedAnchor == s.connectedAnchor) || j.autoConfigureConnectedAnchor != s.autoConfigure ||
           j.enableCollision != s.enableCollision || j.connectedBody.RawId() != s.configuredWith;
}

// The joint's own body (a) and its connected one (b, null for the world), when both are registered
// and in the world.
bool JointLinks::BodiesReady(Joint& j, bool report, Rigidbody*& a, Rigidbody*& b)
{
    auto& s = *j.state;
    a = j.gameObject()->GetComponent<Rigidbody>();
    const bool wantsB = j.connectedBody.RawId().index != 0;
    b = j.connectedBody.Get();
    if (!a || !owns(a->state->reg) || a == b) {
        if (report && !s.warned && (!a || a == b)) {
            Debug::LogError("Joint on \"" + j.gameObject()->name + "\" needs a Rigidbody on its object" +
                            (a == b && a ? " other than its connected body" : ""));
            s.warned = true;
        }
        return false;
    }
    // A set id that yields no usable body must stop here: a null b would otherwise tie the joint
    // to the world.
    if (wantsB && (!b || !owns(b->state->reg))) return false; // the connected body is gone or not yet built
    return a->state->inWorld && (!b || b->state->inWorld);
}

// The rest pose is the pose now: the joint's frame in the connected object's frame (or the world's),
// and the connected anchor worked out from it when the joint configures it itself.
void JointLinks::CaptureRestPose(Joint& j, const BodyState& sa, Rigidbody* b, const btTransform& jointLocal)
{
    auto& s = *j.state;
    const btTransform jointWorld = SimulatedObjectPose(sa) * jointLocal;
    if (b) {
        const Vector3 lossyB = b->transform()->GetLossyScale();
        const btTransform objB = SimulatedObjectPose(*b->state);
        s.connectedFrame = objB.inverse() * jointWorld;
        if (j.autoConfigureConnectedAnchor) {
            const Vector3 o = FromBt(s.connectedFrame.getOrigin());
            // Anchors are stored unscaled: an origin 3 along x under a scale of 2 is stored as
            // 1.5. An axis with zero scale gets 0 instead of a division.
            j.connectedAnchor = {lossyB.x != 0 ? o.x / lossyB.x : 0, lossyB.y != 0 ? o.y / lossyB.y : 0,
                                 lossyB.z != 0 ? o.z / lossyB.z : 0};
        } else {
            // Only the origin gives way to the authored anchor; the rotation still comes from the
            // current pose.
            s.connectedFrame.setOrigin(ToBt(Vector3::Scale(j.connectedAnchor, lossyB)));
        }
    } else {
        s.connectedFrame = jointWorld;
        if (j.autoConfigureConnectedAnchor) j.connectedAnchor = FromBt(jointWorld.getOrigin());
        else s.connectedFrame.setOrigin(ToBt(j.connectedAnchor));
    }
    s.configured = true;
    s.configuredWith = j.connectedBody.RawId();
}

void JointLinks::TryBuild(Joint& j, bool report)
{
    auto& s = *j.state;
    if (s.constraint) return;
    Rigidbody *a = nullptr, *b = nullptr;
    if (!BodiesReady(j, report, a, b)) return;
    auto& sa = *a->state;

    const Vector3 lossyA = j.transform()->GetLossyScale();
    const btTransform jointLocal(ToBt(j.FrameRotation().Normalized()), ToBt(Vector3::Scale(j.anchor, lossyA)));
    // TearDown leaves the rest pose in place, so a joint rebuilt with the same anchors, axis and
    // connected body returns to it, not to wherever the bodies are now.
    if (!s.configured || s.configuredWith != j.connectedBody.RawId() || !(j.anchor == s.anchor) ||
        !(j.axis == s.axis) || j.autoConfigureConnectedAnchor != s.autoConfigure ||
        !(j.connectedAnchor == s.connectedAnchor))
        CaptureRestPose(j, sa, b, jointLocal);
    // Must follow the capture, which may rewrite connectedAnchor; an earlier snapshot would make
    // Changed report a difference.
    Remember(j);

    // Bullet measures constraint frames from the centre of mass: unrotated, with that centre at x
    // = 1 and the joint at x = 3, the frame sits at x = 2.
    const btTransform frameA = sa.offset.inverse() * jointLocal;
    const btTransform frameB = b ? b->state->offset.inverse() * s.connectedFrame : s.connectedFrame;
    btRigidBody* rbB = b ? b->state->body.get() : nullptr;
    std::unique_ptr<btTypedConstraint> made;
    World::Get().SafeCall(&j, "CreateConstraint", [&] { made = j.CreateConstraint(*sa.body, rbB, frameA, frameB); });
    if (!made) return;
    s.constraint = std::move(made);
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world.addConstraint(s.constraint.get(), !j.enableCollision);
    s.a = a;
    s.b = b;
    sa.joints.push_back(&j);
    if (b) b->state->joints.push_back(&j);
    // A sleeping body would not respond to the new constraint until something else woke it.
    sa.body->activate(true);
    if (b) b->state->body->activate(true);
}

} // namespace engine
