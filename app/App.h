#pragma once
// The running program: picks back-ends from the options, loads the first scene and steps frames.
#include "app/Options.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ScriptedInput;
class InputSystem;
} // namespace engine
class RenderHost; // --- render

class App {
public:
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Sets up the engine and loads the first scene; false when that failed.
    bool Init();
    // One frame.
    void Step();
    // One frame of `realSeconds` (a window's uneven pace, in tests).
    void Step(float realSeconds);
    // Runs frames until quit or the frame/seconds limit (a replay: its recorded frames). A frame
    // that ends on an error ends the run with status 1 and a bug report in the data folder.
    int Run();
    // Saves and tears down; also run by the destructor.
    void Shutdown();

    // How long the end of a run waits for HTTP requests still in flight.
    static constexpr int SHUTDOWN_HTTP_GRACE_MS = 2000;

    const Options& options() const { return opts; }
    long FrameCount() const { return frames; }
    // The scripted pointer of headless runs (tests, autoplay); null with a real input device.
    engine::ScriptedInput* Pointer() const { return scripted.get(); }
    bool Finished() const;
    // After the last frame: ends the recording (and writes the report it owes) and saves the clip of
    // a --clip replay. False when the replay diverged or the clip could not be saved.
    bool EndRun(bool frameError);
    // The menu scene's file when it could not be read (the run then ends with status 1), or "".
    // Other scenes that cannot be read lead back to the menu and are not kept here.
    const std::string& UnreadableScene() const { return unreadableScene; }
    // The menu's build index: the scene every failed load falls back to.
    static constexpr int MENU_BUILD_INDEX = 1;
    class Autoplay* AutoplayBot() const { return autoplay.get(); }
    // The run's recording or replay (null in a run that keeps none, and before Init).
    class RunRecordHost* Recording() const { return recordHost.get(); }
    // The --press script (null without one).
    class PressScript* Presses() const { return pressScript.get(); }
    // --- render: the picture side of the run (never null after Init)
    RenderHost* Render() const { return renderHost.get(); }
    // --- end render
    // Writes the live scene (SceneManager::DumpLiveScene) to `file`; logs where, or why not.
    void WriteSnapshot(const std::string& file) const;
    // The summary line printed with --summary.
    std::string SummaryJson() const;

    // Adds fields to the summary line (modules register these).
    using SummaryWriter = std::function<void(std::string& jsonFields)>;
    static void AddSummaryWriter(SummaryWriter w);

private:
    Options opts;
    std::shared_ptr<engine::ScriptedInput> scripted;
    std::unique_ptr<engine::InputSystem> inputSystem;
    std::unique_ptr<class GameControl> gameControl; // --- game: --mode, --start, summary fields
    std::unique_ptr<class Autoplay> autoplay;       // --- game: the built-in player
    std::unique_ptr<class SoakSampler> sampler;     // --- soak: --sample
    std::unique_ptr<class PressScript> pressScript; // --press: scripted button presses
    std::unique_ptr<RenderHost> renderHost; // --- render: window, offscreen surface or none
    std::unique_ptr<class RunRecordHost> recordHost; // --record, --replay and the bug report
    std::unique_ptr<class ReportGesture> reportGesture; // a development installation's way to a report
    std::unique_ptr<class ClipHost> clipHost;     // 分享: clips made by a replay beside the game
    std::unique_ptr<class ClipWriter> clipWriter; // --clip: this replay renders a clip
    long frames = 0;
    bool clipDone = false; // --clip: the clip is full, the run ends
    bool initialised = false;
    // A stop request came before the start scene: the run ends without touching the store.
    bool stoppedInStartUp = false;
    // The menu could not be read: the run cannot go on and ends with status 1.
    std::string unreadableScene;
    std::string lastUnreadable; // the last scene file that could not be read, whatever it was
};
