#pragma once
// Weak, generation-checked handle to an engine object. `if (ref)` means "still exists".
#include "engine/core/Object.h"

#include <type_traits>
#include <typeinfo>

namespace engine {

void ReportDeadReference(const char* typeName);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj)
    {
        if (obj) id = static_cast<const Object*>(obj)->Id();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id(other.RawId()) {}

    // The object, or nullptr once it is gone.
    T* Get() const
    {
        Object* o = ObjectTable::Get().Resolve(id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    // Using a dead handle logs an error and skips the rest of the calling callback.
    T* operator->() const
    {
        T* p = Get();
        if (!p) {
            ReportDeadReference(typeid(T).name());
            throw DeadReferenceError("dead reference");
        }
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return id == o.id; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { id = {}; }
    ObjectId RawId() const { return id; }
    // For loaders that resolve references after building a tree.
    void SetRawId(ObjectId raw) { id = raw; }

private:
    ObjectId id;
};

} // namespace engine
