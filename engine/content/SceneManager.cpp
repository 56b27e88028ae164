/*
 * Turns a scene name or build index into a SceneEntry, reads that entry's JSON object list and has
 * a TreeBuilder make the objects inside a world construction. The same steps run on three
 * schedules: in a scene switch requested from the world, in stages over several frames through
 * AsyncLoader, or at once. Dumping goes the other way, from objects through TreeWriter to indented
 * text. The build settings, the loader and the handler for unreadable scenes are function-local
 * statics, put back together by one StaticReset.
 */
#include "engine/content/SceneManager.h"

#include "engine/content/Resources.h"
#include "engine/content/internal/ContentFiles.h"
#include "engine/content/internal/TreeBuilder.h"
#include "engine/content/internal/TreeWriter.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"

#include <algorithm>
#include <functional>

namespace engine {

using json = nlohmann::ordered_json;

namespace {

// A scene resolved by FindScene; buildIndex stays -1 for one found as a file outside the build
// settings.
struct SceneEntry {
    std::string name;
    std::string path; // resource path, "Scenes/Game"
    int buildIndex = -1;
};

// Cached build list, where the position in `paths` is the build index. `root` records the folder
// it was read from, so a changed resource root makes EnsureSettings read again.
struct BuildSettings {
    bool loaded = false;
    std::string root;
    std::vector<std::string> paths;
};

BuildSettings& Settings()
{
    static BuildSettings s;
    return s;
}

std::function<void(const std::string&)>& UnreadableHandler()
{
    static std::function<void(const std::string&)> h;
    return h;
}

// The scene opens empty (after the log line); the owner of the run may decide it cannot go on.
json Unreadable(const SceneEntry& scene)
{
    if (auto& h = UnreadableHandler()) h(scene.path);
    return json::array();
}

std::string NameOfPath(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const BuildSettings& EnsureSettings()
{
    BuildSettings& s = Settings();
    if (s.loaded && s.root == Resources::Root()) return s;
    // Marked as loaded before the file is read, so a missing or broken file is logged once and
    // then stands as an empty build until the root changes or the settings are cleared.
    s = BuildSettings{true, Resources::Root(), {}};
    const std::string display = "Settings/BuildSettings.json";
    std::string file = Resources::FindFile("Settings/BuildSettings", {".json"});
    if (file.empty()) {
        Debug::LogError(display + ": missing under " + s.root + " (no scenes in the build)");
        return s;
    }
    json j;
    if (!content::ParseJsonFile(file, display, j)) return s;
    auto scenes = j.is_object() ? j.find("scenes") : j.end();
    if (!j.is_object() || scenes == j.end() || !scenes->is_array()) {
        Debug::LogError(display + ": expected {\"scenes\": [\"Scenes/Start\", ...]}");
        return s;
    }
    for (size_t i = 0; i < scenes->size(); ++i) {
        const json& e = (*scenes)[i];
        if (!e.is_string()) {
            Debug::LogError(display + ": field \"scenes[" + std::to_string(i) + "]\": expected a scene path, got " +
                            content::KindName(e));
            // An empty placeholder keeps later scenes at their written index: in ["Scenes/A", 5,
            // "Scenes/B"], B stays at 2. Lookups skip or refuse the empty slot.
            s.paths.push_back("");
            continue;
        }
        s.paths.push_back(e.get<std::string>());
    }
    return s;
}

bool FindScene(int buildIndex, SceneEntry& out)
{
    const auto& s = EnsureSettings();
    if (buildIndex < 0 || buildIndex >= int(s.paths.size()) || s.paths[size_t(buildIndex)].empty()) {
        Debug::LogError("Scene build index " + std::to_string(buildIndex) + " is invalid: the build has " +
                        std::to_string(s.paths.size()) + " scenes");
        return false;
    }
    out = {NameOfPath(s.paths[size_t(buildIndex)]), s.paths[size_t(buildIndex)], buildIndex};
    return true;
}

// Takes the short name or the full path. The build list is searched first and its first match
// wins, so with "Scenes/Game" listed before "Test/Game" the name "Game" means the former and the
// latter needs its full path.
bool FindScene(std::string_view name, SceneEntry& out)
{
    const auto& s = EnsureSettings();
    for (size_t i = 0; i < s.paths.size(); ++i)
        if (!s.paths[i].empty() && (NameOfPath(s.paths[i]) == name || s.paths[i] == name)) {
            out = {NameOfPath(s.paths[i]), s.paths[i], int(i)};
            return true;
        }
    // Scenes outside the build can still be opened by name (tools, designers trying content).
    std::string path = name.find('/') == std::string_view::npos ? "Scenes/" + std::string(name) : std::string(name);
    // A bare name is looked for under Scenes/, so "Arena" becomes "Scenes/Arena"; a name with a
    // slash is used as written.
    if (!name.empty() && !Resources::FindFile(path, {".json"}).empty()) {
        out = {NameOfPath(path), path, -1};
        return true;
    }
    Debug::LogError("Scene \"" + std::string(name) + "\" is neither in the build settings nor a file " + path + ".json");
    return false;
}

// The scene file's object list; an empty list (after a log line) when the file is broken, so the
// scene still opens. `ok` (when given) tells whether the file was read.
json ReadScene(const SceneEntry& scene, bool* ok = nullptr)
{
    std::string display = scene.path + ".json";
    std::string file = Resources::FindFile(scene.path, {".json"});
    json j;
    // Cleared first, so that each early return below counts as a failure without setting it again.
    if (ok) *ok = false;
    if (file.empty()) {
        Debug::LogError(display + ": missing under " + Resources::Root());
        return Unreadable(scene);
    }
    if (!content::ParseJsonFile(file, display, j)) return Unreadable(scene);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Debug::LogError(display + ": a scene is {\"objects\": [...]}, not " +
                        std::string(content::KindName(j.is_object() && j.contains("objects") ? j["objects"] : j)));
        return Unreadable(scene);
    }
    if (ok) *ok = true;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") Debug::LogWarning(display + ": field \"" + it.key() + "\": unknown key (ignored)");
    return j["objects"];
}

// A std::exception from the builder is logged and goes no further, so EndConstruction is still
// reached and the world is not left under construction. Deferred activations are applied only
// after that, by the same builder.
void Populate(const SceneEntry& scene, const json& objects)
{
    content::TreeBuilder builder;
    World::Get().BeginConstruction();
    try {
        builder.BuildScene(objects, scene.path + ".json");
    } catch (const std::exception& e) {
        Debug::LogError(scene.path + ".json: loading failed: " + e.what());
    }
    World::Get().EndConstruction();
    builder.ApplyDeferredActivations();
}

// Templates a scene names, loaded ahead so activation only builds objects.
void Preload(const json& j, int depth = 0)
{
    if (depth > 200) return; // the build reports trees that deep
    if (j.is_object()) {
        auto t = j.find("template");
        if (t != j.end() && t->is_string()) Resources::Load<Template>(t->get<std::string>());
        for (auto& [k, v] : j.items()) Preload(v, depth + 1);
    } else if (j.is_array()) {
        for (auto& v : j) Preload(v, depth + 1);
    }
}

// Drives background loads: one stage per frame, at the start of the frame, so a load requested
// during a frame never completes within it.
class AsyncLoader final : public System {
public:
    // One background load. Stage 0 reads the file, 1 loads templates, 2 only lets a frame pass, 3
    // waits for the switch. `switching` tells that the switch was already requested.
    struct Load {
        std::shared_ptr<AsyncOperation> op;
        SceneEntry scene;
        int stage = 0;
        json objects;
        bool switching = false;
    };
    std::vector<std::shared_ptr<Load>> loads;
    bool added = false;

