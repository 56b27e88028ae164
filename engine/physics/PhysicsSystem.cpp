// How the simulation follows the scene. Components only register and mark themselves changed; the
// work is done here, in this order:
//   bodies     a Rigidbody's Bullet body and its shape: one collider's own shape, or a compound of
//              its solid colliders with mass properties from internal/CompoundMass;
//   colliders  which body a collider belongs to (the nearest Rigidbody up its parents), or its own
//              static or trigger object when it has none;
//   joints     built once their bodies exist, rebuilt when their settings change (internal/JointLinks);
//   sync       before every step and query: the marked changes, the authored fields and the
//              transforms moved by scripts, brought into the world;
//   step       Bullet's step, simulated poses written back to transforms (parents first), then the
//              trigger entries and exits of internal/TriggerTracker.
// Ray and overlap queries are in internal/PhysicsQueries.
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/internal/CompoundMass.h"
#include "engine/physics/internal/JointLinks.h"
#include "engine/physics/internal/PhysicsQueries.h"
#include "engine/physics/internal/PhysicsState.h"
#include "engine/physics/internal/TriggerTracker.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Created on first use by Get and deleted by the static reset below, after which Existing returns
// null until Get runs again.
PhysicsSystem* g_instance = nullptr;
// Counts PhysicsSystem instances. A registration stores the value it was made under, so one left
// from an earlier instance no longer matches and its list index is not trusted.
uint64_t g_generation = 0;
StaticReset g_reset([] {
    delete g_instance;
    g_instance = nullptr;
});

// Relative poses computed from two world transforms carry float noise; smaller moves are not moves.
constexpr btScalar POSE_TOLERANCE = btScalar(1e-4);
// Bullet reads a mass of 0 as a body that cannot move, so a dynamic body is held at or above this
// floor.
constexpr float MIN_MASS = 1e-7f;

// Both parts are needed: the flag tells a registered component from an unregistered one, and the
// generation rejects a flag set under an earlier instance.
bool Owns(const Registration& r) { return r.registered && r.generation == g_generation; }

// Position and rotation, no scale. Scale goes into the collider shapes instead, through
// ResolveCollider and BuildShape.
btTransform WorldPose(const Transform* t) { return ToBt(t->GetPosition(), t->GetRotation()); }

// Turns mirrored scales and negative half extents into plain sizes: (-2, 1, 1) becomes (2, 1, 1).
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Which pairs of objects Bullet looks at: the collision matrix, no body against its own triggers,
// triggers only where a body takes part, contacts only where something can move.
bool PairWanted(const PhysicsObjectInfo& a, const PhysicsObjectInfo& b)
{
    // The null test matters: two static objects both have a null body and must not count as parts
    // of the same one.
    if (a.body && a.body == b.body) return false;
    if (!LayerMask::LayersCollide(a.layer, b.layer)) return false;
    // Either side's body is enough, so a static trigger pairs with a kinematic body, and a trigger
    // on a body pairs with a static collider. Two objects without bodies are turned away here.
    if (a.trigger || b.trigger) return a.body || b.body;
    // Kinematic against kinematic or against static gives no pair, since neither side can be
    // pushed.
    return a.dynamic || b.dynamic;
}

// Once installed on the pair cache, this replaces Bullet's own group and mask test. That is why
// objects are added with AllFilter on both sides and the decision rests on PairWanted.
class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        auto* a = InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // An object without info cannot be judged by layer or body, so its pair is let through.
        if (!a || !b) return true;
        return PairWanted(*a, *b);
    }
};

// Bullet's own needsCollision drops a pair when both objects are inactive. The override leaves out
// that activity test for pairs with a trigger and keeps it for the rest.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    // A trigger keeps watching a body that fell asleep inside it, so it sees no false exit.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        // Triggers are the objects without contact response.
        if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return a->checkCollideWith(b) && b->checkCollideWith(a);
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Drag as a rate (velocity divided by 1 + drag x step each step) to Bullet's damping factor
// (velocity multiplied by (1 - damping)^step).
btScalar DampingFor(float drag, float step)
{
    // Written as negated comparisons so that NaN also ends here and gives no damping.
    if (!(drag > 0) || !(step > 0)) return 0;
    // Solves keep^step = 1 / (1 + drag x step). With drag 1 and step 0.02, keep is 1.02^-50, about
    // 0.372, so damping is about 0.628, and 0.372^0.02 gives back 1 / 1.02 for one step. The
    // result depends on the step length, so damping has to be set again when that changes.
    double keep = std::pow(1.0 + double(drag) * step, -1.0 / step);
    return btScalar(std::clamp(1.0 - keep, 0.0, 1.0));
}

} // namespace

// ---------------------------------------------------------------- the world

struct PhysicsSystem::Impl {
    // Declaration order matters: the dispatcher is built from config, and the world from the
    // dispatcher, broadphase, solver and config. Members are destroyed in reverse, so the world
    // goes before the parts it points to.
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    // Stands in as a body's shape whenever the real one is about to be freed or replaced, and for
    // bodies with no solid collider.
    btEmptyShape empty;

