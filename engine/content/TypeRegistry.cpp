/*
 * Keeps two maps from type name to factory, one for components and one for data assets, filled by
 * registration and searched by name.
 */
#include "engine/content/TypeRegistry.h"

#include <map>

namespace engine {

namespace {
// The transparent comparison lets a string_view be looked up without building a string.
struct Tables {
    std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> components;
    std::map<std::string, TypeRegistry::DataAssetFactory, std::less<>> assets;
};
Tables& T()
{
    static Tables t;
    return t;
}
} // namespace

// Registrations are made once per process by the modules' Register functions and survive resets.
void TypeRegistry::RegisterComponentFactory(std::string name, ComponentFactory f) { T().components[std::move(name)] = std::move(f); }
void TypeRegistry::RegisterDataAssetFactory(std::string name, DataAssetFactory f) { T().assets[std::move(name)] = std::move(f); }

const TypeRegistry::ComponentFactory* TypeRegistry::FindComponent(std::string_view name)
{
    auto it = T().components.find(name);
    // The pointer stays valid as other names are added, since map nodes don't move; registering
    // this name again changes the function behind it.
    return it == T().components.end() ? nullptr : &it->second;
}

const TypeRegistry::DataAssetFactory* TypeRegistry::FindDataAsset(std::string_view name)
{
    auto it = T().assets.find(name);
    return it == T().assets.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::ComponentNames()
{
    std::vector<std::string> out;
    for (auto& [k, v] : T().components) out.push_back(k);
    return out;
}

} // namespace engine
