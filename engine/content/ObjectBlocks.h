#pragma once
// Extra blocks of an object in content files beside "transform", e.g. the "rect" of a UI object.
// A module registers the block's key with a reflect function over the object; the loader calls it
// (reading) when the key is present, the writer (writing) when `present` holds.
#include "engine/content/Fields.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ObjectBlock {
    std::string key;
    // Reads (f.IsReading()) or writes the block's fields of `go`; runs before the object's components.
    std::function<void(GameObject* go, Fields& f)> reflect;
    // Whether `go` has the block, for writing.
    std::function<bool(const GameObject* go)> present;
    // The component type the block stands for, if any: it is not written again under "components".
    std::string componentType;
};

class ObjectBlocks {
public:
    // Registrations are process-wide (made from a module's Register*Types()); a key registered
    // again replaces the earlier block.
    static void Register(ObjectBlock block);
    static const std::vector<ObjectBlock>& All();
    static const ObjectBlock* Find(std::string_view key);
};

} // namespace engine
