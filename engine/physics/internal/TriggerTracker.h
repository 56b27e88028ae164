#pragma once
// Trigger contacts from one step to the next: which collider pairs touch now, and the
// OnTriggerEnter and OnTriggerExit calls for the pairs that began or stopped touching.
#include "engine/core/Object.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

class TriggerTracker {
public:
    // After a step: compares the dispatcher's trigger contacts with the last step's and tells the
    // components of both objects (and of their bodies' objects), exits first, then entries.
    void Dispatch(btDispatcher& dispatcher);
    // Forgets the pairs of a collider that leaves the simulation; it gets no exit call.
    void Drop(const Collider& collider);

private:
    struct Pair {
        uint64_t sa, sb; // creation serials, sa < sb
        ObjectId a, b;
        bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
        bool operator==(const Pair& o) const { return sa == o.sa && sb == o.sb; }
    };
    static std::vector<Pair> Touching(btDispatcher& dispatcher);
    static void Deliver(const Pair& p, bool enter);

    std::vector<Pair> pairs; // in order
};

} // namespace engine
