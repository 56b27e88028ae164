/*
 * Turns resource paths into shared assets, reading each file on first use and answering later
 * requests from a cache. A request is normalised, looked up by type and path, and on a miss
 * resolved to a file under the root and handed to the loader for its type. Templates and data
 * assets go to built-in loaders; other types need a registered one first. All functions share one
 * process-wide state, and clearing the cache leaves root and loaders in place.
 */
#include "engine/content/Resources.h"

#include "engine/content/Template.h"
#include "engine/content/internal/ContentFiles.h"
#include "engine/content/internal/ContentLog.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

#include <filesystem>
#include <map>
#include <unordered_map>

#ifndef DARTSLICE_ASSETS_DIR
#define DARTSLICE_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {
struct Loader {
    std::vector<std::string> extensions;
    Resources::ErasedLoader load;
};

struct State {
    std::string root = DARTSLICE_ASSETS_DIR;
    // Loaders are registered once per process by the modules and survive resets.
    std::unordered_map<std::type_index, Loader> loaders;
    // The type is part of the key, so one path can hold resources of several types side by side.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, std::less<>> cache;
    std::unordered_map<const void*, std::string> paths;
    uint64_t generation = 0;
};

State& S()
{
    // Built on first call, so static initialisers in other source files can use it whatever their
    // order.
    static State s;
    return s;
}

// Cached resources are content, never live objects; tests start from an empty cache.
StaticReset g_reset([] { Resources::ClearCache(); });

std::string Normalise(std::string_view path)
{
    // "/Data/Weapons" and "Data/Weapons" must share one cache key; a leading slash would also make
    // the path absolute and drop the root in FindFile.
    std::string p(path);
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    return p;
}
} // namespace

void Resources::SetRoot(std::string dir)
{
    // Cache keys leave out the root, so entries from the old directory would otherwise answer for
    // the new one.
    if (S().root != dir) ClearCache();
    S().root = std::move(dir);
}

const std::string& Resources::Root() { return S().root; }

const std::string& Resources::DefaultRoot()
{
    static const std::string root = DARTSLICE_ASSETS_DIR;
    return root;
}

void Resources::ClearCache()
{
    S().cache.clear();
    // Goes with the cache: a new asset may get a freed one's address, and RememberPath does not
    // overwrite an existing entry.
    S().paths.clear();
    ++S().generation;
}

uint64_t Resources::CacheGeneration() { return S().generation; }

std::string Resources::PathOf(const void* asset)
{
    auto it = S().paths.find(asset);
    return it == S().paths.end() ? std::string() : it->second;
}

void Resources::RememberPath(const void* asset, std::string_view path)
{
    if (asset) S().paths.emplace(asset, Normalise(path));
}

void Resources::ReportWrongType(std::string_view path, const char* actual, const char* wanted)
{
    Debug::LogError("Resources: \"" + std::string(path) + "\" is of type " + actual + ", not " + content::DemangledTypeName(wanted));
}

std::string Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions)
{
    std::filesystem::path base = std::filesystem::path(S().root) / Normalise(path);
    std::error_code ec;
    // Order matters: the first extension with a regular file wins. The error code overload reports
    // a failed check as false instead of throwing.
    for (const auto& ext : extensions) {
        std::filesystem::path f = base;
        // Appends rather than replaces, so "a.b" becomes "a.b.json".
        f += ext;
        if (std::filesystem::is_regular_file(f, ec)) return f.string();
    }
    return {};
}

void Resources::RegisterLoaderErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader load)
{
    S().loaders[type] = Loader{std::move(extensions), std::move(load)};
}

bool Resources::HasLoaderErased(std::type_index type)
{
    // Templates have no entry in the loader table because LoadErased handles them itself.
    return type == std::type_index(typeid(Template)) || S().loaders.count(type) > 0;
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path)
{
    std::string key = Normalise(path);
    auto& cache = S().cache;
    if (auto it = cache.find(std::make_pair(type, key)); it != cache.end()) return it->second;

    std::shared_ptr<void> loaded;
    if (type == std::type_index(typeid(Template))) {
        std::string file = FindFile(key, {".json"});
        if (file.empty()) {
            Debug::LogError("Resources: missing template \"" + key + "\" (no " + key + ".json under " + S().root + ")");
            return nullptr;
        }
        loaded = content::LoadTemplateFile(file, key);
    } else {
        auto lit = S().loaders.find(type);
        if (lit == S().loaders.end()) {
            Debug::LogError("Resources: no loader for " + content::DemangledTypeName(type.name()) + " (loading \"" + key + "\")");
            return nullptr;
        }
        std::string file = FindFile(key, lit->second.extensions);
        if (file.empty()) {
            std::string exts;
            // Joins the extensions for the message: ".wav" and ".ogg" give ".wav|.ogg".
            for (auto& e : lit->second.extensions) exts += (exts.empty() ? "" : "|") + e;
            Debug::LogError("Resources: missing resource \"" + key + "\" (no " + key + "{" + exts + "} under " + S().root + ")");
            return nullptr;
        }
        loaded = lit->second.load(file, key);
    }
    // Failures are not cached, so the next request tries the file again.
    if (!loaded) return nullptr;
    cache.emplace(std::make_pair(type, key), loaded);
    RememberPath(loaded.get(), key);
    return loaded;
}

std::shared_ptr<DataAsset> Resources::LoadDataAsset(std::string_view path)
{
    std::string key = Normalise(path);
    // Data assets of every concrete type are cached under the base type.
    std::type_index type(typeid(DataAsset));
    auto& cache = S().cache;
    if (auto it = cache.find(std::make_pair(type, key)); it != cache.end())
        return std::static_pointer_cast<DataAsset>(it->second);
    std::string file = FindFile(key, {".json"});
    if (file.empty()) {
        Debug::LogError("Resources: missing data asset \"" + key + "\" (no " + key + ".json under " + S().root + ")");
        return nullptr;
    }
    // Cached before its fields are read, so assets that refer to each other load once.
    std::shared_ptr<DataAsset> asset = content::LoadDataAssetFile(file, key, [&](std::shared_ptr<DataAsset> a) {
        cache.emplace(std::make_pair(type, key), a);
        RememberPath(a.get(), key);
    });
    if (!asset) {
        // The callback may have cached the asset before loading failed; without this, later calls
        // would return it as loaded.
        cache.erase(std::make_pair(type, key));
        return nullptr;
    }
    return asset;
}

} // namespace engine
