#pragma once
// Reading content files: JSON text with a clear log line for a syntax error, templates and data
// assets. Engine-internal.
#include "engine/content/DataAsset.h"
#include "engine/content/Template.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine::content {

struct TemplateForm;

struct TemplateData {
    nlohmann::ordered_json root; // the root object of the tree
    std::string file;    // "Enemies/Melee.json", for log lines
    std::string rootName;
    // What later instances are built from, once the first one was built from `root` without a
    // problem (see TemplateForm.h); `formTried` after that first instance, kept or not.
    mutable std::shared_ptr<TemplateForm> form;
    mutable bool formTried = false;
};

// Parses a JSON file (comments allowed); on failure logs the file, line and column and gives false.
bool ParseJsonFile(const std::string& filePath, const std::string& displayName, nlohmann::ordered_json& out);
// The resource file name used in log lines: "Scenes/Game.json".
std::string DisplayName(const std::string& resourcePath, const std::string& filePath);

std::shared_ptr<Template> LoadTemplateFile(const std::string& filePath, const std::string& resourcePath);
// `cache` is called with the new asset before its fields are read.
std::shared_ptr<DataAsset> LoadDataAssetFile(const std::string& filePath, const std::string& resourcePath,
                                             const std::function<void(std::shared_ptr<DataAsset>)>& cache);

} // namespace engine::content