    // These three lists hold plain pointers; the components own their state. RemoveFrom moves the
    // last element into a gap, so list order carries no meaning.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    // A sorted copy of bodies. It also holds plain pointers, so a body that registers or
    // unregisters must set writeOrderDirty before the next write.
    std::vector<Rigidbody*> writeOrder; // parents before children
    bool writeOrderDirty = true;
    // Set by whatever leaves work for Flush, which returns at once while it is false. Marking a
    // collider or body without setting this would leave the mark waiting.
    bool pending = false;
    // NaN equals nothing, so the first ApplyGravity cannot mistake the gravity setting for one
    // already applied.
    Vector3 appliedGravity{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    // Compared with the world's scaled clock, this tells how many steps are due and how far the
    // display stands past the last step.
    double stepsClock = 0;  // scaled time simulated so far
    long stepCount = 0;
    // Worked out in PollInput and counted down by FixedStep, so that interpolated poses are
    // written once, after the last step of the frame.
    int stepsLeftInFrame = 0;
    // Until the first step sets the real length, damping for new bodies is computed with this one.
    float lastStep = 0.02f;
    TriggerTracker triggers;
    // The working list of WriteInterpolated, kept as a member so its memory is reused from frame
    // to frame.
    std::vector<Rigidbody*> scratch;
    JointLinks jointLinks{world, pending, &Owns};

    Impl()
    {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        ApplyGravity();
    }

    // The components and their states can outlive this object, so each is unhooked while the world
    // still exists. Joints go first because their constraints refer to bodies. Clearing the
    // registered flags lets the components register with a later instance.
    ~Impl()
    {
        for (Joint* j : joints) {
            jointLinks.TearDown(*j);
            j->state->reg.registered = false;
        }
        for (Collider* c : colliders) {
            RemoveOwnObject(*c->state);
            c->state->owner = nullptr;
            c->state->attached = false;
            c->state->reg.registered = false;
        }
        for (Rigidbody* b : bodies) {
            RemoveBodyFromWorld(*b->state);
            if (b->state->body) b->state->body->setCollisionShape(&empty);
            b->state->compound.reset();
            b->state->children.clear();
            b->state->colliders.clear();
            b->state->reg.registered = false;
        }
    }

    // Runs from the constructor and before each step. A gravity that is not finite is ignored and
    // the last good one stays in force.
    void ApplyGravity()
    {
        Vector3 g = Physics::gravity;
        if (g == appliedGravity || !IsFinite(g)) return;
        appliedGravity = g;
        world.setGravity(ToBt(g));
        for (Rigidbody* b : bodies) {
            auto& s = *b->state;
            // Bodies that opted out of gravity are set back to zero after the world-wide change.
            if (s.body && !s.applied.useGravity) s.body->setGravity(btVector3(0, 0, 0));
        }
    }

    // Stamps the registration with the current generation and the slot, which is what lets
    // RemoveFrom work without a search.
    template <class T>
    static void AddTo(std::vector<T*>& list, T* item, Registration& r)
    {
        r.registered = true;
        r.generation = g_generation;
        r.index = list.size();
        list.push_back(item);
    }
    // Constant-time removal: the last element takes the freed slot. Removing slot 1 of 4 moves the
    // item from slot 3 to slot 1, corrects its stored index to 1 and shortens the list to 3. If
    // the item is itself the last, it is put onto its own slot and then popped.
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item, Registration& r)
    {
        size_t i = r.index;
        // Checks that the stored slot still holds this item, so a stale index cannot remove
        // another component.
        if (i < list.size() && list[i] == item) {
            list[i] = list.back();
            list[i]->state->reg.index = i;
            list.pop_back();
        }
        r.registered = false;
    }

    // ------------------------------------------------------------ bodies

    void RemoveBodyFromWorld(BodyState& s)
    {
        // Works on a copy, so the loop stays valid even if tearing a joint down changes the body's
        // own list. Constraints must be gone before the body they refer to leaves the world.
        auto joints = s.joints;
        for (Joint* j : joints) jointLinks.TearDown(*j);
        if (s.inWorld) {
            world.removeRigidBody(s.body.get());
            s.inWorld = false;
        }
    }

    // Takes the body out until its shape is rebuilt; nothing keeps pointing at colliders' shapes.
    void MarkBodyDirty(Rigidbody& b)
    {
        auto& s = *b.state;
        RemoveBodyFromWorld(s);
        // The body object is kept, but its shape may be freed next, either with the compound below
        // or when a collider builds a new one. Callers that replace a collider's shape rely on
        // this having run first.
        if (s.body) s.body->setCollisionShape(&empty);
        s.compound.reset();
        s.children.clear();
        s.info.children = nullptr;
        s.info.collider = nullptr;
        s.shapeDirty = true;
        // The body stays out of the world until Flush sees shapeDirty and calls Rebuild.
        pending = true;
    }


    // Object pose to start a rebuilt body from: the simulated one unless the transform was moved.
    btTransform RebuildPose(Rigidbody& b)
    {
        auto& s = *b.state;
        // A matching version means the last write to the transform was the simulation's own. That
        // write may have been an interpolated pose, which differs from the simulated one, so
        // starting from the transform would shift the body. Rebuild calls this first, while the
        // body's pose and s.offset still belong to the old shape.
        bool simulated = s.built && !s.applied.isKinematic && !b.isKinematic && s.xf->Version() == s.writtenVersion;
        return simulated ? SimulatedObjectPose(s) : WorldPose(s.xf);
    }

    // Number of ancestors: 0 for a root, 1 for its child. Sorting by it puts parents ahead of
    // their children.
    static int Depth(const Transform* t)
    {
        int d = 0;
        for (const Transform* p = t->GetParent(); p; p = p->GetParent()) ++d;
        return d;
    }

    // A body with exactly one solid collider collides on the layer of that collider's object,
    // which may be a child with a different layer. With none or several, the layer of the body's
    // own object counts.
    int BodyLayer(Rigidbody& b) const
    {
        auto& s = *b.state;
        if (s.children.size() == 1) return s.children[0]->gameObject()->layer;
        return b.gameObject()->layer;
    }

    // Bullet sweeps a body only when it moves further in a step than the motion threshold, and a
    // threshold of 0 turns the sweep off. Discrete mode and bodies without solid colliders keep 0.
    void ApplyCcd(Rigidbody& b)
    {
        auto& s = *b.state;
        btScalar radius = 0;
        if (b.collisionDetectionMode != CollisionDetectionMode::Discrete && !s.children.empty()) {
            btVector3 mn, mx;
            s.body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 half = (mx - mn) * btScalar(0.5);
            // Half of the thinnest side, measured in the body's own frame. Extents of 1 x 0.2 x 3
            // give a threshold of 0.1 and a swept sphere of radius 0.09.
            radius = std::max(btScalar(0), std::min({half.x(), half.y(), half.z()}));
        }
        // The swept sphere stays inside the shape, so a sweep never starts in contact with something
        // the shape does not touch.
        s.body->setCcdMotionThreshold(radius);
        s.body->setCcdSweptSphereRadius(radius * btScalar(0.9));
    }

    // A factor of 0 cancels forces and impulses along that world axis and 1 lets them through.
    void ApplyFactors(Rigidbody& b)
    {
        auto& s = *b.state;
        auto c = b.constraints;
        s.body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                          HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                          HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        s.body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                           HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                           HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        // Bullet scales only what is added later; motion already there along a frozen axis stops too.
        s.body->setLinearVelocity(s.body->getLinearVelocity() * s.body->getLinearFactor());
        s.body->setAngularVelocity(s.body->getAngularVelocity() * s.body->getAngularFactor());
    }

