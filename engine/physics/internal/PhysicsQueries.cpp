/*
 * Answers ray and overlap queries by running Bullet's own tests with callbacks that map collision
 * objects back to colliders. Filtering happens twice: on whole objects in the broadphase, then on
 * the collider that was hit, since the shapes of a compound can differ in layer. The callbacks
 * only gather raw hits, possibly several for one collider; CastRay and OverlapShape then sort them
 * into a repeatable order and drop the repeats.
 */
#include "engine/physics/internal/PhysicsQueries.h"

#include "engine/core/GameObject.h"
#include "engine/physics/internal/PhysicsState.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A collider a query may report.
bool Reportable(const Collider* c, uint32_t layerMask, bool hitTriggers)
{
    // Colliders marked for destruction may still be in the simulation, so they are left out here.
    if (!c || !Live(c)) return false;
    if (c->state->trigger && !hitTriggers) return false;
    int layer = c->gameObject()->layer;
    // The range test comes first because shifting a 32-bit mask by a negative amount or by 32 or
    // more is undefined; a layer outside 0 to 31 is not reported.
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
}

bool BroadphaseAccepts(const btBroadphaseProxy* proxy, uint32_t layerMask, bool hitTriggers)
{
    auto* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info) return false;
    if (info->trigger && !hitTriggers) return false;
    // Compounds are filtered child by child.
    return !info->collider || Reportable(info->collider, layerMask, hitTriggers);
}

// Gathers the colliders touching the query object. Bullet calls it per contact point, so found can
// hold a collider several times until OverlapShape removes the repeats.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject* query, uint32_t mask, bool triggers) : query(query), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return BroadphaseAccepts(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // A positive distance is a gap: Bullet also reports points that are merely close. Exactly
        // 0 counts as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the query object on either side, so the other side and its matching
        // child index are picked together.
        bool otherIs1 = w0->getCollisionObject() == query;
        const btCollisionObject* other = otherIs1 ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* info = InfoOf(other);
        if (!info) return 0;
        Collider* c = info->ColliderAt(otherIs1 ? index1 : index0);
        if (Reportable(c, mask, triggers)) found.push_back(c);
        return 0;
    }
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*> found;
};

// Whether a point lies inside a convex shape (a ray starting there does not hit it).
bool PointInside(const btCollisionShape* shape, const btTransform& pose, const btVector3& point)
{
    if (!shape || !shape->isConvex()) return false;
    btGjkEpaSolver2::sResults results;
    // Negative means strictly inside, so a ray starting exactly on the surface can still hit.
    return btGjkEpaSolver2::SignedDistance(point, 0, static_cast<const btConvexShape*>(shape), pose, results) < 0;
}

// Long rays lose precision in Bullet's hit fraction; nothing lies beyond the world's bounds.
float RayLength(btCollisionWorld& world, Vector3 origin, float maxDistance)
{
    btVector3 mn, mx;
    world.getBroadphase()->getBroadphaseAabb(mn, mx);
    btVector3 o = ToBt(origin);
    btScalar far = 0;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner((i & 1) ? mx.x() : mn.x(), (i & 2) ? mx.y() : mn.y(), (i & 4) ? mx.z() : mn.z());
        // The farthest corner bounds the distance to every point in the box. With bounds of -1000
        // to 1000 on each axis and the origin at 0 this gives about 1732, so an infinite
        // maxDistance becomes about 1733.
        far = std::max(far, (corner - o).length());
    }
    far += 1;
    if (!std::isfinite(far)) far = 1e6f;
    return std::min(maxDistance, far);
}

// Collects ray hits as fractions of the ray's length. from must be the same point that is given to
// rayTest, because StartsInside tests it.
struct RayCallback : public btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    uint32_t mask;
    bool triggers;
    bool all;
    std::vector<std::pair<btScalar, std::pair<Collider*, btVector3>>> hits; // fraction, collider, normal

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BroadphaseAccepts(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        auto* info = InfoOf(r.m_collisionObject);
        if (!info) return m_closestHitFraction;
        // Without local shape info the index is -1, which is enough for an object with a single
        // collider; for a compound, Bullet puts the child index in m_triangleIndex.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = info->ColliderAt(child);
        if (!Reportable(c, mask, triggers)) return m_closestHitFraction;
        // Only a hit in the first 1e-4 of the ray (0.1 units of 1000) is checked for a start
        // inside. Returning the unchanged fraction keeps the search open for colliders behind it.
        if (r.m_hitFraction <= btScalar(1e-4) && StartsInside(*r.m_collisionObject, *info, child)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_hitFraction, {c, n}});
        // Lowering the closest fraction lets Bullet skip anything farther. When all hits are
        // wanted it stays at its initial value, so that a near hit does not hide those behind it.
        if (!all) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        } else {
            m_collisionObject = r.m_collisionObject;
        }
        return all ? m_closestHitFraction : r.m_hitFraction;
    }

    bool StartsInside(const btCollisionObject& o, const PhysicsObjectInfo& info, int child) const
    {
        const btCollisionShape* shape = o.getCollisionShape();
        btTransform pose = o.getWorldTransform();
        if (info.children && shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            if (child < 0 || child >= compound->getNumChildShapes()) return false;
            // A child's transform is relative to the compound, so it is applied after the object's
            // world pose.
            pose = pose * compound->getChildTransform(child);
            shape = compound->getChildShape(child);
        }
        return PointInside(shape, pose, from);
    }
};

} // namespace

bool QueriesHitTriggers(QueryTriggerInteraction q)
{
    // Any setting other than Collide and UseGlobal leaves triggers out.
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

std::vector<RaycastHit> CastRay(btCollisionWorld& world, Vector3 origin, Vector3 dir, float maxDistance,
                                uint32_t layerMask, bool hitTriggers, bool all)
{
    std::vector<RaycastHit> out;
    float length = RayLength(world, origin, maxDistance);
    RayCallback cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.all = all;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world.rayTest(cb.from, cb.to, cb);
    // Bullet's traversal order is not a defined one, so equal fractions are settled by creation
    // order.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second.first->Serial() < y.second.first->Serial();
    });
    std::vector<Collider*> seen;
    for (auto& [fraction, hit] : cb.hits) {
        // The hits are sorted by now, so the first one seen for a collider is its nearest.
        if (std::find(seen.begin(), seen.end(), hit.first) != seen.end()) continue;
        seen.push_back(hit.first);
        RaycastHit h;
        // Fractions refer to the clamped length, not to maxDistance: 0.25 of a 40-unit ray is a
        // distance of 10. This relies on dir being a unit vector.
        h.distance = float(fraction) * length;
        h.point = origin + dir * h.distance;
        h.normal = FromBt(hit.second).Normalized();
        h.collider = hit.first;
        out.push_back(h);
        if (!all) break;
    }
    return out;
}

std::vector<Collider*> OverlapShape(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose,
                                    uint32_t layerMask, bool hitTriggers)
{
    // A temporary object that is not added to the world; it borrows the caller's shape for the
    // length of the test.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb(&query, layerMask, hitTriggers);
    world.contactTest(&query, cb);
    // Sorting brings repeats next to each other, which std::unique needs.
    std::sort(cb.found.begin(), cb.found.end(), [](Collider* x, Collider* y) { return x->Serial() < y->Serial(); });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return cb.found;
}

} // namespace engine
