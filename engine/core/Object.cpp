/*
 * Stores objects in reusable slots and gives each an id made of slot index and generation, which
 * Resolve compares to tell a live object from one whose slot was freed or reused. Free raises the
 * generation, and Add later hands the slot out again under the new one.
 */
#include "engine/core/Object.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"

#include <cxxabi.h>
#include <cstdlib>

namespace engine {

ObjectTable& ObjectTable::Get()
{
    static ObjectTable t;
    return t;
}

Object* ObjectTable::Add(std::unique_ptr<Object> obj)
{
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[index];
    obj->id = {index, s.generation};
    // Indices are reused but serials are not, so creation order survives slot reuse.
    obj->serial = nextSerial++;
    s.obj = std::move(obj);
    ++live;
    return s.obj.get();
}

void ObjectTable::Free(Object* obj)
{
    if (!obj) return;
    ObjectId id = obj->id;
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    if (s.obj.get() != obj) return;
    // Bump the generation first so handles are dead while the destructor runs.
    ++s.generation;
    // A wrapped count restarts at 1, leaving 0 to the default ObjectId.
    if (s.generation == 0) s.generation = 1;
    // Moved out and destroyed last, because a destructor that adds an object may grow the vector
    // and leave s dangling.
    std::unique_ptr<Object> dying = std::move(s.obj);
    freeList.push_back(id.index);
    --live;
    dying.reset();
}

void ObjectTable::Clear()
{
    for (size_t i = 1; i < slots.size(); ++i) {
        if (slots[i].obj) {
            ++slots[i].generation;
            auto dying = std::move(slots[i].obj);
            dying.reset();
        }
    }
    freeList.clear();
    // Pushed from high to low, so Add, which takes from the back, hands out index 1 first.
    for (uint32_t i = uint32_t(slots.size()) - 1; i >= 1; --i) freeList.push_back(i);
    live = 0;
}

void ReportDeadReference(const char* typeName)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    Debug::LogError(std::string("Use of a destroyed object (") + (status == 0 && readable ? readable : typeName) +
                    "): the call is skipped");
    std::free(readable);
}

} // namespace engine