    // Needs the step length because DampingFor converts between two decay formulas. Step calls
    // this again for the bodies in the world when the length changes.
    void ApplyDamping(Rigidbody& b, float step)
    {
        auto& s = *b.state;
        s.body->setDamping(DampingFor(b.drag, step), DampingFor(b.angularDrag, step));
        s.dampingStep = step;
    }

    // The flag keeps Bullet from handing the body the world's gravity later, but does not clear
    // what the body already has, so gravity is also set to zero. Turning it back on needs both
    // halves too.
    void ApplyGravityFlag(Rigidbody& b)
    {
        auto& s = *b.state;
        if (b.useGravity) {
            s.body->setFlags(s.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            s.body->setGravity(world.getGravity());
        } else {
            s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            s.body->setGravity(btVector3(0, 0, 0));
        }
    }

    // Records the authored values that CheckBodyFields compares against, so call it after they
    // have been applied, or a change would go unnoticed. The authored mass is stored, not the
    // raised one: a mass of 0 that was simulated as MIN_MASS still compares equal next time and
    // causes no rebuild.
    void Remember(Rigidbody& b)
    {
        auto& a = b.state->applied;
        a.mass = b.mass;
        a.drag = b.drag;
        a.angularDrag = b.angularDrag;
        a.useGravity = b.useGravity;
        a.isKinematic = b.isKinematic;
        a.interpolation = b.interpolation;
        a.ccd = b.collisionDetectionMode;
        a.constraints = b.constraints;
    }

    // Puts the body together again from its attached colliders and returns it to the world.
    // Whatever depends on the old state (pose, kinematic flag) is read before MarkBodyDirty and
    // before the new offset is stored.
    void Rebuild(Rigidbody& b)
    {
        auto& s = *b.state;
        btTransform objPose = RebuildPose(b);
        bool wasKinematic = s.applied.isKinematic;
        MarkBodyDirty(b);
        // MarkBodyDirty has just set this again along with pending. Clearing it here ends the work
        // for this body, while pending stays set and gives Flush another round.
        s.shapeDirty = false;
        if (!Live(&b)) return; // marked for destruction: out of the simulation until it is gone

        std::vector<Collider*> solids;
        for (Collider* c : s.colliders)
            if (!c->state->trigger && c->state->hasShape) solids.push_back(c);
        // The attached list changes order as colliders detach and attach again. Sorting by serial
        // gives the same set of colliders the same child order each time.
        std::sort(solids.begin(), solids.end(), [](Collider* x, Collider* y) { return x->Serial() < y->Serial(); });

        float mass = b.mass;
        // The negated comparison catches NaN as well as zero, negative and tiny values; infinity
        // needs the second test. The warning appears once per body.
        if (!(mass >= MIN_MASS) || !std::isfinite(mass)) {
            if (!s.warnedMass) {
                Debug::LogWarning("Rigidbody on \"" + b.gameObject()->name + "\" has mass " + std::to_string(mass) +
                                  "; using " + std::to_string(MIN_MASS));
                s.warnedMass = true;
            }
            mass = MIN_MASS;
        }
        // Bullet expects mass 0 for a kinematic body. The real mass is still used for the inertia
        // below, which is then replaced by zero when the mass is set.
        btScalar simMass = b.isKinematic ? 0 : mass;

        btCollisionShape* shape = &empty;
        btVector3 inertia(0, 0, 0);
        btTransform offset = btTransform::getIdentity();
        if (solids.size() == 1) {
            auto& cs = *solids[0]->state;
            // offset places the body's centre of mass in the object's frame, as Bullet's body
            // origin is its centre of mass. For a collider on the same object with centroid (0, 1,
            // 0), an unrotated object at (5, 0, 0) gives a body at (5, 1, 0); WritePose undoes
            // this with the inverse.
            offset = cs.rel * btTransform(btQuaternion::getIdentity(), cs.built.centroid);
            shape = cs.built.shape.get();
            shape->calculateLocalInertia(mass, inertia);
        } else if (solids.size() > 1) {
            std::vector<SolidPart> parts;
            for (Collider* c : solids) {
                auto& cs = *c->state;
                parts.push_back({cs.rel * btTransform(btQuaternion::getIdentity(), cs.built.centroid), cs.built.shape.get(),
                                 cs.built.volume});
            }
            // The frame becomes the body's offset, and the child poses place each shape inside the
            // compound relative to it.
            CompoundMass whole = ComputeCompoundMass(parts, mass);
            inertia = whole.inertia;
            offset = whole.frame;
            s.compound = std::make_unique<btCompoundShape>(true, int(solids.size()));
            for (size_t i = 0; i < solids.size(); ++i)
                s.compound->addChildShape(whole.childPoses[i], solids[i]->state->built.shape.get());
            shape = s.compound.get();
        } else {
            // No solid collider: a small sphere's inertia, so the body still turns under torque.
            inertia = btVector3(1, 1, 1) * (btScalar(0.1) * mass);
        }
        // Same order as the children added to the compound, so a child index can be used to look
        // up the collider here.
        s.children = solids;
        s.offset = offset;

        // The Bullet body is made once and reused by later rebuilds, which is how a moving dynamic
        // body keeps its velocity through a change of shape. It has no motion state; poses are
        // read from and written to it directly.
        if (!s.body) {
            btRigidBody::btRigidBodyConstructionInfo ci(simMass, nullptr, shape, inertia);
            s.body = std::make_unique<btRigidBody>(ci);
            s.body->setSleepingThresholds(btScalar(0.2), btScalar(0.25));
        }
        btRigidBody& rb = *s.body;
        rb.setCollisionShape(shape);
        rb.setMassProps(simMass, b.isKinematic ? btVector3(0, 0, 0) : inertia);

        // Read after setMassProps, which marks a body of mass 0 as static. Both bits are cleared
        // first so that a switch in either direction leaves no old one behind.
        int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.isKinematic) {
            rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Forced, because the ordinary setter refuses to leave DISABLE_DEACTIVATION, and a
            // body that turns dynamic again must be able to.
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setCollisionFlags(flags);
            rb.forceActivationState(ACTIVE_TAG);
            rb.setDeactivationTime(0);
        }
        if (!s.built || b.isKinematic != wasKinematic || b.isKinematic) {
            // The switch stops the body; a kinematic body has only the motion its transform gives it.
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.clearForces();

        btTransform pose = objPose * offset;
        rb.setCenterOfMassTransform(pose);
        rb.setInterpolationWorldTransform(pose);
        // Both poses start equal, so interpolation does not draw a path from where the body was
        // before.
        s.prevPose = s.currPose = pose;

        // The info must be complete before addRigidBody below, since LayerFilter reads it through
        // the user pointer as soon as pairs are formed.
        s.info.body = &b;
        s.info.collider = solids.size() == 1 ? solids[0] : nullptr;
        s.info.children = solids.size() > 1 ? &s.children : nullptr;
        s.info.trigger = false;
        s.info.dynamic = !b.isKinematic;
        s.info.layer = BodyLayer(b);
        rb.setUserPointer(&s.info);

        world.addRigidBody(&rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        s.inWorld = true;
        s.built = true;
        // Adding a dynamic body can give it the world's gravity, so opting out is applied after
        // the add.
        ApplyGravityFlag(b);
        ApplyFactors(b);
        ApplyDamping(b, lastStep);
        ApplyCcd(b);
        rb.updateInertiaTensor();
        Remember(b);
        // Marks the present transform as already taken over, so FollowTransform does not move the
        // body again.
        s.writtenVersion = s.xf->Version();
        // Makes WriteBack write this body at least once, even if it falls asleep in its first
        // step.
        s.wasActive = true;
        s.depth = Depth(s.xf);
        writeOrderDirty = true;

        // Triggers are placed relative to the centre of mass, which may just have moved, and
        // PlaceOwnObject skips them while the body is out of the world.
        for (Collider* c : s.colliders)
            if (c->state->trigger) PlaceOwnObject(*c);
        // A joint without a constraint may have been waiting for this body, so Flush is asked for
        // another round.
        for (Joint* j : joints)
            if (!j->state->constraint) pending = true;
    }

    // Applies changed authored fields of a body; a change of mass or kinematic state rebuilds it.
    void CheckBodyFields(Rigidbody& b)
    {
        auto& s = *b.state;
        auto& a = s.applied;
        // A body out of the world has its fields read by Rebuild when it returns.
        if (!s.inWorld) return;
        // Mass changes the inertia, and the kinematic state changes flags, mass and velocity
        // together, so neither is patched in place. Returning without Remember is fine, because
        // Rebuild calls it.
        if (b.mass != a.mass || b.isKinematic != a.isKinematic) {
            MarkBodyDirty(b);
            return;
        }
        bool wake = false;
        if (b.useGravity != a.useGravity) {
            ApplyGravityFlag(b);
            wake = true;
        }
        if (b.drag != a.drag || b.angularDrag != a.angularDrag) ApplyDamping(b, lastStep);
        if (b.constraints != a.constraints) {
            ApplyFactors(b);
            s.body->updateInertiaTensor();
            wake = true;
        }
        if (b.collisionDetectionMode != a.ccd) ApplyCcd(b);
        // Equal poses keep a stale previous one from being blended in when interpolation is
        // switched on.
        if (b.interpolation != a.interpolation) s.prevPose = s.currPose = s.body->getWorldTransform();
        // A sleeping body would not react to restored gravity or a freed axis.
        if (wake) s.body->activate(true);
        int layer = BodyLayer(b);
        if (layer != s.info.layer) {
            s.info.layer = layer;
            if (auto* proxy = s.body->getBroadphaseHandle())
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        }
        Remember(b);
    }

    // A kinematic body follows its transform; a dynamic one moved from outside is teleported.
    void FollowTransform(Rigidbody& b)
    {
        auto& s = *b.state;
        // Writes made by the simulation record the version, so a difference here means something
        // else moved the transform, directly or through a parent.
        if (!s.inWorld || s.xf->Version() == s.writtenVersion) return;
        // Stored before the finite check, so a bad pose is skipped once and looked at again when
        // the transform next changes. Velocity is left alone: a teleported body goes on moving.
        s.writtenVersion = s.xf->Version();
        Vector3 p = s.xf->GetPosition();
        Quaternion q = s.xf->GetRotation();
        if (!IsFinite(p) || !IsFinite(q)) return;
        btTransform pose = ToBt(p, q) * s.offset;
        s.body->setCenterOfMassTransform(pose);
        s.body->setInterpolationWorldTransform(pose);
        s.prevPose = s.currPose = pose;
        s.body->activate(true);
        // Queries can run before the next step, so the broadphase box has to match the new pose
        // now.
        world.updateSingleAabb(s.body.get());
        for (Collider* c : s.colliders)
            if (c->state->trigger) FollowBody(*c, s);
    }

    // ------------------------------------------------------------ colliders

    Rigidbody* FindOwner(const Collider& c) const
    {
        // The search starts at the collider's own object. Bodies that are not registered are
        // passed over, so the collider can fall to one higher up.
        for (const Transform* t = c.transform(); t; t = t->GetParent())
            for (Component* comp : t->gameObject()->Components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp))
                    if (Owns(rb->state->reg)) return rb;
        return nullptr;
    }

    static btTransform RelativePose(const Collider& c, const Rigidbody& owner)
    {
        // Returns an exact identity and spares the common case the rounding of inverting and
        // multiplying world poses.
        if (c.gameObject() == owner.gameObject()) return btTransform::getIdentity();
        // The collider as seen from the body: a body at (10, 0, 0) and a collider at (10, 2, 0),
        // both unrotated, give (0, 2, 0).
        return WorldPose(owner.transform()).inverse() * WorldPose(c.transform());
    }

    // Takes the object out but keeps it allocated for the next placement. The flag makes a second
    // call harmless.
    void RemoveOwnObject(ColliderState& s)
    {
        if (s.objectInWorld) {
            world.removeCollisionObject(s.object.get());
            s.objectInWorld = false;
        }
    }

    void FollowBody(Collider& c, const BodyState& bs)
    {
        auto& s = *c.state;
        if (!s.objectInWorld) return;
        s.object->setWorldTransform(bs.body->getWorldTransform() * s.relToBody);
        world.updateSingleAabb(s.object.get());
    }

    // Static colliders and triggers are objects of their own: put one where its collider is.
    void PlaceOwnObject(Collider& c)
    {
        auto& s = *c.state;
        // Removing and adding again gives the object a new broadphase proxy, so its pairs are made
        // with the info set below.
        RemoveOwnObject(s);
        BodyState* bs = s.owner ? s.owner->state.get() : nullptr;
        // A solid collider under a body is part of the body's shape and needs no object of its
        // own.
        if (!s.hasShape || (bs && !s.trigger) || !Live(&c)) return;
        if (bs && !bs->inWorld) return; // placed when the body is rebuilt
        if (!s.object) s.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *s.object;
        o.setCollisionShape(s.built.shape.get());
        int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        btTransform local(btQuaternion::getIdentity(), s.built.centroid);
        if (bs) {
            // A body's trigger is moved by FollowBody and not by the solver, so it is kinematic
            // and kept from falling asleep.
            o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            o.forceActivationState(DISABLE_DEACTIVATION);
            // The inverse offset goes from the object's frame to the centre of mass. With offset
            // (0, 1, 0), rel (0, 2, 0) and no centroid shift this is (0, 1, 0), so a body at (5,
            // 1, 0) puts the trigger at (5, 2, 0), two above the object at (5, 0, 0).
            s.relToBody = bs->offset.inverse() * s.rel * local;
            o.setWorldTransform(bs->body->getWorldTransform() * s.relToBody);
        } else {
            o.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            o.forceActivationState(ACTIVE_TAG);
            Vector3 p = s.xf->GetPosition();
            Quaternion q = s.xf->GetRotation();
            if (!IsFinite(p) || !IsFinite(q)) {
                s.attached = false; // tried again once the transform moves
                return;
            }
            o.setWorldTransform(ToBt(p, q) * local);
        }
        // Filled in before the object is added, because the pair filter reads it during the add.
        s.info.body = s.owner;
        s.info.collider = &c;
        s.info.children = nullptr;
        s.info.trigger = s.trigger;
        s.info.dynamic = false;
        s.info.layer = s.layer;
        o.setUserPointer(&s.info);
        world.addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        s.objectInWorld = true;
    }

    // Must run while trigger and shape still hold their old values: they decide whether the body
    // was using this collider, and the body has to let go of the shape before it is replaced.
    void Detach(Collider& c)
    {
        auto& s = *c.state;
        RemoveOwnObject(s);
        s.attached = false;
        if (!s.owner) return;
        auto& bs = *s.owner->state;
        bs.colliders.erase(std::remove(bs.colliders.begin(), bs.colliders.end(), &c), bs.colliders.end());
        // Removing a trigger leaves the body's shape alone; removing a solid collider sends the
        // body to a rebuild.
        if (std::find(bs.children.begin(), bs.children.end(), &c) != bs.children.end() || !s.trigger) MarkBodyDirty(*s.owner);
        s.owner = nullptr;
    }

    // A solid collider takes effect when the body is rebuilt. A trigger is placed at once if the
    // body is in the world, and otherwise by Rebuild.
    void Attach(Collider& c, Rigidbody* owner)
    {
        auto& s = *c.state;
        s.owner = owner;
        s.attached = true;
        if (owner) {
            owner->state->colliders.push_back(&c);
            s.rel = RelativePose(c, *owner);
            if (!s.trigger) MarkBodyDirty(*owner);
            else PlaceOwnObject(c);
        } else {
            PlaceOwnObject(c);
        }
    }

    bool BuildShape(Collider& c, Vector3 scale, bool forBody)
    {
        auto& s = *c.state;
        ColliderShape shape;
        bool ok = false;
        World::Get().SafeCall(&c, "BuildShape", [&] { ok = c.BuildShape(scale, forBody, shape); });
        // Frees the previous shape, so nothing in the world may point to it by now;
        // ResolveCollider calls Detach beforehand.
        s.built = std::move(shape);
        // A collider left without a shape stays attached but takes no part in the world, and
        // ResolveCollider tries to build it again whenever it looks at it.
        s.hasShape = ok && s.built.shape;
        s.builtForBody = forBody;
        if (s.hasShape) s.built.shape->setUserPointer(&c);
        if (forBody && !s.warnedConcave)
            if (auto* mc = dynamic_cast<MeshCollider*>(&c); mc && !mc->convex && s.hasShape) {
                Debug::LogWarning("MeshCollider on \"" + c.gameObject()->name +
                                  "\" is not convex; it moves with a rigid body, so its convex hull is used");
                s.warnedConcave = true;
            }
        return s.hasShape;
    }

    // Everything about one collider: its owner, shape, trigger flag, layer and pose.
    void ResolveCollider(Collider& c)
    {
        auto& s = *c.state;
        s.pending = false;
        // Noted before the work starts, so CheckCollider leaves the collider alone until its
        // transform changes again.
        s.seenVersion = s.xf->Version();
        Rigidbody* owner = FindOwner(c);
        Vector3 scale = Abs(s.xf->GetLossyScale());
        Collider::ShapeKey key = c.Key();
        bool trigger = c.isTrigger;
        int layer = c.gameObject()->layer;
        // Gaining or losing a body also forces a new shape, since a mesh that is not convex is
        // built as a convex hull under a body.
        bool reshape = !s.hasShape || !(key == s.key) || !(scale == s.scale) || s.builtForBody != (owner != nullptr);
        // A structural change goes through detach and attach. Otherwise just the layer or the pose
        // is updated further down, without touching the shape.
        if (reshape || !s.attached || owner != s.owner || trigger != s.trigger) {
            Detach(c);
            s.trigger = trigger;
            s.layer = layer;
            if (reshape) {
                s.key = key;
                s.scale = scale;
                BuildShape(c, scale, owner != nullptr);
            }
            Attach(c, owner);
            return;
        }
        if (layer != s.layer) {
            s.layer = layer;
            s.info.layer = layer;
            if (s.objectInWorld)
                if (auto* proxy = s.object->getBroadphaseHandle())
                    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        }
        if (owner) {
            btTransform rel = RelativePose(c, *owner);
            // Without the tolerance, rounding alone would rebuild a body over and over. s.rel
            // keeps the pose last used, so slow drift adds up against it until it passes the
            // limit.
            if (SamePose(rel, s.rel, POSE_TOLERANCE)) return;
            s.rel = rel;
            if (!s.trigger) MarkBodyDirty(*owner);
            else PlaceOwnObject(c);
        } else if (s.objectInWorld) {
            Vector3 p = s.xf->GetPosition();
            Quaternion q = s.xf->GetRotation();
            if (!IsFinite(p) || !IsFinite(q)) return;
            // A static collider that moved keeps its object and is put in the new place, centroid
            // shift included.
            s.object->setWorldTransform(ToBt(p, q) * btTransform(btQuaternion::getIdentity(), s.built.centroid));
            world.updateSingleAabb(s.object.get());
        }
    }

    // With fields false this is the cheap check used before queries: marks and transform versions.
    // With fields true it also compares the shape key, trigger flag and layer with what was last
    // applied.
    void CheckCollider(Collider& c, bool fields)
    {
        auto& s = *c.state;
        bool look = s.pending || s.xf->Version() != s.seenVersion;
        if (!look && fields)
            look = !(c.Key() == s.key) || c.isTrigger != s.trigger || c.gameObject()->layer != s.layer;
        if (look) ResolveCollider(c);
    }

    // ------------------------------------------------------------ sync

    void Flush()
    {
        // The order within a round matters: resolving colliders marks bodies dirty, rebuilding
        // bodies gives joints something to connect, and joints come last.
        if (!pending) return;
        // Building may mark more work; a few rounds settle it.
        for (int round = 0; round < 4 && pending; ++round) {
            // Cleared before the work, so that anything marked during the round starts another. A
            // new body with one collider is attached and rebuilt in the first round, and the
            // second finds nothing left and ends the loop.
            pending = false;
            // Indexed loops stay valid if a list grows while a collider or body is being
            // processed.
            for (size_t i = 0; i < colliders.size(); ++i)
                if (colliders[i]->state->pending) ResolveCollider(*colliders[i]);
            for (size_t i = 0; i < bodies.size(); ++i)
                if (bodies[i]->state->shapeDirty) Rebuild(*bodies[i]);
            bool jointsWaiting = false;
            for (size_t i = 0; i < joints.size(); ++i) {
                jointLinks.TryBuild(*joints[i], false);
                if (!joints[i]->state->constraint) jointsWaiting = true;
            }
            // Joints that wait for a body are tried again when a body is built.
            if (jointsWaiting && !pending) break;
        }
    }

    // The lighter sync used before queries. Bodies follow their transforms last, when the second
    // Flush has rebuilt them and their offsets are current. Changed fields of bodies and joints
    // wait for SyncAll.
    void SyncTransforms()
    {
        Flush();
        for (size_t i = 0; i < colliders.size(); ++i) CheckCollider(*colliders[i], false);
        Flush();
        for (size_t i = 0; i < bodies.size(); ++i) FollowTransform(*bodies[i]);
    }

    // Before a step: every authored field, layer and transform.
    // Objects marked for destruction leave the simulation at once (they are freed at the end of the
    // frame; a frame may hold more steps).
    void RetireDestroyed()
    {
        for (size_t i = 0; i < colliders.size(); ++i) {
            Collider& c = *colliders[i];
            if (c.state->objectInWorld && !Live(&c)) RemoveOwnObject(*c.state);
        }
        // The Flush that follows in SyncAll calls Rebuild, which sees that the body is no longer
        // live and leaves it out.
        for (size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->state->inWorld && !Live(bodies[i])) MarkBodyDirty(*bodies[i]);
    }

    // Marked work is settled first so that the field checks see finished bodies. Those checks may
    // mark bodies again, which the second Flush rebuilds, and transforms are followed once shapes
    // and offsets are final.
    void SyncAll()
    {
        ApplyGravity();
        RetireDestroyed();
        Flush();
        for (size_t i = 0; i < colliders.size(); ++i) CheckCollider(*colliders[i], true);
        for (size_t i = 0; i < bodies.size(); ++i) CheckBodyFields(*bodies[i]);
        for (size_t i = 0; i < joints.size(); ++i) {
            Joint& j = *joints[i];
            // A changed joint is taken apart here and made anew below.
            if (j.state->constraint && jointLinks.Changed(j)) jointLinks.TearDown(j);
        }
        Flush();
        // Needed besides Flush, which does nothing when no work is pending.
        for (size_t i = 0; i < joints.size(); ++i) jointLinks.TryBuild(*joints[i], true);
        for (size_t i = 0; i < bodies.size(); ++i) FollowTransform(*bodies[i]);
    }

    // Brings one body and its colliders up to date between steps, with the authored fields
    // included.
    void RefreshBody(Rigidbody& b)
    {
        Flush();
        auto& s = *b.state;
        if (!Owns(s.reg)) return;
        CheckBodyFields(b);
        for (size_t i = 0; i < s.colliders.size(); ++i) CheckCollider(*s.colliders[i], true);
        Flush();
        FollowTransform(b);
    }

    // ------------------------------------------------------------ step

    void UpdateWriteOrder()
    {
        // Sorting is skipped while neither the set of bodies nor a rebuild has called for it.
        if (!writeOrderDirty) return;
        writeOrder = bodies;
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](Rigidbody* x, Rigidbody* y) { return x->state->depth < y->state->depth; });
        writeOrderDirty = false;
    }

    void WritePose(BodyState& s, const btTransform& pose)
    {
        // Turns the pose of the centre of mass back into that of the object. A body at (5, 1, 0)
        // with offset (0, 1, 0) and no rotation writes (5, 0, 0).
        btTransform obj = pose * s.offset.inverse();
        s.xf->SetPositionAndRotation(FromBt(obj.getOrigin()), FromBt(obj.getRotation()));
        // Read after the write, so the change is known as the simulation's own and FollowTransform
        // does not return it as a teleport.
        s.writtenVersion = s.xf->Version();
    }

    // Writing a body's transform also moves the colliders below it, but their pose relative to the
    // body is unchanged. Without this, CheckCollider would resolve them again after each write.
    void MarkCollidersSeen(BodyState& s)
    {
        for (Collider* c : s.colliders) c->state->seenVersion = c->state->xf->Version();
    }

    // Dynamic bodies write their simulated pose, parents before children (a child written first
    // would be moved again by its parent).
    void WriteBack()
    {
        UpdateWriteOrder();
        for (Rigidbody* b : writeOrder) {
            auto& s = *b->state;
            // Kinematic bodies take their pose from the transform, so nothing is written back to
            // it.
            if (!s.inWorld || s.applied.isKinematic) continue;
            bool active = s.body->isActive();
            bool moved = s.xf->Version() != s.writtenVersion; // by a parent written just now
            s.currPose = s.body->getWorldTransform();
            // A body at rest is skipped, but not in the step where it falls asleep, so its final
            // pose is written. One carried along by a parent's write is put back where the
            // simulation has it.
            if (!active && !s.wasActive && !moved) continue;
            s.wasActive = active;
            WritePose(s, s.currPose);
            MarkCollidersSeen(s);
            for (Collider* c : s.colliders)
                if (c->state->trigger) FollowBody(*c, s);
        }
    }

    // Bodies with interpolation show a pose between the last two steps (or carried forward); bodies
    // below them that do not interpolate are put back where the simulation has them.
    void WriteInterpolated()
    {
        UpdateWriteOrder();
        double step = lastStep > 0 ? double(lastStep) : 0.02;
        // Share of a step passed since the last one: step 0.02, last step at 1.00 and clock at
        // 1.005 give 0.25. Interpolate then shows a quarter of the way from the previous to the
        // current pose, and Extrapolate carries the current pose 0.005 seconds ahead.
        btScalar f = btScalar(std::clamp((World::Get().ScaledClock() - stepsClock) / step, 0.0, 1.0));
        // A body moved from outside since the step keeps that pose (taken over at the next step).
        // Decided before writing, since writing a parent moves its children too.
        std::vector<Rigidbody*>& inSync = scratch;
        inSync.clear();
        bool any = false;
        for (Rigidbody* b : writeOrder) {
            auto& s = *b->state;
            if (!s.inWorld || s.applied.isKinematic || s.xf->Version() != s.writtenVersion) continue;
            inSync.push_back(b);
            any = any || s.applied.interpolation != RigidbodyInterpolation::None;
        }
        // Without an interpolating body the transforms already hold the poses from WriteBack.
        if (!any) return;
        for (Rigidbody* b : inSync) {
            auto& s = *b->state;
            // A body that does not interpolate but was moved by its parent's write just now goes
            // back to this pose.
            btTransform pose = s.currPose;
            if (s.applied.interpolation == RigidbodyInterpolation::Interpolate) {
                pose.setOrigin(s.prevPose.getOrigin().lerp(s.currPose.getOrigin(), f));
                pose.setRotation(s.prevPose.getRotation().slerp(s.currPose.getRotation(), f));
            } else if (s.applied.interpolation == RigidbodyInterpolation::Extrapolate) {
                btTransformUtil::integrateTransform(s.currPose, s.body->getLinearVelocity(), s.body->getAngularVelocity(),
                                                    f * btScalar(step), pose);
            } else if (s.xf->Version() == s.writtenVersion) {
                continue; // not interpolated and not moved by a parent just now
            }
            WritePose(s, pose);
            MarkCollidersSeen(s);
        }
    }

    void Step(float dt)
    {
        SyncAll();
        // Damping was computed for the old step length, so it is redone before the world moves.
        if (dt != lastStep) {
            lastStep = dt;
            for (Rigidbody* b : bodies)
                if (b->state->inWorld) ApplyDamping(*b, dt);
        }
        for (Rigidbody* b : bodies) {
            auto& s = *b->state;
            // Taken after SyncAll, so a teleport made since the last step is not shown as a glide
            // from the old place.
            if (s.inWorld) s.prevPose = s.body->getWorldTransform();
        }
        // With 0 substeps Bullet advances by exactly dt in one step and keeps no time of its own;
        // the world's clock decides when steps happen.
        world.stepSimulation(dt, 0);
        ++stepCount;
        stepsClock += double(dt);
        WriteBack();
        // Runs last, so code reached from here finds the transforms already at their new poses.
        triggers.Dispatch(dispatcher);
    }

    // ------------------------------------------------------------ queries

    std::vector<RaycastHit> Ray(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask,
                                QueryTriggerInteraction q, bool all)
    {
        Vector3 dir = direction.Normalized();
        // A direction too short to normalize, bad numbers and a distance that is zero, negative or
        // NaN give no hits, before any work is spent on syncing.
        if (dir == Vector3::zero() || !IsFinite(origin) || !IsFinite(dir) || !(maxDistance > 0)) return {};
        SyncTransforms();
        return CastRay(world, origin, dir, maxDistance, mask, QueriesHitTriggers(q), all);
    }

    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask, QueryTriggerInteraction q)
    {
        SyncTransforms();
        return OverlapShape(world, shape, pose, mask, QueriesHitTriggers(q));
    }
};

