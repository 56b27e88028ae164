/*
 * Turns the contacts Bullet holds into trigger enter and exit callbacks. Dispatch gathers the
 * pairs touching now, compares them with the pairs kept from the previous call and delivers the
 * differences, exits before enters. Pairs hold object ids rather than pointers, because a callback
 * may destroy either collider before the next delivery.
 */
#include "engine/physics/internal/TriggerTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Works from a copy of the component ids, since a callback may add or remove components and so
// invalidate the list. Both ids are resolved again on every turn; once the other collider is gone,
// the remaining components are not called.
void Notify(GameObject* go, ObjectId otherId, bool enter)
{
    std::vector<ObjectId> ids;
    for (Component* c : go->Components()) ids.push_back(c->Id());
    for (ObjectId id : ids) {
        auto* comp = static_cast<Component*>(ObjectTable::Get().Resolve(id));
        auto* other = static_cast<Collider*>(ObjectTable::Get().Resolve(otherId));
        if (!comp || !other || !Live(comp) || !comp->isActiveAndEnabled()) continue;
        if (enter) World::Get().SafeCall(comp, "OnTriggerEnter", [&] { comp->OnTriggerEnter(*other); });
        else World::Get().SafeCall(comp, "OnTriggerExit", [&] { comp->OnTriggerExit(*other); });
    }
}

// The objects told about a collider's contact: its own, and its body's when that is another.
std::vector<ObjectId> Recipients(const Collider& c)
{
    std::vector<ObjectId> out{c.gameObject()->Id()};
    Rigidbody* owner = c.state->owner;
    if (owner && owner->gameObject() != c.gameObject()) out.push_back(owner->gameObject()->Id());
    return out;
}

} // namespace

std::vector<TriggerTracker::Pair> TriggerTracker::Touching(btDispatcher& dispatcher)
{
    std::vector<Pair> now;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* a = InfoOf(m->getBody0());
        auto* b = InfoOf(m->getBody1());
        if (!a || !b || !(a->trigger || b->trigger)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // A manifold can keep points whose shapes have moved slightly apart; those do not
            // count as touching.
            if (pt.getDistance() > 0) continue;
            Collider* ca = a->ColliderAt(pt.m_index0);
            Collider* cb = b->ColliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // Puts the older collider first, so serials 9 and 4 give the same pair as 4 and 9
            // whichever way Bullet orders the bodies.
            if (ca->Serial() > cb->Serial()) std::swap(ca, cb);
            now.push_back({ca->Serial(), cb->Serial(), ca->Id(), cb->Id()});
        }
    }
    // The sorted order serves both std::unique here and std::set_difference in Dispatch.
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    return now;
}

void TriggerTracker::Deliver(const Pair& p, bool enter)
{
    auto* a = static_cast<Collider*>(ObjectTable::Get().Resolve(p.a));
    auto* b = static_cast<Collider*>(ObjectTable::Get().Resolve(p.b));
    if (!Live(a) || !Live(b)) return;
    // Both lists are made before any callback runs, as a and b may dangle afterwards.
    auto toA = Recipients(*a);
    auto toB = Recipients(*b);
    for (ObjectId go : toA)
        if (auto* g = static_cast<GameObject*>(ObjectTable::Get().Resolve(go))) Notify(g, p.b, enter);
    for (ObjectId go : toB)
        if (auto* g = static_cast<GameObject*>(ObjectTable::Get().Resolve(go))) Notify(g, p.a, enter);
}

void TriggerTracker::Dispatch(btDispatcher& dispatcher)
{
    std::vector<Pair> now = Touching(dispatcher);
    if (now.empty() && pairs.empty()) return;
    std::vector<Pair> exits, enters;
    std::set_difference(pairs.begin(), pairs.end(), now.begin(), now.end(), std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), pairs.begin(), pairs.end(), std::back_inserter(enters));
    // Stored before the callbacks so that a Drop made from one of them edits the new set. With A-B
    // before and B-C now, A-B exits and then B-C enters.
    pairs = std::move(now);
    // Callbacks may create, move or destroy anything; pairs are looked up again for each call.
    for (const Pair& p : exits) Deliver(p, false);
    for (const Pair& p : enters) Deliver(p, true);
}

// Forgets a collider's pairs without sending exits; if it is still touching at the next Dispatch,
// it enters again. Erasing this way keeps the rest sorted.
void TriggerTracker::Drop(const Collider& c)
{
    ObjectId id = c.Id();
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const Pair& p) { return p.a == id || p.b == id; }),
                pairs.end());
}

} // namespace engine
