#pragma once
// A named node of a scene: a transform, components, a tag, a layer and an active flag.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Creates an active object at the root of the active scene, or under `parent`.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() { return &xf; }
    const Transform* transform() const { return &xf; }
    // The scene whose hierarchy holds it (the persistent scene once marked to survive loads).
    Scene* scene() const { return owningScene; }

    // Its own flag, whatever its parents are.
    bool activeSelf() const { return activeSelfFlag; }
    // Its own flag and every parent's.
    bool activeInHierarchy() const { return activeHierarchyFlag; }
    // OnEnable or OnDisable of every component whose activity in the hierarchy changes (children too)
    // run before it returns.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // On an object active in the hierarchy, Awake and OnEnable run before it returns (during a
    // template's construction, once the construction ends); Start waits for the next frame's turn.
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        return static_cast<T*>(AttachComponent(std::move(c)));
    }
    Component* AttachComponent(std::unique_ptr<Component> c);

    // The first in the order added that is a T and not marked for destruction; null when none.
    template <class T>
    T* GetComponent() const
    {
        for (Component* c : components)
            if (!c->IsDestroyRequested())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (Component* c : components)
            if (!c->IsDestroyRequested())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeHierarchyFlag) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : xf.Children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then up the parents (inactive ones too).
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = &xf; t; t = t->GetParent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // Every component in the order added, those marked for destruction included.
    const std::vector<Component*>& Components() const { return components; }

private:
    friend class World;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeHierarchyFlag) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : xf.Children()) c->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void SetSceneRecursive(Scene* s);
    void OnParentChanged();
    void UpdateActiveInHierarchy(bool parentActive);

    Transform xf{this};
    Scene* owningScene = nullptr;
    std::vector<Component*> components;
    bool activeSelfFlag = true;
    bool activeHierarchyFlag = false;
};

template <class T>
T* Component::GetComponent() const { return owner ? owner->GetComponent<T>() : nullptr; }

} // namespace engine
