/*
 * Owns one App and its log capture, and drives frames for a test. The data folder is chosen once
 * and outlives each App, which is how a restarted game finds its earlier data. Starting and
 * stepping both end in a quit check, so an unexpected quit is reported at the frame it happens.
 */
#include "tests/support/TestApp.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <cstdlib>
#if !DARTSLICE_TESTAPP_WITHOUT_GTEST
#include <gtest/gtest.h>
#endif
#include <filesystem>
#include <unistd.h>

std::string TestApp::MakeTempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "dartslice-test-XXXXXX").string();
    // The X characters are replaced in place, so the string holds the real folder name afterwards.
    if (!mkdtemp(tmpl.data())) return "/tmp/dartslice-test";
    return tmpl;
}

TestApp::TestApp(Options options)
{
    if (options.dataDir.empty()) {
        dir = MakeTempDir();
        ownsDir = true;
    } else {
        dir = options.dataDir;
    }
    capture = std::make_unique<engine::LogCapture>();
    Start(std::move(options));
}

void TestApp::Start(Options options)
{
    if (!options.offscreen) options.headless = true; // render tests may ask for real frames
    // Without a scene to start in, a test builds its own in an empty one.
    if (options.scene.empty() && options.dumpScene.empty()) options.startEmpty = true;
    options.dataDir = dir;
    app = std::make_unique<App>(options);
    app->Init();
    CheckQuit();
}

void TestApp::CheckQuit()
{
#if !DARTSLICE_TESTAPP_WITHOUT_GTEST
    // One failure per fixture is enough: while the flag stays set, later frames would report it
    // again.
    if (!engine::Application::quitRequested || quitExpected || quitReported) return;
    quitReported = true;
    ADD_FAILURE() << "the game asked to quit (frame " << app->FrameCount() << "); call ExpectQuit() where a test expects it";
#endif
}

TestApp::~TestApp()
{
    // The engine goes before the log capture and the folder it works with. A folder passed in by
    // the caller is left on disk.
    app.reset();
    capture.reset();
    if (ownsDir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

void TestApp::Restart(Options options)
{
    // The old engine must be gone before a new one opens the same data folder.
    app.reset();
    Start(std::move(options));
}

void TestApp::Step(int n)
{
    for (int i = 0; i < n; ++i) {
        app->Step();
        CheckQuit();
    }
}

void TestApp::StepSeconds(double seconds)
{
    double end = engine::World::Get().ScaledClock() + seconds;
    int guard = 0;
    // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1 and would
    // otherwise cost an eleventh frame. The guard ends the loop after a million frames if scaled
    // time stands still.
    do {
        app->Step();
        CheckQuit();
    } while (engine::World::Get().ScaledClock() + 1e-9 < end && ++guard < 1000000);
}

int CommittedInt(const char* key, const std::string& db)
{
    engine::PrefsStore other;
    if (!other.Open(db.empty() ? engine::PlayerPrefs::FilePath() : db)) return -2;
    const engine::PrefsStore::Value* v = other.Find(key);
    int out = v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : -1;
    other.Close();
    return out;
}
