#include "app/App.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/backend/ScriptedInput.h"
#include "engine/prefs/PlayerPrefs.h"
// --- ui/audio includes
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTypes.h"
// --- end ui/audio includes
// --- physics includes
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
// --- end physics includes
// --- content includes
#include "engine/content/ContentTypes.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
// --- end content includes

// --- render includes
#include "app/RenderHost.h"
#include "engine/render/RenderTypes.h"
// --- end render includes
// --- slicing includes
#include "engine/slicing/SlicingTypes.h"
// --- end slicing includes
// --- net/android includes
#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/SimulatedAndroidSide.h"
#if DARTSLICE_JNI
#include "engine/android/backend/JniAndroidSide.h"
#endif
#if DARTSLICE_JVM_HOST
#include "engine/android/backend/DesktopJavaPeer.h"
#include "engine/android/host/JvmHost.h"
#endif
#include "engine/net/HttpSystem.h"
#include "engine/net/Services.h"
// --- end net/android includes
// --- game includes
#include "app/Autoplay.h"
#include "app/GameControl.h"
#include "app/SoakSampler.h"
#include "game/level/DataManager.h"
#include "app/PressScript.h"
#include "app/ClipHost.h"
#include "app/ClipWriter.h"
#include "app/ReportGesture.h"
#include "app/RunRecordHost.h"
#include "game/GameTypes.h"
// --- end game includes

#include <csignal>
#include <exception>
#include <functional>
#include <cstdio>
#include <vector>

using namespace engine;

namespace {
// Set by SIGINT and SIGTERM: every kind of run (window, offscreen, headless) ends its frame loop,
// prints its summary, closes the store and exits 0.
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void OnStopSignal(int sig) { g_stopSignal = sig; }

struct StopSignals {
    struct sigaction oldInt {}, oldTerm {};
    bool installed = false;
    void Install()
    {
        if (installed) return;
        g_stopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        // Before anything slow (the store's lock wait, the window): a stop request in start-up
        // ends the run like one in play. SDL leaves handlers it did not install alone.
        sigaction(SIGINT, &sa, &oldInt);
        sigaction(SIGTERM, &sa, &oldTerm);
        // A file-size limit then fails the write (EFBIG, reported by the store) instead of
        // killing the game.
        std::signal(SIGXFSZ, SIG_IGN);
        installed = true;
    }
    // SDL may have put its own in place of ours (it does where it found none): ours again.
    void Reassert()
    {
        if (!installed) return;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
    }
    void Remove()
    {
        if (!installed) return;
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        installed = false;
    }
};
StopSignals& Signals()
{
    static StopSignals s;
    return s;
}

std::vector<App::SummaryWriter>& Writers()
{
    static std::vector<App::SummaryWriter> w;
    return w;
}
} // namespace

void App::AddSummaryWriter(SummaryWriter w) { Writers().push_back(std::move(w)); }

App::App(Options options) : opts(std::move(options)) {}

App::~App() { Shutdown(); }

