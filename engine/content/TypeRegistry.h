#pragma once
// Component and data-asset types by name, for content files. Each module registers its types from
// one explicit function (RegisterPhysicsTypes(), RegisterGameTypes(), ...) that the app calls at
// start-up: static self-registration would be dropped by the linker from static libraries.
#include "engine/content/DataAsset.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeRegistry {
public:
    using ComponentFactory = std::function<Component*(GameObject*)>;
    using DataAssetFactory = std::function<std::shared_ptr<DataAsset>()>;

    template <class T>
    static void RegisterComponent(const char* name)
    {
        RegisterComponentFactory(name, [](GameObject* go) -> Component* { return go->AddComponent<T>(); });
    }
    template <class T>
    static void RegisterDataAsset(const char* name)
    {
        RegisterDataAssetFactory(name, [] { return std::make_shared<T>(); });
    }

    static void RegisterComponentFactory(std::string name, ComponentFactory f);
    static void RegisterDataAssetFactory(std::string name, DataAssetFactory f);
    static const ComponentFactory* FindComponent(std::string_view name);
    static const DataAssetFactory* FindDataAsset(std::string_view name);
    static std::vector<std::string> ComponentNames();
};

} // namespace engine
