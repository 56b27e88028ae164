#pragma once
// The game started on its built-in content, and the cut pieces of a busy level: what the game and
// render benchmarks measure a frame of.
#include "app/App.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/slicing/SliceObject.h"
#include "game/combat/CutPiece.h"
#include "game/combat/SlicerController.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

// The game in its game scene, level mode; offscreen draws real frames, otherwise headless.
// DARTSLICE_BENCH_ASSETS names another resource folder (to compare two versions of the content).
inline std::unique_ptr<App> StartGameApp(bool offscreen = false, bool recording = true)
{
    Options o;
    o.recording = recording;
    if (const char* assets = std::getenv("DARTSLICE_BENCH_ASSETS")) o.assetsDir = assets;
    o.headless = !offscreen;
    o.offscreen = offscreen;
    o.scene = "Game";
    o.mode = 1;
    o.stopSignals = false; // Ctrl-C or SIGTERM ends the benchmark at once
    o.dataDir = (std::filesystem::temp_directory_path() / "dartslice-bench").string();
    std::filesystem::remove_all(o.dataDir);
    engine::Debug::SetEchoLevel(engine::LogLevel::Error);
    auto app = std::make_unique<App>(o);
    app->Init();
    app->Step();
    return app;
}

inline std::shared_ptr<engine::Template> BenchTemplate(const char* path) { return engine::Resources::Load<engine::Template>(path); }

// `count` enemies of the template cut in two on a grid from `first`, 2.5 units apart and five
// across; the pieces stay (they do not fade away) and no longer count as enemies.
inline void AddCutPieces(int count, const char* enemy, engine::Vector3 first)
{
    using namespace engine;
    auto* slicer = World::Get().FindObjectOfType<SlicerController>();
    if (!slicer) slicer = GameObject::Create("blade")->AddComponent<SlicerController>();
    for (int i = 0; i < count; ++i) {
        Vector3 at = first + Vector3{2.5f * float(i % 5), 0, 2.5f * float(i / 5)};
        GameObject* e = Instantiate(BenchTemplate(enemy), at, Quaternion::Euler(0, 180, 0));
        auto hull = SliceObject(e, e->transform()->GetPosition() + Vector3{0, 0.1f, 0}, Vector3(0.3f, 1, 0).Normalized());
        if (!hull) continue;
        for (GameObject* piece : {hull->CreateLowerHull(e, nullptr), hull->CreateUpperHull(e, nullptr)}) {
            slicer->AddHullComponents(piece);
            World::Get().DestroyImmediate(piece->GetComponent<CutPiece>());
            piece->tag = "Untagged";
        }
        World::Get().DestroyImmediate(e);
    }
}