bool App::Init()
{
    // Before the sound library, the HTTP client or any other library starts a thread.
    if (!opts.headless) RenderHost::PrepareEnvironment();
    World::Reset();
    Application::quitRequested = false;
    Application::isPaused = false;
    Application::backgroundCauses = 0;
    unreadableScene.clear();
    Application::isHeadless = opts.headless;
    clipDone = false;
    Screen::width = opts.windowWidth;
    Screen::height = opts.windowHeight;
    if (opts.hasSeed) Random::InitState(opts.seed);
    if (opts.stopSignals) Signals().Install();
    stoppedInStartUp = false;
    initialised = true;
    // A stop request before the start scene ends the run here: nothing loaded, nothing stored.
    auto stopping = [this] {
        if (!g_stopSignal) return false;
        stoppedInStartUp = true;
        return true;
    };
    if (stopping()) return true;

    PlayerPrefs::SetGiveUpCheck([] { return g_stopSignal != 0; });
    if (!PlayerPrefs::Open(opts.dataDir)) Debug::LogError("Running without saved progress: the preference store is unavailable");
    if (stopping()) return true;
    // --- game: each committed save of the progress as one line, printed only once it is on disk
    // (what a kill test may hold the store to)
    if (opts.printSaves) {
        PlayerPrefs::SetCommitHook([] {
            std::printf("saved level=%d coin=%d damage=%d size=%d mode=%d\n",
                        PlayerPrefs::GetSavedInt(DataManager::CURRENT_LEVEL_KEY, 1),
                        PlayerPrefs::GetSavedInt(DataManager::COIN_KEY, 0),
                        PlayerPrefs::GetSavedInt(DataManager::WEAPON_DAMAGE_LEVEL_KEY, 1),
                        PlayerPrefs::GetSavedInt(DataManager::WEAPON_SIZE_LEVEL_KEY, 1), PlayerPrefs::GetSavedInt("GameMode", 1));
            std::fflush(stdout);
        });
    }
    // --- end game

    scripted = std::make_shared<ScriptedInput>();
    Input::SetBackend(scripted);
    inputSystem = std::make_unique<InputSystem>();
    World::Get().AddSystem(inputSystem.get());

    // --- user interface and sound: widgets take the pointer after the input poll; headless runs
    // record sounds instead of opening the audio device.
    RegisterUiTypes();
    RegisterAudioTypes();
    World::Get().AddSystem(&UISystem::Get());
    if (opts.headless) AudioSystem::Get().UseNull();
    else AudioSystem::Get().UseMixer();
    World::Get().AddSystem(&AudioSystem::Get());
    // --- end user interface and sound

    // --- render: window, offscreen surface or null renderer (and in a window the SDL input)
    RegisterRenderTypes();
    renderHost = std::make_unique<RenderHost>();
    if (!renderHost->Init(opts, scripted)) return false;
    // --- end render
    Signals().Reassert();
    if (stopping()) return true;

    // --- slicing: the cut-piece marker and .obj/.off meshes in the resources
    RegisterSlicingTypes();
    // --- end slicing

    // --- physics: the simulation and the layer settings (before content: scenes use the layers)
    RegisterPhysicsTypes();
    bool physicsSettingsRead = PhysicsSystem::Install(opts.assetsDir.empty() ? Resources::DefaultRoot() : opts.assetsDir);
    // --- end physics

    // --- net/android: HTTP transfers pumped each frame, service addresses from the settings, and
    // the Android side (none, or a simulated peer) before the first scene asks it anything
    Services::Load(!opts.servicesFile.empty() ? opts.servicesFile
                   : (opts.assetsDir.empty() ? Resources::DefaultRoot() : opts.assetsDir) + "/Settings/Services.json");
    World::Get().AddSystem(&HttpSystem::Get());
    std::function<void(int, bool)> videoScreen;
    if (!opts.headless) {
        videoScreen = [](int id, bool showing) {
            Debug::Log("Stand-in video screen " + std::string(showing ? "shown" : "closed") + " for message " +
                       std::to_string(id));
        };
    }
    if (opts.androidFile.rfind("jvm:", 0) == 0) {
        // The same peer file, answered by the Java peer through the real JNI side.
#if DARTSLICE_JVM_HOST
        JvmHost::UseDesktopPeer(opts.androidFile.substr(4), videoScreen);
#else
        Debug::LogError("Android: this build has no Java VM; running without an Android side");
#endif
    } else if (!opts.androidFile.empty()) {
        if (AndroidBridge::Get().UseSimulated(opts.androidFile))
            static_cast<SimulatedAndroidSide&>(AndroidBridge::Get().Side()).videoScreen = videoScreen;
    }
#if DARTSLICE_JNI
    else if (auto* vm = JniAndroidSide::LoadedVm()) {
        // A phone: the VM that loaded the game's library, and the receiver its activity installed.
        if (auto side = JniAndroidSide::Connect(vm)) AndroidBridge::Get().Use(std::move(side));
    }
#endif
    World::Get().AddSystem(&AndroidBridge::Get());
    // --- end net/android

    // --- content: resource folder, types, start scene (keep this last: the scene needs every
    // module's types registered above)
    Resources::SetRoot(opts.assetsDir.empty() ? Resources::DefaultRoot() : opts.assetsDir);
    RegisterContentTypes();
    // --- game: its types, and the headless control of the game scene
    RegisterGameTypes();
    if (stopping()) return true;
    // The game's own resource folder (it has the game scene): a level that cannot be played ends
    // the start here, before the menu offers one.
    if (!opts.startEmpty && opts.dumpScene.empty() && !Resources::FindFile("Scenes/Game", {".json"}).empty() &&
        !GameControl::CheckPlayableContent(physicsSettingsRead))
        return false;
    gameControl = std::make_unique<GameControl>(opts);
    gameControl->BeforeStartScene();
    World::Get().AddSystem(gameControl.get());
    if (!opts.presses.empty()) {
        pressScript = std::make_unique<PressScript>(opts.presses, scripted.get());
        World::Get().AddSystem(pressScript.get());
    }
    if (opts.autoplay) {
        autoplay = std::make_unique<Autoplay>(opts, scripted.get(), pressScript.get());
        World::Get().AddSystem(autoplay.get());
    }
    // --- end game
    // --- soak: memory and live counts sampled into a report
    if (!opts.sampleFile.empty()) {
        sampler = std::make_unique<SoakSampler>(opts, renderHost->Kind());
        World::Get().AddSystem(sampler.get());
    }
    // --- end soak
    // --- recording: after every system and the store, before the first scene
    if (opts.dumpScene.empty() && (opts.recording || !opts.recordFile.empty() || !opts.replayFile.empty())) {
        recordHost = std::make_unique<RunRecordHost>(opts);
        if (!recordHost->Start() && !opts.replayFile.empty()) return false;
        reportGesture = std::make_unique<ReportGesture>([this] { return recordHost->WriteReport(); });
        World::Get().AddSystem(reportGesture.get());
        clipHost = std::make_unique<ClipHost>(opts, recordHost.get());
        World::Get().AddSystem(clipHost.get());
        if (!opts.clipFile.empty()) clipWriter = std::make_unique<ClipWriter>(opts, renderHost->Renderer());
    }
    // --- end recording
    // A scene that cannot be read leaves the player on the menu (the loading scene takes them back
    // there); only a menu that cannot be read leaves nothing to play, and ends the run with status 1.
    SceneManager::OnUnreadableScene([this](const std::string& scenePath) {
        lastUnreadable = scenePath;
        if (scenePath != SceneManager::ScenePathByBuildIndex(MENU_BUILD_INDEX)) return;
        if (unreadableScene.empty()) unreadableScene = scenePath;
        Debug::LogError("Cannot go on: the menu scene " + scenePath + " could not be loaded");
        Application::Quit();
    });
    // A dump loads its scene itself, without starting one.
    if (opts.startEmpty) {
        World::Get().CreateScene("Empty", -1);
    } else if (opts.dumpScene.empty()) {
        lastUnreadable.clear();
        bool started = opts.scene.empty() ? SceneManager::LoadSceneNow(0) : SceneManager::LoadSceneNow(opts.scene);
        if (!unreadableScene.empty()) return false; // the menu itself, logged above
        if (!started || !lastUnreadable.empty()) {
            std::string which = opts.scene.empty() ? "the first scene" : "the scene " + opts.scene;
            Debug::LogError("Cannot start in " + which + ": it could not be loaded; starting in the menu");
            if (!SceneManager::LoadSceneNow(MENU_BUILD_INDEX) || !unreadableScene.empty()) {
                if (unreadableScene.empty())
                    Debug::LogError("Cannot go on: the menu scene " + SceneManager::ScenePathByBuildIndex(MENU_BUILD_INDEX) +
                                    " could not be loaded");
                unreadableScene = SceneManager::ScenePathByBuildIndex(MENU_BUILD_INDEX);
                return false;
            }
        }
    }
    // --- end content
    return true;
}

