#pragma once
// The static `Instance` of a scene-wide service: a weak handle, so a service that is gone (its
// scene unloaded, or the engine reset between tests) reads as missing, never as a dangling pointer.
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class InstanceSlot {
public:
    static Ref<T> Get() { return Slot(); }
    static void Set(T* instance) { Slot() = instance; }

private:
    static Ref<T>& Slot()
    {
        static Ref<T> slot;
        return slot;
    }
};

} // namespace engine