// ---------------------------------------------------------------- public face

PhysicsSystem::PhysicsSystem() : impl(std::make_unique<Impl>())
{
    // Must change before the first component registers, so that registrations from an earlier
    // instance stop matching.
    ++g_generation;
    // Starts at the current time; from zero, the time before this system existed would count as
    // steps still due.
    impl->stepsClock = World::Get().ScaledClock();
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Get()
{
    if (!g_instance) {
        g_instance = new PhysicsSystem();
        World::Get().AddSystem(g_instance);
    }
    return *g_instance;
}

// For callers that must not create the system; null when there is none.
PhysicsSystem* PhysicsSystem::Existing() { return g_instance; }

bool PhysicsSystem::Install(const std::string& assetsRoot)
{
    // Creates the system and adds it to the world even if the settings then fail to load.
    Get();
    return Physics::LoadSettings(assetsRoot + "/Settings/Physics.json");
}

void PhysicsSystem::PollInput()
{
    // The interpolated pose is written after the frame's last step, or now when no step is due.
    double step = double(Time::fixedDeltaTime);
    double due = World::Get().ScaledClock() - impl->stepsClock;
    // The small addition keeps rounding from losing a step: 0.06 seconds due at 0.02 may divide to
    // just under 3. With 0.05 due the result is 2 steps and 0.01 seconds are left over.
    impl->stepsLeftInFrame = step > 0 ? int(std::floor((due + 1e-9) / step)) : 0;
    if (impl->stepsLeftInFrame <= 0) {
        impl->stepsLeftInFrame = 0;
        impl->WriteInterpolated();
    }
}

void PhysicsSystem::FixedStep(float dt)
{
    if (!(dt > 0)) return;
    impl->Step(dt);
    // Reaches zero on the last step PollInput expected, so earlier steps of the same frame do not
    // write poses that would be replaced at once.
    if (impl->stepsLeftInFrame > 0 && --impl->stepsLeftInFrame == 0) impl->WriteInterpolated();
}

void PhysicsSystem::Register(Rigidbody* b)
{
    auto& s = *b->state;
    if (Owns(s.reg)) return;
    Impl::AddTo(impl->bodies, b, s.reg);
    s.xf = b->transform();
    s.shapeDirty = true;
    // A body registered again starts from its transform and at rest, not from the pose and
    // velocity it had before.
    s.built = false;
    s.colliders.clear();
    s.children.clear();
    impl->pending = true;
    impl->writeOrderDirty = true;
    // Colliders below may belong to this body now.
    for (Collider* c : b->gameObject()->GetComponentsInChildren<Collider>())
        if (Owns(c->state->reg)) c->state->pending = true;
}

void PhysicsSystem::Unregister(Rigidbody* b)
{
    auto& s = *b->state;
    // The instance this was registered with is gone and has already let go of it, so just the flag
    // is cleared.
    if (!Owns(s.reg)) {
        s.reg.registered = false;
        return;
    }
    // The body leaves the world before its shape is taken away, and the colliders are released
    // before the list entry goes.
    impl->RemoveBodyFromWorld(s);
    if (s.body) s.body->setCollisionShape(&impl->empty);
    s.compound.reset();
    s.children.clear();
    s.info.children = nullptr;
    for (Collider* c : s.colliders) {
        // They fall to an ancestor's body or become static at the next flush.
        impl->RemoveOwnObject(*c->state);
        c->state->owner = nullptr;
        c->state->attached = false;
        c->state->pending = true;
    }
    s.colliders.clear();
    Impl::RemoveFrom(impl->bodies, b, s.reg);
    impl->pending = true;
    // The sorted copy still holds this pointer and must be made again before it is used.
    impl->writeOrderDirty = true;
}

void PhysicsSystem::Register(Collider* c)
{
    auto& s = *c->state;
    if (Owns(s.reg)) return;
    Impl::AddTo(impl->colliders, c, s.reg);
    s.xf = c->transform();
    s.pending = true;
    // Drops an owner left from an earlier registration; the next Flush finds the right one.
    s.owner = nullptr;
    impl->pending = true;
}

void PhysicsSystem::Unregister(Collider* c)
{
    auto& s = *c->state;
    if (!Owns(s.reg)) {
        s.reg.registered = false;
        return;
    }
    // Comes first, while the owner is still known, so that the body gives up this collider's shape
    // before the collider may go away.
    impl->Detach(*c);
    impl->triggers.Drop(*c);
    Impl::RemoveFrom(impl->colliders, c, s.reg);
}

void PhysicsSystem::Register(Joint* j)
{
    auto& s = *j->state;
    if (Owns(s.reg)) return;
    Impl::AddTo(impl->joints, j, s.reg);
    impl->pending = true;
}

void PhysicsSystem::Unregister(Joint* j)
{
    auto& s = *j->state;
    if (!Owns(s.reg)) {
        s.reg.registered = false;
        return;
    }
    // The constraint leaves the world before the joint is taken off the list.
    impl->jointLinks.TearDown(*j);
    Impl::RemoveFrom(impl->joints, j, s.reg);
}

void PhysicsSystem::Flush() { impl->Flush(); }
void PhysicsSystem::SyncTransforms() { impl->SyncTransforms(); }
void PhysicsSystem::RefreshBody(Rigidbody& body) { impl->RefreshBody(body); }

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                            QueryTriggerInteraction triggers)
{
    auto hits = impl->Ray(origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    // hit is left as it was when the ray meets nothing.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                  uint32_t layerMask, QueryTriggerInteraction triggers)
{
    return impl->Ray(origin, direction, maxDistance, layerMask, triggers, true);
}

std::vector<Collider*> PhysicsSystem::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers)
{
    Vector3 half = Abs(halfExtents);
    if (!IsFinite(center) || !IsFinite(half) || !IsFinite(orientation)) return {};
    btBoxShape box(ToBt(half));
    box.setMargin(0); // the exact box, corners included
    // A quaternion that is not of unit length would bend the box's rotation, so it is normalized
    // here.
    return impl->Overlap(box, ToBt(center, orientation.Normalized()), layerMask, triggers);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                                    QueryTriggerInteraction triggers)
{
    if (!IsFinite(position) || !std::isfinite(radius)) return {};
    btSphereShape sphere(std::fabs(radius));
    return impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), layerMask, triggers);
}

