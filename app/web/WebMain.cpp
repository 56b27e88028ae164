// The browser entry of dartslice. The page passes the options (Module.arguments); the data folder
// is a lasting browser file system and the resources are the packed /assets. The browser drives
// the frames: main sets everything up and returns, and App::Init/Step run from the frame loop,
// the first only once the saved progress has been read back from the browser's storage.
#include "app/App.h"
#include "app/PressScript.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/backend/web/BrowserFrames.h"
#include "engine/core/backend/web/BrowserPage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/backend/web/BrowserStorage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {
std::unique_ptr<App> g_app;
std::string g_summary;
enum class Phase { Mounting, Running, Ended } g_phase = Phase::Mounting;
} // namespace

// The page and its test read the run's state through this: the --summary line, with where the
// run stands ("loading", "running", "ended").
extern "C" const char* dartslice_summary()
{
    std::string phase = g_phase == Phase::Mounting ? "loading" : g_phase == Phase::Running ? "running" : "ended";
    if (g_app && g_phase == Phase::Running) g_summary = g_app->SummaryJson();
    std::string fields = "\"phase\":\"" + phase + "\"";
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
        return 2;
    }
    if (opts.headless || opts.offscreen) {
        std::fprintf(stderr, "dartslice: the browser always draws into the page's canvas\n");
        opts.headless = opts.offscreen = false;
    }
    engine::BrowserStorage::Mount(opts.dataDir);
    engine::PlayerPrefs::SetCommitHook(engine::BrowserStorage::Flush);
    g_app = std::make_unique<App>(opts);
    engine::BrowserFrames::Run([] {
        if (g_phase == Phase::Mounting) {
            if (!engine::BrowserStorage::Ready()) return true;
            g_phase = Phase::Running;
            if (!g_app->Init()) {
                engine::Debug::LogError("The game could not start");
                g_phase = Phase::Ended;
                engine::BrowserPage::GameEnded(false);
                return false;
            }
        }
        g_app->Step();
        if (!g_app->Finished()) return true;
        g_summary = g_app->SummaryJson();
        if (g_app->options().summary) std::printf("%s\n", g_summary.c_str());
        g_app->Shutdown(); // saves, and so stores the progress in the browser
        g_phase = Phase::Ended;
        // The game quits when the player refuses the agreement, as the app closes on a phone.
        engine::BrowserPage::GameEnded(true);
        return false;
    });
    return 0;
}
