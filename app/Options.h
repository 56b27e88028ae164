#pragma once
// Command-line options of the dartslice executable.
#include <cstdint>
#include <string>
#include <vector>

struct ScreenshotRequest {
    std::string file;
    long frame = 0;
};

struct Options {
    bool headless = false;
    bool offscreen = false;
    long frames = -1;          // stop after this many frames (-1: run until quit)
    double seconds = -1;       // or after this many seconds of scaled game time
    std::string dataDir;       // preference store folder; default $XDG_DATA_HOME/dartslice
    std::string assetsDir;     // resource folder; default the built-in assets/
    std::string scene;         // start in this scene instead of build index 0
    std::string dumpScene;     // print a scene's objects and fields as JSON, then exit
    bool hasSeed = false;
    uint64_t seed = 0;
    double fixedDt = 1.0 / 60.0; // real step of a headless frame
    int windowWidth = 540;
    int windowHeight = 960;
    std::vector<ScreenshotRequest> screenshots;
    std::vector<ScreenshotRequest> snapshots; // --snapshot FILE@N: the live scene as JSON after frame N
    bool summary = false;
    int mode = 0;              // stored under "GameMode" when set
    bool start = false;        // press the start control of the game scene
    bool autoplay = false;
    int levels = -1;           // autoplay stops after this many won levels
    bool variety = false;      // autoplay also buys upgrades, takes coin offers and switches modes
    bool human = false;        // autoplay throws at a person's speed: reaction delay, aim noise
    bool printSaves = false;   // one stdout line per committed save of the progress (kill tests)
    bool help = false;
    bool startEmpty = false;   // start in an empty scene (tests build their own)
    // SIGINT and SIGTERM end the frame loop cleanly. A host that steps the game itself and has no
    // frame loop to end (a benchmark) turns this off and keeps the default: the signal ends it.
    bool stopSignals = true;
    std::vector<std::string> presses; // --press: scene paths of buttons to press in turn
    // --- net/android: outside world
    std::string servicesFile;  // service addresses; default <assets>/Settings/Services.json
    std::string androidFile;   // simulated Android side's configuration; none: no Android side
    // --- end net/android
    // --- recording: a run written as it happens, replayed exactly
    std::string recordFile;    // --record FILE
    std::string replayFile;    // --replay FILE
    bool reportOnExit = false; // write the bug report (the last minutes of the recording) at exit
    bool recording = true;     // keep the run's recording in memory (off only to measure its cost)
    // The options as given that shape play (what a recording keeps to start its replay with).
    std::vector<std::string> playArgs;
    // --- end recording
    // --- clips: a replay that renders a few seconds of itself into an animated WebP
    std::string clipFile;      // --clip FILE@FRAME
    long clipFrom = 0;         // the first frame of the clip
    int clipLevel = 0;         // --clip-level N: the level number written on it (0: none)
    // --- end clips
    // --- soak: samples of memory and live counts into a JSON report
    std::string sampleFile;    // --sample FILE
    long sampleEvery = 300;    // frames between samples
    // --- end soak
};

// Parses argv; false with a message on a bad option.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string UsageText();
// $XDG_DATA_HOME/dartslice, or ~/.local/share/dartslice.
std::string DefaultDataDir();