void App::Step()
{
    // --- render: a window runs on the real clock, the others on the fixed step
    Step(renderHost ? renderHost->NextFrameSeconds() : float(opts.fixedDt));
}

void App::Step(float seconds)
{
    float dt = recordHost ? recordHost->FrameSeconds(seconds) : seconds;
    if (clipWriter) clipWriter->BeforeFrame(frames, dt);
    World::Get().Frame(dt);
    if (renderHost) renderHost->AfterFrame(frames);
    if (clipWriter && clipWriter->AfterFrame(frames)) clipDone = true;
    // --- end render
    for (const ScreenshotRequest& s : opts.snapshots)
        if (s.frame == frames) WriteSnapshot(s.file);
    // Saves that found the file held by another process, in the order they were made.
    PlayerPrefs::CommitPending();
    ++frames;
}

void App::WriteSnapshot(const std::string& file) const
{
    std::string text = SceneManager::DumpLiveScene();
    std::FILE* f = std::fopen(file.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fputc('\n', f) != EOF;
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) Debug::Log("Snapshot saved: " + file);
    else Debug::LogError("Cannot write the snapshot " + file);
}

bool App::Finished() const
{
    if (Application::quitRequested) return true;
    if (g_stopSignal) return true;
    if (recordHost && recordHost->Finished()) return true;
    if (clipDone) return true;
    if (opts.frames >= 0 && frames >= opts.frames) return true;
    if (opts.seconds >= 0 && World::Get().ScaledClock() + 1e-9 >= opts.seconds) return true;
    return false;
}

