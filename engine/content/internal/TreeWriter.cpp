/*
 * Turns live game objects into nested JSON trees. The public entry points differ in the objects
 * they start from and in the path function they hand to the recursive Write. That function turns a
 * referenced object into a path, or into nothing when the object lies outside what is being
 * written. Components and children waiting to be destroyed are skipped, and clone paths rely on
 * Write skipping the same children.
 */
#include "engine/content/internal/TreeWriter.h"

#include "engine/content/ObjectBlocks.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine::content {

using json = nlohmann::ordered_json;

namespace {

// Write and the clone paths both go through this filter, so an index in a path matches a position
// in the written children array.
std::vector<Transform*> LiveChildren(const Transform* t)
{
    std::vector<Transform*> out;
    for (Transform* c : t->Children())
        if (!c->gameObject()->IsDestroyRequested()) out.push_back(c);
    return out;
}

// "Level/Enemy" from the scene's root objects.
std::string ScenePath(GameObject* go)
{
    std::string path = go->name;
    for (Transform* p = go->transform()->GetParent(); p; p = p->GetParent()) path = p->gameObject()->name + "/" + path;
    return path;
}

} // namespace

json TreeWriter::Write(GameObject* go, const JsonWriter::PathOf& pathOf, CloneTable* table)
{
    json out = json::object();
    out["name"] = go->name;
    // Tag, layer and active state are written only when they differ from Untagged, 0 and active,
    // so a missing key stands for the default.
    if (go->tag != "Untagged") out["tag"] = go->tag;
    if (go->layer != 0) {
        std::string layerName = LayerMask::LayerToName(go->layer);
        if (!layerName.empty()) out["layer"] = layerName;
        else out["layer"] = go->layer;
    }
    if (!go->activeSelf()) out["active"] = false;

    Transform* t = go->transform();
    Vector3 pos = t->GetLocalPosition(), scale = t->GetLocalScale();
    Quaternion rot = t->GetLocalRotation();
    json xf = json::object();
    {
        JsonWriter w(xf, pathOf, table);
        w.WriteObject([&](Fields& f) {
            f("position", pos);
            f("rotation", rot);
            f("scale", scale);
        });
    }
    out["transform"] = std::move(xf);

    for (const ObjectBlock& block : ObjectBlocks::All()) {
        if (!block.present || !block.reflect || !block.present(go)) continue;
        json b = json::object();
        JsonWriter w(b, pathOf, table);
        w.WriteObject([&](Fields& f) { block.reflect(go, f); });
        out[block.key] = std::move(b);
    }

    json comps = json::array();
    for (Component* c : go->Components()) {
        if (c->IsDestroyRequested()) continue;
        const char* type = c->TypeName();
        bool ownedByBlock = false;
        // A component type that belongs to a block stays out of the list, even when the loop above
        // wrote nothing for that block.
        for (const ObjectBlock& block : ObjectBlocks::All()) ownedByBlock = ownedByBlock || block.componentType == type;
        if (ownedByBlock) continue;
        // Only a clone drops unregistered types; output written without a table still lists them.
        if (table && !TypeRegistry::FindComponent(type)) {
            Debug::LogWarning(std::string("Instantiate: component ") + type + " on \"" + ScenePath(go) +
                              "\" is not a registered type and is not copied");
            continue;
        }
        json entry = json::object();
        entry["type"] = type;
        if (!c->enabled()) entry["enabled"] = false;
        JsonWriter w(entry, pathOf, table);
        w.WriteObject([&](Fields& f) { c->Reflect(f); });
        comps.push_back(std::move(entry));
    }
    if (!comps.empty()) out["components"] = std::move(comps);

    json children = json::array();
    for (Transform* c : LiveChildren(t)) children.push_back(Write(c->gameObject(), pathOf, table));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

json TreeWriter::WriteClone(GameObject* root, CloneTable& table)
{
    // Sibling indices among the children that are written, which are the copy's children.
    auto pathOf = [root](GameObject* go) -> std::optional<std::string> {
        std::vector<int> idx;
        // Climbs from go to root, collecting one index per level, innermost first. Running out of
        // parents before meeting root means go is outside the subtree and has no path; that check
        // must stay ahead of the loop step, which dereferences the parent.
        for (GameObject* g = go; g != root; g = g->transform()->GetParent()->gameObject()) {
            // An object waiting to be destroyed is absent from its parent's live children, so no
            // index could name it.
            if (g->IsDestroyRequested()) return std::nullopt;
            Transform* parent = g->transform()->GetParent();
            if (!parent) return std::nullopt;
            auto kids = LiveChildren(parent);
            int i = 0;
            while (i < int(kids.size()) && kids[i] != g->transform()) ++i;
            idx.push_back(i);
        }
        std::string path = "#";
        // The indices are read in reverse to run from root downwards. For the first child of
        // root's third child, idx is {0, 2} and the path is "#2/0"; root itself gives "#".
        for (auto it = idx.rbegin(); it != idx.rend(); ++it) path += (path.size() > 1 ? "/" : "") + std::to_string(*it);
        return path;
    };
    return Write(root, pathOf, &table);
}

json TreeWriter::WriteScene(Scene* scene)
{
    auto pathOf = [scene](GameObject* go) -> std::optional<std::string> {
        if (go->scene() != scene) return std::nullopt;
        return ScenePath(go);
    };
    json objects = json::array();
    for (Transform* t : scene->RootTransforms())
        if (!t->gameObject()->IsDestroyRequested()) objects.push_back(Write(t->gameObject(), pathOf, nullptr));
    return objects;
}

json TreeWriter::WriteRoots(const std::vector<GameObject*>& roots)
{
    auto pathOf = [&roots](GameObject* go) -> std::optional<std::string> {
        GameObject* root = go->transform()->root()->gameObject();
        // A reference gets a path only when its topmost ancestor is one of the listed roots.
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) return std::nullopt;
        return ScenePath(go);
    };
    json objects = json::array();
    for (GameObject* go : roots) objects.push_back(Write(go, pathOf, nullptr));
    return objects;
}

json TreeWriter::WriteObject(GameObject* go)
{
    Scene* scene = go->scene();
    auto pathOf = [scene](GameObject* g) -> std::optional<std::string> {
        if (g->scene() != scene) return std::nullopt;
        return ScenePath(g);
    };
    return Write(go, pathOf, nullptr);
}

} // namespace engine::content
