// Content files (data assets, templates, scenes) through the real readers: the same text is read
// as each kind, the template instantiated and the scene opened, each for a few frames.
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "fuzz/FuzzApp.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
// A resource folder that holds the built-in resources (so references resolve) and the input.
const fs::path& Root()
{
    static fs::path root = [] {
        fs::path r = TestApp::MakeTempDir();
        for (auto& e : fs::directory_iterator(engine::Resources::DefaultRoot()))
            fs::create_directory_symlink(e.path(), r / e.path().filename());
        fs::create_directories(r / "Fuzz");
        return r;
    }();
    return root;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TestApp& app = FuzzApp();
    engine::Resources::SetRoot(Root().string());
    std::ofstream(Root() / "Fuzz/Input.json", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
    engine::Resources::ClearCache();

    engine::Resources::Load<engine::DataAsset>("Fuzz/Input");
    if (auto tpl = engine::Resources::Load<engine::Template>("Fuzz/Input")) {
        engine::GameObject* go = engine::Instantiate(tpl);
        app.Step(2);
        if (go) engine::Destroy(go);
        app.Step();
    }
    engine::SceneManager::LoadSceneNow("Fuzz/Input");
    app.Step(3);
    engine::World::Get().CreateScene("Empty", -1);
    app.Step();
    return 0;
}