int App::Run()
{
    if (!Init()) {
        Shutdown();
        return 1;
    }
    // --- content: --dump-scene
    if (!opts.dumpScene.empty()) {
        std::string text = SceneManager::DumpScene(opts.dumpScene);
        if (text.empty()) return 1;
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        Shutdown();
        return unreadableScene.empty() ? 0 : 1;
    }
    // --- end content
    bool frameError = false;
    while (!Finished()) {
        try {
            Step();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("The frame ended on an error: ") + e.what());
            frameError = true;
            break;
        }
    }
    if (g_stopSignal)
        Debug::Log(std::string("Stopping on ") + (g_stopSignal == SIGINT ? "SIGINT" : "SIGTERM") +
                   (stoppedInStartUp ? " during start-up; nothing was stored" : ""));
    bool ended = EndRun(frameError);
    if (opts.summary) std::printf("%s\n", SummaryJson().c_str());
    std::fflush(stdout);
    Shutdown();
    return unreadableScene.empty() && !frameError && ended ? 0 : 1;
}

bool App::EndRun(bool frameError)
{
    if (recordHost) recordHost->End(frames, frameError);
    bool diverged = recordHost && recordHost->Diverged();
    // A clip of a replay that went another way than its run is not the run's: none is written.
    bool clipFailed = clipWriter && (g_stopSignal || diverged || frameError || !clipWriter->Save());
    return !diverged && !clipFailed;
}

std::string App::SummaryJson() const
{
    std::string fields = "\"frames\":" + std::to_string(frames);
    if (gameControl) gameControl->WriteSummary(fields); // --- game
    if (autoplay) autoplay->WriteSummary(fields);       // --- game
    if (pressScript) pressScript->WriteSummary(fields);
    // --- net/android: the ids of every message sent to a simulated or a Java desktop peer, in order
    fields += ",\"androidSent\":[";
    std::vector<int> sent;
    if (auto* peer = dynamic_cast<SimulatedAndroidSide*>(&AndroidBridge::Get().Side())) {
        for (const auto& m : peer->SentMessages()) sent.push_back(m.id);
    }
#if DARTSLICE_JVM_HOST
    else if (opts.androidFile.rfind("jvm:", 0) == 0 && AndroidBridge::HasActivity()) {
        // As the Java peer received them.
        for (const auto& m : DesktopJavaPeer::Received(JvmHost::Vm())) sent.push_back(m.id);
    }
#endif
    for (size_t i = 0; i < sent.size(); ++i) fields += (i ? "," : "") + std::to_string(sent[i]);
    fields += "]";
    // --- end net/android
    for (auto& w : Writers()) w(fields);
    return "{" + fields + "}";
}

void App::Shutdown()
{
    if (!initialised) return;
    initialised = false;
    if (inputSystem) World::Get().RemoveSystem(inputSystem.get());
    if (gameControl) World::Get().RemoveSystem(gameControl.get()); // --- game
    if (autoplay) World::Get().RemoveSystem(autoplay.get());       // --- game
    if (pressScript) World::Get().RemoveSystem(pressScript.get());
    if (sampler) { // --- soak: the last figures of the run
        sampler->TakeSample();
        World::Get().RemoveSystem(sampler.get());
        sampler.reset();
    }
    if (reportGesture) World::Get().RemoveSystem(reportGesture.get());
    // A clip still being made goes with the game.
    if (clipHost) {
        World::Get().RemoveSystem(clipHost.get());
        clipHost.reset();
    }
    clipWriter.reset();
    if (recordHost) {
        recordHost->End(frames, false);
        recordHost->Stop();
    }
    if (renderHost) renderHost->Shutdown(); // --- render: before the world goes
    // --- net: what was just reported (the last win's milestone, say) still reaches the service
    HttpSystem::Get().Drain(SHUTDOWN_HTTP_GRACE_MS);
    // Stopped in start-up: the store stays as it was (the world's teardown would commit).
    if (stoppedInStartUp) PlayerPrefs::CloseWithoutSaving();
    World::Reset();
    // After the world: what the objects store as they are removed (play time, say) is saved too.
    PlayerPrefs::Close();
    if (opts.printSaves) PlayerPrefs::SetCommitHook(nullptr); // --- game
    Signals().Remove(); // a stop request during the tear-down still waits for the store
    AudioSystem::Get().UseNull(); // --- ui/audio: closes the audio device
    inputSystem.reset();
    gameControl.reset(); // --- game
    autoplay.reset();    // --- game
    pressScript.reset();
    reportGesture.reset();
    recordHost.reset();
    scripted.reset();
}
