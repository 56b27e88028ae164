#pragma once
// Writes live objects as JSON object trees in the format TreeBuilder reads: for dumps and for
// cloning live objects. Engine-internal.
#include "engine/content/internal/JsonWriter.h"

namespace engine::content {

class TreeWriter {
public:
    // Writes one object and its subtree. With a clone table, references are written as sibling
    // index paths from `root` (or live handles outside it) and resources as live handles.
    static nlohmann::ordered_json WriteClone(GameObject* root, CloneTable& table);
    // The objects of a scene (its roots in order), references as paths from the scene's roots.
    static nlohmann::ordered_json WriteScene(Scene* scene);
    // These root objects as one file, references as paths from them.
    static nlohmann::ordered_json WriteRoots(const std::vector<GameObject*>& roots);
    // One object for reading (a dump), references as paths from its scene's roots.
    static nlohmann::ordered_json WriteObject(GameObject* go);

private:
    static nlohmann::ordered_json Write(GameObject* go, const JsonWriter::PathOf& pathOf, CloneTable* table);
};

} // namespace engine::content