void PhysicsSystem::RefilterPairs()
{
    // New proxies: pairs are made again under the current collision matrix, in both directions.
    auto& objects = impl->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) impl->world.refreshBroadphaseProxy(objects[i]);
}

Bounds PhysicsSystem::ColliderBounds(const Collider& c)
{
    // Finishes marked work but does not look for moved transforms, so the bounds belong to the
    // poses last synced.
    impl->Flush();
    auto& s = *c.state;
    // The answer for a collider that is not registered, has no shape or is not in the world: a box
    // of zero size at its transform.
    Bounds out(c.transform()->GetPosition(), Vector3::zero());
    if (!Owns(s.reg) || !s.hasShape) return out;
    btVector3 mn, mx;
    if (s.objectInWorld) {
        s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), mn, mx);
    } else if (s.owner && s.owner->state->inWorld) {
        auto& bs = *s.owner->state;
        // Undoing the offset leads from the centre of mass to the object; rel and the centroid
        // then lead to this shape, which has no object of its own inside the body.
        btTransform pose = bs.body->getWorldTransform() * bs.offset.inverse() * s.rel *
                           btTransform(btQuaternion::getIdentity(), s.built.centroid);
        s.built.shape->getAabb(pose, mn, mx);
    } else {
        return out;
    }
    out.SetMinMax(FromBt(mn), FromBt(mx));
    return out;
}

Rigidbody* PhysicsSystem::AttachedBody(const Collider& c)
{
    impl->Flush();
    if (!Owns(c.state->reg)) return nullptr;
    impl->CheckCollider(const_cast<Collider&>(c), true); // re-parented since the last step?
    // The check may have moved the collider to another body and marked bodies for rebuilding, so
    // that is settled before the owner is returned.
    impl->Flush();
    return c.state->owner;
}

long PhysicsSystem::StepCount() const { return impl->stepCount; }
btDiscreteDynamicsWorld& PhysicsSystem::BulletWorld() { return impl->world; }

} // namespace engine
