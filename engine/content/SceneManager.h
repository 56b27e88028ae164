#pragma once
// Scenes by name or build index. The build order is assets/Settings/BuildSettings.json:
//   {"scenes": ["Scenes/Start", "Scenes/Menu", "Scenes/LoadingScene", "Scenes/Game"]}
// A scene's name is the last part of its path. Loads replace the active scene at the end of the
// frame; objects marked with DontDestroyOnLoad are carried over.
#include "engine/content/AsyncOperation.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager {
public:
    static int sceneCountInBuildSettings();
    // "Scenes/Game" for a build index, "" when out of range.
    static std::string ScenePathByBuildIndex(int buildIndex);
    // -1 when the name is not in the build settings.
    static int BuildIndexByName(std::string_view name);

    // At the end of this frame. An invalid index or unknown name logs an error and does nothing.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // In the background over the next frames; null (and a log line) for an invalid index or name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();

    // Replaces the active scene at once (start-up, tests, tools); false when the scene is unknown.
    static bool LoadSceneNow(std::string_view name);
    static bool LoadSceneNow(int buildIndex);
    // The scene's objects and fields as JSON text, loaded without running any component;
    // "" when the scene is unknown.
    static std::string DumpScene(std::string_view name);
    // The active scene as it is now, as JSON text.
    static std::string DumpActiveScene();
    // What the game holds now, in DumpScene's format with the current values: the active scene's
    // objects, then those that survive scene changes (prompt layer, framework root), each a root
    // as --press paths name them.
    static std::string DumpLiveScene();

    // Reads the build settings again (after the resource root changed).
    static void ReloadBuildSettings();
    // Called (with "Scenes/Game") whenever a scene file is missing or broken, after the log line;
    // the scene then opens empty.
    static void OnUnreadableScene(std::function<void(const std::string& scenePath)> handler);
};

} // namespace engine
