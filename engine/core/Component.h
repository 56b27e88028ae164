#pragma once
// Behaviour attached to a game object. Callbacks follow the engine's lifecycle:
// Awake, OnEnable, Start (before the first Update), Update / FixedUpdate / LateUpdate, OnDisable, OnDestroy.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

// Names a component type for content files, dumps and the type registry: put it first in the class
// body. The registered name is this one (TypeRegistry::RegisterComponent<T>() reads it).
#define ENGINE_COMPONENT(T)                                      \
public:                                                          \
    using DeclaredType = T;                                      \
    static constexpr const char* StaticTypeName() { return #T; } \
    const char* TypeName() const override { return #T; }

namespace engine {

class GameObject;
class Transform;
class Collider;
class Fields;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;

    bool enabled() const { return enabledFlag; }
    // OnEnable or OnDisable runs before it returns when the object is active in the hierarchy.
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The same as gameObject()->GetComponent<T>().
    template <class T>
    T* GetComponent() const;

    // The type name under which the component is registered (for content and dumps).
    virtual const char* TypeName() const { return "Component"; }
    // Names the authored fields; one function serves loading and dumping.
    virtual void Reflect(Fields& f) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    // The routine is not resumed again; a handle that has ended is ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls fn after `delay` seconds of scaled time, under a name for cancelling.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    // Cancels every pending call of that name on this component.
    void CancelInvoke(std::string_view name);
    // Cancels all of this component's pending calls.
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
    size_t worldIndex = 0; // slot in the world's creation-order list, kept when the list is compacted
    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false; // OnEnable ran without a matching OnDisable
};

} // namespace engine

#include "engine/core/GameObject.h"
