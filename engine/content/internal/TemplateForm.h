#pragma once
// A template read once into the form its later instances are built from: each object's name,
// tag, layer, nested template and components as found, and the fields of each transform, block
// and component as a FieldTape. TreeBuilder records it while it builds the first instance of a
// template from its JSON, and keeps it only when that instance logged no problem at all: a
// template with a fault is read from its file every time, so that every instance reports it as
// before. Engine-internal.
#include "engine/content/Fields.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/internal/FieldTape.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace engine::content {

struct FormComponent {
    std::string type;
    const TypeRegistry::ComponentFactory* factory = nullptr; // registrations are never removed
    int enabled = -1;                                        // "enabled": -1 not given, else 0 or 1
    FieldTape fields;
    const nlohmann::ordered_json* entry = nullptr; // the entry in the template's JSON, to read again
};

struct FormBlock {
    std::string key;
    std::function<void(GameObject* go, Fields& f)> reflect;
    FieldTape fields;
    const nlohmann::ordered_json* node = nullptr;
};

struct FormNode {
    std::string name;       // the name it is made with (an instance's own or its template's)
    std::string objectPath; // in the file, for log lines
    // An instance of another template (null template path: a plain object).
    std::string templatePath;
    std::weak_ptr<Template> nested; // the resource cache holds it
    std::optional<std::string> rename; // "name", "tag", "layer" as given
    std::optional<std::string> tag;
    int layer = -1;
    bool hasTransform = false;
    FieldTape transform;
    const nlohmann::ordered_json* transformNode = nullptr;
    std::vector<FormBlock> blocks;
    std::vector<FormComponent> components;
    std::vector<FormNode> children;
    int active = -1; // "active": -1 not given, else 0 or 1
};

struct TemplateForm {
    FormNode root;
    // Resources::CacheGeneration() when it was recorded: a cleared cache loads other resources.
    uint64_t generation = 0;
    // Set when some Reflect read differently from its tape: the template is read from its file
    // from then on.
    bool stale = false;
};

} // namespace engine::content
