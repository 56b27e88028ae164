// The browser entry of dartslice. The page passes the options (Module.arguments); the data folder
// is a lasting browser file system and the resources are the packed /assets. The browser drives
// the frames: main sets everything up and returns, and App::Init/Step run from the frame loop,
// the first only once the saved progress has been read back from the browser's storage.
// A replay (--replay FILE, a file the page put in memory) runs from a store of its own in memory
// and never touches the stored progress; a --record file is in the data folder and reaches the
// browser's storage about once a second.
#include "app/App.h"
#include "app/PressScript.h"
#include "app/RunRecordHost.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/backend/web/BrowserFrames.h"
#include "engine/core/backend/web/BrowserPage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/backend/web/BrowserStorage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {
std::unique_ptr<App> g_app;
std::string g_summary;
std::string g_replayFields; // a replay's own fields of the page's summary, kept at its end
enum class Phase { Mounting, Running, Ended } g_phase = Phase::Mounting;

// A replay's store: memory only, gone with the tab.
constexpr const char* REPLAY_DATA_DIR = "/replay/store";
// Real seconds between copies of a --record file to the browser's storage: what a killed tab
// loses at most (with the copy that was under way).
constexpr double RECORDING_STORE_SECONDS = 1.0;
// Earlier recordings kept in the --record file's folder when a new one starts (the oldest go).
constexpr size_t RECORDINGS_KEPT = 4;

// Makes the --record file's folder and lets the oldest recordings there go, so that recording
// visit after visit does not fill the browser's storage.
void PrepareRecordingFolder(const std::string& file)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path dir = fs::path(file).parent_path();
    if (dir.empty()) return;
    fs::create_directories(dir, ec);
    std::vector<fs::path> old;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".recording" && it->path() != fs::path(file)) old.push_back(it->path());
    // The page names them by their start time, so their names' order is their age.
    std::sort(old.begin(), old.end());
    while (old.size() > RECORDINGS_KEPT) {
        fs::remove(old.front(), ec);
        old.erase(old.begin());
    }
}

// A replay: how many of its state digests matched the recorded run's, and whether it diverged
// (the log line says where). "" for a run that is no replay.
std::string ReplayFields()
{
    RunRecordHost* r = g_app ? g_app->Recording() : nullptr;
    if (!r || !r->Replaying()) return g_replayFields;
    return ",\"replay\":{\"digestsMatched\":" + std::to_string(r->DigestsMatched()) +
           ",\"diverged\":" + (r->Diverged() ? "true" : "false") + "}";
}

// After the last frame: closes the recording (writing the bug report it is asked for), prints the
// summary, saves, and tells the page.
void EndRun(bool quit, bool frameError, const std::string& why)
{
    // The recording's end, and a clip replay's clip going to the page (none when it diverged).
    bool ended = g_app->EndRun(frameError);
    if (g_app->Recording() && !g_app->options().recordFile.empty())
        engine::BrowserPage::FileReady("recording", g_app->options().recordFile);
    g_replayFields = ReplayFields();
    std::string why2 = why;
    if (RunRecordHost* r = g_app->Recording(); r && r->Diverged()) why2 = r->Divergence();
    g_summary = g_app->SummaryJson();
    if (g_app->options().summary) std::printf("%s\n", g_summary.c_str());
    g_app->Shutdown(); // saves, and so stores the progress in the browser
    engine::BrowserStorage::Flush();
    g_phase = Phase::Ended;
    engine::BrowserPage::GameEnded(quit && ended, why2);
}

// A clip replay (the page's hidden clip frame) runs ahead of the browser's frames for a share of
// each (drawing only the frames the clip takes): the page keeps the game's own frames going.
void StepClipReplay()
{
    auto start = std::chrono::steady_clock::now();
    do {
        g_app->Step();
    } while (!g_app->Finished() && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(10));
}
} // namespace

// The page and its test read the run's state through this: the --summary line, with where the
// run stands ("loading", "running", "ended") and, in a replay, how its digests compared.
extern "C" const char* dartslice_summary()
{
    std::string phase = g_phase == Phase::Mounting ? "loading" : g_phase == Phase::Running ? "running" : "ended";
    if (g_app && g_phase == Phase::Running) g_summary = g_app->SummaryJson();
    std::string fields = "\"phase\":\"" + phase + "\"" + ReplayFields();
    std::string json = g_summary.size() > 2 ? "{" + fields + "," + g_summary.substr(1) : "{" + fields + "}";
    static std::string out;
    out = json;
    return out.c_str();
}

