/*
 * Null-tolerant helpers for panels whose parts are looked up by name. A missing parent or object
 * gives null, so lookups can be chained and tested once at the end.
 */
#include "game/publishing/consent/PanelParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace QZR {

engine::GameObject* PanelParts::Child(engine::GameObject* parent, std::string_view name)
{
    if (!parent) return nullptr;
    for (engine::Transform* t : parent->transform()->Children())
        if (t->gameObject()->name == name) return t->gameObject();
    return nullptr;
}

engine::GameObject* PanelParts::Descendant(engine::GameObject* root, std::string_view name)
{
    if (!root) return nullptr;
    for (engine::Transform* t : root->transform()->Children()) {
        // A child is tested before its own children, and its whole subtree before its next
        // sibling. The root itself is not tested.
        if (t->gameObject()->name == name) return t->gameObject();
        if (engine::GameObject* deeper = Descendant(t->gameObject(), name)) return deeper;
    }
    return nullptr;
}

engine::Button* PanelParts::ButtonIn(engine::GameObject* root, std::string_view name)
{
    engine::GameObject* go = Descendant(root, name);
    // Only the first object of that name counts: if it has no Button the result is null, even when
    // a later namesake has one.
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

engine::Text* PanelParts::TextIn(engine::GameObject* root, std::string_view name)
{
    engine::GameObject* go = Descendant(root, name);
    return go ? go->GetComponent<engine::Text>() : nullptr;
}

void PanelParts::ShowAge(engine::GameObject* age8, engine::GameObject* age12, engine::GameObject* age16, Age age,
                         bool otherShows8)
{
    bool known = age == Age::Age_8 || age == Age::Age_12 || age == Age::Age_16;
    if (age8) age8->SetActive(age == Age::Age_8 || (!known && otherShows8));
    if (age12) age12->SetActive(age == Age::Age_12);
    if (age16) age16->SetActive(age == Age::Age_16);
}

void PanelParts::Replace(std::string& text, std::string_view from, std::string_view to)
{
    // An empty `from` would be found at each position and the loop would never end.
    if (from.empty()) return;
    // The search resumes behind the inserted text, so replacing "COMPANY" by "COMPANY Ltd" happens
    // once and does not loop.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace QZR
