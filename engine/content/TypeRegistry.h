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
#include <type_traits>
#include <vector>

namespace engine {

class TypeRegistry {
public:
    using ComponentFactory = std::function<Component*(GameObject*)>;
    using DataAssetFactory = std::function<std::shared_ptr<DataAsset>()>;

    // Registers T under the name its class body declares with ENGINE_COMPONENT(T).
    template <class T>
    static void RegisterComponent()
    {
        static_assert(std::is_same_v<typename T::DeclaredType, T>, "the class body names its type: ENGINE_COMPONENT(T)");
        RegisterComponentFactory(T::StaticTypeName(), [](GameObject* go) -> Component* { return go->AddComponent<T>(); });
    }
    // Registers T under the name its class body declares with ENGINE_DATA_ASSET(T).
    template <class T>
    static void RegisterDataAsset()
    {
        static_assert(std::is_same_v<typename T::DeclaredType, T>, "the class body names its type: ENGINE_DATA_ASSET(T)");
        RegisterDataAssetFactory(T::StaticTypeName(), [] { return std::make_shared<T>(); });
    }

    // Under a name of the caller's; a second registration of a name replaces the first.
    static void RegisterComponentFactory(std::string name, ComponentFactory f);
    static void RegisterDataAssetFactory(std::string name, DataAssetFactory f);
    // Null for a name nobody registered.
    static const ComponentFactory* FindComponent(std::string_view name);
    static const DataAssetFactory* FindDataAsset(std::string_view name);
    // Every registered component name, in alphabetical order.
    static std::vector<std::string> ComponentNames();
};

} // namespace engine
