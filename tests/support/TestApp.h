#pragma once
// Headless fixture: a fresh engine with a fixed step, a scripted pointer, a captured log and a
// preference store in a temporary folder.
#include "app/App.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/backend/ScriptedInput.h"

#include <memory>
#include <string>

class TestApp {
public:
    explicit TestApp(Options options = {});
    ~TestApp();

    // Steps `n` frames.
    void Step(int n = 1);
    // Steps frames until `seconds` of scaled time have passed (at least one frame).
    void StepSeconds(double seconds);
    // Steps frames until pred() holds or maxFrames pass; true if it held.
    template <class F>
    bool StepUntil(F pred, int maxFrames = 10000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    engine::ScriptedInput& pointer() { return *app->Pointer(); }
    engine::LogCapture& log() { return *capture; }
    engine::World& world() { return engine::World::Get(); }
    App& application() { return *app; }
    const std::string& dataDir() const { return dir; }
    // Closes the store and the engine, then starts again on the same data folder.
    void Restart(Options options = {});
    // The game may ask to quit in this test (a refused agreement, a menu that cannot load). Without
    // it a quit request fails the test at the frame it is made: a game that quits where a player
    // would go on is a fault the run would otherwise hide.
    void ExpectQuit() { quitExpected = true; }

    static std::string MakeTempDir();

private:
    void Start(Options options);
    void CheckQuit();
    bool quitExpected = false;
    bool quitReported = false;
    std::string dir;
    bool ownsDir = false;
    std::unique_ptr<engine::LogCapture> capture;
    std::unique_ptr<App> app;
};

// What another reader of a store's file sees: the committed integer under `key`, -1 when there is
// none (or a value of another kind), -2 when the file cannot be opened. The open store's file by default.
int CommittedInt(const char* key, const std::string& db = {});
