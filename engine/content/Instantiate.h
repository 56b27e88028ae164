#pragma once
// Copies of templates and of live objects. Awake and OnEnable of the copy's active components run
// before Instantiate returns, after every field and reference of the copy is filled in; references
// inside the copied tree point to the copies, never to the template or the original.
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"

#include <memory>
#include <string_view>
#include <type_traits>

namespace engine {

// Under `parent` (the scene root when null), the template's own placement taken relative to it.
// A null template is logged with `what` names it ("the template of weapon 3") and gives null.
GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Transform* parent = nullptr, std::string_view what = {});
// Under `parent`, at a world position and rotation.
GameObject* Instantiate(const std::shared_ptr<Template>& tpl, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr, std::string_view what = {});
// Loads the template by resource path first; null (and a log line) when it is missing.
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);

// A copy of a live object tree (its reflected fields). Without a parent it keeps the original's
// world pose; under a parent it keeps the original's local pose relative to that parent.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// A copy of the component's object; gives the copy's component of the same type.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr)
{
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

} // namespace engine
