#pragma once
// Base of everything that lives in a scene: game objects and components.
// Objects are owned by the engine's object table and referred to across frames by checked ids.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;   // 0 is never used
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId Id() const { return id; }
    // True once Destroy has marked it; it still exists until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested; }
    // Creation order, used to visit components the same way every run.
    uint64_t Serial() const { return serial; }

private:
    friend class ObjectTable;
    friend class World;
    ObjectId id;
    uint64_t serial = 0;
    bool destroyRequested = false;
};

// Raised when a dead handle is used through ->; the engine catches it around every callback,
// so the rest of that callback is skipped and the frame goes on.
class DeadReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ObjectTable {
public:
    // Takes ownership and gives the object its id.
    Object* Add(std::unique_ptr<Object> obj);
    // Frees the object; its id goes dead.
    void Free(Object* obj);
    Object* Resolve(ObjectId id) const
    {
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.obj.get() : nullptr;
    }
    size_t LiveCount() const { return live; }
    void Clear();

    static ObjectTable& Get();

private:
    struct Slot {
        std::unique_ptr<Object> obj;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots{1};
    std::vector<uint32_t> freeList;
    size_t live = 0;
    uint64_t nextSerial = 1;
};

} // namespace engine
