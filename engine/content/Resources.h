#pragma once
// Built-in resources by path without extension ("UI/Wnd/HUDWnd", "Data/Weapons", "Audio/Hit").
// Each loaded resource is cached under its path and type; a missing one gives none and a log line.
//
// Templates (.json object trees) and data assets (.json with a "type") are known to the content
// module; other modules teach Resources their types with RegisterLoader from their Register*Types().
#include "engine/content/DataAsset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <vector>

namespace engine {

class Resources {
public:
    // The resource folder; default the source tree's assets/ (or --assets DIR).
    static void SetRoot(std::string dir);
    static const std::string& Root();
    // The built-in resource folder of this build.
    static const std::string& DefaultRoot();

    // Path without extension, cached. T must be a complete type here. Data-asset types are
    // loaded by their "type" and checked against T.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path)
    {
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            std::shared_ptr<DataAsset> a = LoadDataAsset(path);
            if (!a) return nullptr;
            auto t = std::dynamic_pointer_cast<T>(a);
            if (!t) ReportWrongType(path, a->TypeName(), typeid(T).name());
            else RememberPath(t.get(), path);
            return t;
        } else {
            return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
        }
    }

    // Teaches Resources to load T from files with these extensions (".png", tried in order).
    // `load` gets the file's full path and the resource path; it returns none (and logs) on failure.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::string& filePath, const std::string& resourcePath)> load)
    {
        RegisterLoaderErased(typeid(T), std::move(extensions),
                             [load = std::move(load)](const std::string& file, const std::string& res) -> std::shared_ptr<void> {
                                 return load(file, res);
                             });
    }

    // Resource path of a loaded asset, "" if none.
    static std::string PathOf(const void* asset);
    static void ClearCache();
    // Counts the clears of the cache: what was loaded before a change of it may differ from what
    // a path loads now.
    static uint64_t CacheGeneration();

    // The file a resource path names for a type's extensions, "" if there is none.
    static std::string FindFile(std::string_view path, const std::vector<std::string>& extensions);
    // Whether a loader for T is registered (templates and data assets always are).
    template <class T>
    static bool HasLoader() { return HasLoaderErased(typeid(T)); }

    using ErasedLoader = std::function<std::shared_ptr<void>(const std::string& filePath, const std::string& resourcePath)>;
    static void RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader load);
    static bool HasLoaderErased(std::type_index type);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static std::shared_ptr<DataAsset> LoadDataAsset(std::string_view path);

private:
    static void ReportWrongType(std::string_view path, const char* actual, const char* wanted);
    static void RememberPath(const void* asset, std::string_view path);
};

} // namespace engine
