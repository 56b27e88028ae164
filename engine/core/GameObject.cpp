/*
 * Forwards creation and component attachment to World and keeps each object's cached hierarchy
 * flag in step with its own flag and its parents. A change of flag or parent ends in
 * UpdateActiveInHierarchy, which activates or deactivates the components first and then descends
 * to the children.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) { return World::Get().NewObject(std::move(name), parent); }

GameObject::~GameObject() = default;

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) { return World::Get().Attach(this, std::move(c)); }

void GameObject::SetActive(bool value)
{
    if (activeSelfFlag == value) return;
    activeSelfFlag = value;
    bool parentActive = xf.parent ? xf.parent->gameObject()->activeInHierarchy() : true;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive)
{
    bool now = parentActive && activeSelfFlag;
    // An unchanged result ends the walk here: the children were derived from this same value, so
    // they need no visit.
    if (now == activeHierarchyFlag) return;
    activeHierarchyFlag = now;
    World& w = World::Get();
    auto comps = components;
    if (now) {
        for (Component* c : comps)
            if (ObjectTable::Get().Resolve(c->Id())) w.Activate(c);
    } else {
        for (Component* c : comps)
            if (ObjectTable::Get().Resolve(c->Id())) w.Deactivate(c);
    }
    // Copied because an OnEnable or OnDisable that reparents a child changes xf.children during
    // the loop.
    auto kids = xf.children;
    for (Transform* t : kids) t->gameObject()->UpdateActiveInHierarchy(activeHierarchyFlag);
}

void GameObject::SetSceneRecursive(Scene* s)
{
    owningScene = s;
    for (Transform* t : xf.children) t->gameObject()->SetSceneRecursive(s);
}

void GameObject::OnParentChanged()
{
    bool parentActive = xf.parent ? xf.parent->gameObject()->activeInHierarchy() : true;
    UpdateActiveInHierarchy(parentActive);
}

} // namespace engine