    void Queue(std::shared_ptr<Load> load)
    {
        if (!added) {
            World::Get().AddSystem(this);
            added = true;
        }
        loads.push_back(std::move(load));
    }

    // Moves each queued load by at most one stage per call. A load that reads well reports 0.3,
    // 0.6 and 0.9 after its first three calls and can ask for its switch on the fourth at the
    // earliest.
    void PollInput() override
    {
        for (size_t i = 0; i < loads.size(); ++i) {
            // A copy shares ownership, and the switch callback below captures it, so the load
            // lives on until its switch has run.
            std::shared_ptr<Load> l = loads[i];
            switch (l->stage) {
            case 0: {
                bool ok = false;
                l->objects = ReadScene(l->scene, &ok);
                if (!ok) {
                    // Nothing to switch to: the caller hears of it instead of an empty scene.
                    l->op->failed = true;
                    l->op->isDone = true;
                    loads.erase(loads.begin() + long(i));
                    // The next load has moved into this slot. At i = 0 the unsigned index wraps
                    // and the loop's ++i brings it back to 0.
                    --i;
                    break;
                }
                l->op->progress = 0.3f;
                l->stage = 1;
                break;
            }
            case 1:
                Preload(l->objects);
                l->op->progress = 0.6f;
                l->stage = 2;
                break;
            case 2:
                l->op->progress = 0.9f;
                l->stage = 3;
                break;
            // Only the front load may switch, so one held back by allowSceneActivation also keeps
            // those behind it waiting at 0.9. A switch already pending in the world is left to
            // finish first.
            default:
                // Loads activate in the order they were asked for.
                if (i == 0 && !l->switching && l->op->allowSceneActivation && !World::Get().SceneSwitchPending()) {
                    l->switching = true;
                    World::Get().RequestSceneSwitch(l->scene.name, l->scene.buildIndex, [this, l] {
                        Populate(l->scene, l->objects);
                        l->objects = json();
                        l->op->progress = 1.f;
                        l->op->isDone = true;
                        loads.erase(std::remove(loads.begin(), loads.end(), l), loads.end());
                    });
                }
                break;
            }
        }
    }
};

AsyncLoader& Loader()
{
    static AsyncLoader loader;
    return loader;
}

// World::Reset drops the world's systems before the statics reset.
StaticReset g_reset([] {
    Loader().loads.clear();
    // Without this the next Queue would skip AddSystem and the world would not poll the loader
    // again.
    Loader().added = false;
    Settings() = BuildSettings{};
    UnreadableHandler() = nullptr;
});

// The file is read when the switch runs, not when it is requested. The entry is captured by value
// because the caller's one is a local of LoadScene.
void RequestLoad(const SceneEntry& scene)
{
    World::Get().RequestSceneSwitch(scene.name, scene.buildIndex, [scene] { Populate(scene, ReadScene(scene)); });
}

std::shared_ptr<AsyncOperation> QueueLoad(const SceneEntry& scene)
{
    auto load = std::make_shared<AsyncLoader::Load>();
    load->op = std::make_shared<AsyncOperation>();
    load->scene = scene;
    Loader().Queue(load);
    return load->op;
}

// Reads the file before the new scene is created. A broken file still gives true with an empty
// scene; false comes only from a failed FindScene in the callers.
bool LoadNow(const SceneEntry& scene)
{
    json objects = ReadScene(scene);
    World::Get().CreateScene(scene.name, scene.buildIndex);
    Populate(scene, objects);
    return true;
}

// Indented JSON with short lists of plain values on one line: "position": [0, 1.8, -6].
void Pretty(const json& j, int indent, std::string& out)
{
    auto pad = [&](int n) { out.append(size_t(n) * 2, ' '); };
    // Up to eight plain values stay on one line; a ninth, or one nested object or array, puts each
    // element on a line of its own.
    auto flat = [](const json& a) {
        if (a.size() > 8) return false;
        for (const json& e : a)
            if (e.is_structured()) return false;
        return true;
    };
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            pad(indent + 1);
            out += json(it.key()).dump() + ": ";
            Pretty(it.value(), indent + 1, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "}";
    } else if (j.is_array() && !j.empty() && !flat(j)) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            pad(indent + 1);
            Pretty(j[i], indent + 1, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "]";
    } else if (j.is_array()) {
        out += "[";
        for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
        out += "]";
    } else {
        out += j.dump();
    }
}

std::string Dump(const std::string& name, int buildIndex, const json& objects)
{
    json out{{"scene", name}, {"buildIndex", buildIndex}, {"objects", objects}};
    std::string text;
    Pretty(out, 0, text);
    return text;
}

} // namespace

