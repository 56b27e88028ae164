/*
 * Reads content files from disk into parsed JSON, templates or data assets. Both loaders go
 * through ParseJsonFile, which logs its failures, and give null when the file cannot be used. A
 * template keeps its JSON tree for later building, while a data asset is made by its registered
 * factory and filled through JsonReader straight away.
 */
#include "engine/content/internal/ContentFiles.h"

#include "engine/content/TypeRegistry.h"
#include "engine/content/internal/JsonReader.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonDepth.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::content {

using json = nlohmann::ordered_json;

// "Enemies/Melee" read from a .json file gives "Enemies/Melee.json"; only the extension is taken
// from the file path.
std::string DisplayName(const std::string& resourcePath, const std::string& filePath)
{
    return resourcePath + std::filesystem::path(filePath).extension().string();
}

bool ParseJsonFile(const std::string& filePath, const std::string& displayName, json& out)
{
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        Debug::LogError(displayName + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Nesting is checked on the raw text, before the parser builds a tree from it.
    if (std::string deep = JsonNestingProblem(text.str()); !deep.empty()) {
        Debug::LogError(displayName + ": " + deep);
        return false;
    }
    try {
        out = json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
        return true;
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." without the tag.
        std::string what = e.what();
        auto tag = what.find("] ");
        if (tag != std::string::npos) what.erase(0, tag + 2);
        Debug::LogError(displayName + ": " + what);
        return false;
    }
}

std::shared_ptr<Template> LoadTemplateFile(const std::string& filePath, const std::string& resourcePath)
{
    auto data = std::make_shared<TemplateData>();
    data->file = DisplayName(resourcePath, filePath);
    if (!ParseJsonFile(filePath, data->file, data->root)) return nullptr;
    if (!data->root.is_object()) {
        Debug::LogError(data->file + ": a template is one object {\"name\": ..., \"components\": [...], \"children\": [...]}, not " +
                        KindName(data->root));
        return nullptr;
    }
    // A "type" alone marks a data asset; with "components" or "children" beside it the file still
    // counts as a template.
    if (data->root.contains("type") && !data->root.contains("components") && !data->root.contains("children")) {
        Debug::LogError(data->file + ": is a data asset, not a template");
        return nullptr;
    }
    auto name = data->root.find("name");
    data->rootName = (name != data->root.end() && name->is_string()) ? name->get<std::string>() : "GameObject";
    return std::make_shared<Template>(resourcePath, std::move(data));
}

std::shared_ptr<DataAsset> LoadDataAssetFile(const std::string& filePath, const std::string& resourcePath,
                                             const std::function<void(std::shared_ptr<DataAsset>)>& cache)
{
    ContentLog log;
    log.file = DisplayName(resourcePath, filePath);
    json root;
    if (!ParseJsonFile(filePath, log.file, root)) return nullptr;
    // find gives end() on a value that is not an object, so the kind can be tested afterwards.
    auto type = root.find("type");
    if (!root.is_object() || type == root.end() || !type->is_string()) {
        log.Error("a data asset is an object with a \"type\"");
        return nullptr;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeRegistry::DataAssetFactory* factory = TypeRegistry::FindDataAsset(typeName);
    if (!factory) {
        log.Error("unknown data asset type \"" + typeName + "\"");
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = (*factory)();
    if (!asset) return nullptr;
    asset->name = resourcePath;
    // The caller gets the asset before its fields are read, so it already holds the object if
    // reading them leads back to the same path.
    cache(asset);
    JsonReader reader(root, log, nullptr);
    // An exception is logged but the asset, perhaps half filled, is still returned. One that
    // leaves ReadObject also skips OnLoaded and FinishReports.
    try {
        reader.ReadObject([&](Fields& f) { asset->Reflect(f); }, {"type"});
        asset->OnLoaded();
        asset->FinishReports();
    } catch (const std::exception& e) {
        log.Error(std::string("loading failed: ") + e.what());
    }
    return asset;
}

} // namespace engine::content