// Where a player would touch the button at a scene path ("/Canvas/MainUI/StartButton"), for the
// page's tests: its centre in the canvas's pixels from the top left, the canvas's size in pixels,
// and whether a touch there would reach it now.
extern "C" const char* dartslice_widget(const char* path)
{
    static std::string out;
    engine::Selectable* w = g_phase == Phase::Running && path ? PressScript::Resolve(path) : nullptr;
    auto* rt = w ? w->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) {
        out = "{\"found\":false}";
        return out.c_str();
    }
    engine::Vector2 c = rt->GetScreenRect().center();
    char json[200];
    std::snprintf(json, sizeof json, "{\"found\":true,\"up\":%s,\"x\":%.1f,\"y\":%.1f,\"width\":%d,\"height\":%d}",
                  PressScript::IsUp(w) ? "true" : "false", double(c.x), double(float(engine::Screen::height) - 1.f - c.y),
                  engine::Screen::width, engine::Screen::height);
    out = json;
    return out.c_str();
}

int main(int argc, char** argv)
{
    Options opts;
    opts.dataDir = "/data";
    opts.assetsDir = "/assets";
    std::string error;
    if (!ParseOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "dartslice: %s\n", error.c_str());
        g_phase = Phase::Ended;
        engine::BrowserPage::GameEnded(false, error);
        return 2;
    }
    const bool replaying = !opts.replayFile.empty();
    if (replaying) {
        std::error_code ec;
        std::filesystem::create_directories(REPLAY_DATA_DIR, ec);
        opts.dataDir = REPLAY_DATA_DIR;
        Options replay;
        if (!RunRecordHost::ReplayOptions(opts, replay, error)) {
            std::fprintf(stderr, "dartslice: cannot replay: %s\n", error.c_str());
            g_phase = Phase::Ended;
            engine::BrowserPage::GameEnded(false, "cannot replay: " + error);
            return 1;
        }
        opts = std::move(replay);
        // The resources are the packed ones here, whatever folder the recorded run named.
        opts.assetsDir = "/assets";
    } else if (opts.headless || opts.offscreen) {
        std::fprintf(stderr, "dartslice: the browser always draws into the page's canvas\n");
    }
    // (A replay is headless elsewhere; here it draws into the canvas, at the recorded size.)
    opts.headless = opts.offscreen = false;
    if (!replaying) {
        engine::BrowserStorage::Mount(opts.dataDir);
        engine::PlayerPrefs::SetCommitHook(engine::BrowserStorage::Flush);
    }
    g_app = std::make_unique<App>(opts);
    engine::BrowserFrames::Run([replaying, clip = !opts.clipFile.empty()] {
        if (g_phase == Phase::Mounting) {
            if (!replaying && !engine::BrowserStorage::Ready()) return true;
            g_phase = Phase::Running;
            if (!g_app->options().recordFile.empty()) PrepareRecordingFolder(g_app->options().recordFile);
            if (!g_app->Init()) {
                engine::Debug::LogError(replaying ? "The replay could not start" : "The game could not start");
                g_phase = Phase::Ended;
                engine::BrowserPage::GameEnded(false, replaying ? "the replay could not start (the log says why)" : "");
                return false;
            }
            if (RunRecordHost* r = g_app->Recording()) {
                r->OnReportWritten([](const std::string& file) {
                    engine::BrowserStorage::Flush();
                    engine::BrowserPage::FileReady("report", file);
                });
            }
        }
        if (replaying) engine::BrowserPage::KeepCanvasSize(engine::Screen::width, engine::Screen::height);
        try {
            if (clip) StepClipReplay();
            else g_app->Step();
        } catch (const std::exception& e) {
            // As on the desktop: the run ends here with a bug report of its last minutes.
            std::string what = std::string("The frame ended on an error: ") + e.what();
            engine::Debug::LogError(what);
            EndRun(false, true, what);
            return false;
        }
        if (!g_app->options().recordFile.empty()) {
            static auto lastStored = std::chrono::steady_clock::now();
            auto now = std::chrono::steady_clock::now();
            if (std::chrono::duration<double>(now - lastStored).count() >= RECORDING_STORE_SECONDS) {
                lastStored = now;
                engine::BrowserStorage::Flush();
            }
        }
        if (!g_app->Finished()) return true;
        // The game quits when the player refuses the agreement, as the app closes on a phone; a
        // replay ends after its last recorded frame.
        EndRun(!(g_app->Recording() && g_app->Recording()->Diverged()), false, "");
        return false;
    });
    return 0;
}