// Counts the placeholders of malformed entries too, so the usable indexes may have gaps.
int SceneManager::sceneCountInBuildSettings() { return int(EnsureSettings().paths.size()); }

// Gives "" for a malformed entry as well as for an index out of range, and logs neither case.
std::string SceneManager::ScenePathByBuildIndex(int buildIndex)
{
    const auto& s = EnsureSettings();
    return buildIndex >= 0 && buildIndex < int(s.paths.size()) ? s.paths[size_t(buildIndex)] : std::string();
}

int SceneManager::BuildIndexByName(std::string_view name)
{
    const auto& s = EnsureSettings();
    for (size_t i = 0; i < s.paths.size(); ++i)
        if (!s.paths[i].empty() && (NameOfPath(s.paths[i]) == name || s.paths[i] == name)) return int(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex)
{
    SceneEntry s;
    if (FindScene(buildIndex, s)) RequestLoad(s);
}

void SceneManager::LoadScene(std::string_view name)
{
    SceneEntry s;
    if (FindScene(name, s)) RequestLoad(s);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    SceneEntry s;
    return FindScene(buildIndex, s) ? QueueLoad(s) : nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name)
{
    SceneEntry s;
    return FindScene(name, s) ? QueueLoad(s) : nullptr;
}

Scene* SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }

bool SceneManager::LoadSceneNow(std::string_view name)
{
    SceneEntry s;
    return FindScene(name, s) && LoadNow(s);
}

bool SceneManager::LoadSceneNow(int buildIndex)
{
    SceneEntry s;
    return FindScene(buildIndex, s) && LoadNow(s);
}

// Builds into the active scene, so one must exist, then takes its additions out again. Unlike
// Populate it does not apply the builder's deferred activations.
std::string SceneManager::DumpScene(std::string_view name)
{
    SceneEntry s;
    if (!FindScene(name, s)) return {};
    json objects = ReadScene(s);
    World& world = World::Get();
    Scene* scene = world.ActiveScene();
    size_t before = scene->RootTransforms().size();
    content::TreeBuilder builder;
    // Built and written inside one construction, then removed before it ends: no component of
    // the dumped scene runs.
    world.BeginConstruction();
    try {
        builder.BuildScene(objects, s.path + ".json");
    } catch (const std::exception& e) {
        Debug::LogError(s.path + ".json: loading failed: " + e.what());
    }
    std::vector<GameObject*> roots;
    // Roots past the earlier count are the ones this dump added: with 5 before and 8 now, 5 to 7
    // are collected. After a failed build this still covers the roots that were made.
    for (size_t i = before; i < scene->RootTransforms().size(); ++i) roots.push_back(scene->RootTransforms()[i]->gameObject());
    std::string text = Dump(s.name, s.buildIndex, content::TreeWriter::WriteRoots(roots));
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) world.DestroyImmediate(*it);
    world.EndConstruction();
    return text;
}

std::string SceneManager::DumpActiveScene()
{
    Scene* scene = World::Get().ActiveScene();
    return Dump(scene->name, scene->buildIndex, content::TreeWriter::WriteScene(scene));
}

std::string SceneManager::DumpLiveScene()
{
    World& world = World::Get();
    Scene* scene = world.ActiveScene();
    json objects = content::TreeWriter::WriteScene(scene);
    if (Scene* kept = world.PersistentScene())
        for (auto& o : content::TreeWriter::WriteScene(kept)) objects.push_back(std::move(o));
    return Dump(scene->name, scene->buildIndex, objects);
}

// Only empties the cache; the next call that needs the list reads the file. Needed when the file
// changed under the same root, since EnsureSettings notices a new root by itself.
void SceneManager::ReloadBuildSettings() { Settings() = BuildSettings{}; }

void SceneManager::OnUnreadableScene(std::function<void(const std::string& scenePath)> handler)
{
    UnreadableHandler() = std::move(handler);
}

} // namespace engine
