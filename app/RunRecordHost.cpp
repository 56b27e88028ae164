#include "app/RunRecordHost.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/replay/CurrentState.h"
#include "engine/replay/RunRecorder.h"
#include "engine/replay/RunReplayer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#ifndef DARTSLICE_BUILD
#define DARTSLICE_BUILD "unknown"
#endif

using namespace engine;


bool RunRecordHost::ReplayOptions(const Options& command, Options& out, std::string& error)
{
    RunRecording::Contents contents;
    if (!RunRecording::Read(command.replayFile, contents, error)) return false;
    const RecordingHeader& h = contents.header;
    if (h.platform != Platform()) {
        // Measured: a browser run replayed on the desktop parts within a few seconds (object poses
        // first), since the two builds compute with different math libraries; and the browser packs
        // its sounds as Ogg, so its resources hash differs from the desktop's by design.
        error = command.replayFile + " was recorded in the " + h.platform + " build and replays exactly only there (this is the " +
                Platform() + " build: its math library and its packed resources differ, and play would part within seconds)";
        return false;
    }
    std::vector<std::string> args = {"dartslice"};
    args.insert(args.end(), h.args.begin(), h.args.end());
    // The Java peer answers from the same file as the simulated side, which a replay uses (its
    // answers come from the recording anyway).
    for (size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "--android" && args[i + 1].rfind("jvm:", 0) == 0) args[i + 1] = args[i + 1].substr(4);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    if (!ParseOptions(int(argv.size()), argv.data(), o, error)) {
        error = command.replayFile + ": its options cannot be read by this build (" + error + ")";
        return false;
    }
    o.headless = !command.offscreen;
    o.offscreen = command.offscreen;
    o.windowWidth = h.width;
    o.windowHeight = h.height;
    o.dataDir = command.dataDir;
    // A replay never writes over the player's own progress: without --data-dir it gets a folder of
    // its own.
    if (o.dataDir == DefaultDataDir()) {
        std::error_code ec;
        std::string tmp;
        for (int attempt = 0; attempt < 20 && tmp.empty(); ++attempt) {
            auto dir = std::filesystem::temp_directory_path(ec) / ("dartslice-replay-" + std::to_string(std::random_device{}()));
            if (!ec && std::filesystem::create_directory(dir, ec)) tmp = dir.string();
        }
        if (tmp.empty()) {
            error = "cannot make a folder for the replay's store: " + ec.message();
            return false;
        }
        o.dataDir = tmp;
        std::fprintf(stderr, "dartslice: the replay's store is in %s\n", tmp.c_str());
    }
    o.summary = command.summary;
    o.screenshots = command.screenshots;
    o.snapshots = command.snapshots;
    o.frames = command.frames;
    o.seconds = command.seconds;
    o.printSaves = command.printSaves;
    o.replayFile = command.replayFile;
    o.reportOnExit = command.reportOnExit;
    o.clipFile = command.clipFile;
    o.clipFrom = command.clipFrom;
    o.clipLevel = command.clipLevel;
    out = std::move(o);
    // The recorded run's local dates and hours (set here, before the process has threads).
    RunRecording::UseUtcOffset(h.utcOffsetSeconds);
    return true;
}

const char* RunRecordHost::Platform()
{
#if defined(__EMSCRIPTEN__)
    return "browser";
#elif defined(__ANDROID__)
    return "android";
#else
    return "desktop";
#endif
}

RunRecordHost::RunRecordHost(const Options& options) : opts(options) {}

RunRecordHost::~RunRecordHost() { Stop(); }

std::string RunRecordHost::AssetsHash() const
{
    // The resources do not change during a run: read them once, when first asked. The folder is
    // the run's own (the recording starts before the engine's resource root is set).
    if (assetsHash.empty()) assetsHash = ResourcesHash(opts.assetsDir.empty() ? Resources::DefaultRoot() : opts.assetsDir);
    return assetsHash;
}

bool RunRecordHost::Start()
{
    if (!opts.replayFile.empty()) {
        std::string error;
        replayer = RunReplayer::Load(opts.replayFile, error);
        if (!replayer) {
            Debug::LogError("Cannot replay: " + error);
            return false;
        }
        const RecordingHeader& h = replayer->Header();
        if (h.build != DARTSLICE_BUILD)
            Debug::LogWarning(std::string("Replay: recorded by build ") + h.build + ", replayed by build " + DARTSLICE_BUILD +
                              "; a change in play shows as a divergence");
        std::string assets = AssetsHash();
        if (h.assetsHash != assets)
            Debug::LogWarning("Replay: the resources differ from the recorded run's (" + assets + " here, " + h.assetsHash +
                              " recorded); a change in play shows as a divergence");
        // The store as the recorded run found it.
        PlayerPrefs::DeleteAll();
        for (const auto& [key, value] : h.store) {
            if (auto* i = std::get_if<int>(&value)) PlayerPrefs::SetInt(key, *i);
            else if (auto* f = std::get_if<float>(&value)) PlayerPrefs::SetFloat(key, *f);
            else PlayerPrefs::SetString(key, std::get<std::string>(value));
        }
        PlayerPrefs::Save();
        replayer->Install();
        World::Get().AddSystem(replayer.get());
        Debug::Log("Replaying " + opts.replayFile + ": " + std::to_string(replayer->FrameCount()) + " frames" +
                   (replayer->CutShort() ? " (the recording was cut short)" : ""));
        return true;
    }
    RecordingHeader h;
    h.build = DARTSLICE_BUILD;
    h.args = opts.playArgs;
    h.seed = opts.hasSeed ? opts.seed : 12345;
    // A file's header names its resources; memory's is named when a report is written.
    if (!opts.recordFile.empty()) h.assetsHash = AssetsHash();
    h.store = PlayerPrefs::Entries();
    h.clock = WallClock::UnixSeconds();
    h.utcOffsetSeconds = RunRecording::UtcOffset(h.clock);
    h.width = Screen::width;
    h.height = Screen::height;
    h.platform = Platform();
    recorder = std::make_unique<RunRecorder>(std::move(h), opts.recordFile);
    World::Get().AddSystem(recorder.get());
    return recorder->Ok();
}

float RunRecordHost::FrameSeconds(float live)
{
    if (replayer) return replayer->NextDt();
    if (recorder) recorder->BeginFrame(live);
    return live;
}

bool RunRecordHost::Finished() const { return replayer && replayer->Finished(); }

bool RunRecordHost::Diverged() const { return replayer && replayer->Diverged(); }

long RunRecordHost::DigestsMatched() const { return replayer ? replayer->DigestsMatched() : 0; }

std::string RunRecordHost::Divergence() const { return replayer ? replayer->Divergence() : std::string(); }

std::string RunRecordHost::End(long frames, bool becauseOfError)
{
    if (!recorder || ended) return "";
    ended = true;
    recorder->Finish(frames);
    if (!becauseOfError && !opts.reportOnExit) return "";
    return WriteReport();
}

std::string RunRecordHost::WriteReport()
{
    // A replay plays the recorded run's request through (its toast comes up as it did) but writes
    // nothing.
    if (replayer) return "(a replay writes no report)";
    if (!recorder) return "";
    std::error_code ec;
    std::string dir = opts.dataDir + "/reports";
    std::filesystem::create_directories(dir, ec);
    // The name's number is not the game's: drawing it from Random::DeviceEntropy would put a draw
    // into the recording that its replay does not make.
    std::string file = dir + "/run-" + std::to_string(WallClock::UnixSeconds()) + "-" +
                       std::to_string(std::random_device{}() % 100000u) + ".recording";
    recorder->SetAssetsHash(AssetsHash());
    if (!recorder->WriteReport(file)) return "";
    Debug::Log("Bug report written: " + file + " (replay it with --replay " + file + ")");
    if (reportWritten) reportWritten(file);
    return file;
}

bool RunRecordHost::WriteRecording(const std::string& file)
{
    if (!recorder) {
        Debug::LogError("Clip: this run is not recorded (a replay makes no clip)");
        return false;
    }
    if (!recorder->HoldsStart()) {
        Debug::LogError("Clip: the run is longer than memory keeps; its start can no longer be replayed");
        return false;
    }
    recorder->SetAssetsHash(AssetsHash());
    return recorder->WriteReport(file);
}

void RunRecordHost::Stop()
{
    if (recorder) World::Get().RemoveSystem(recorder.get());
    if (replayer) World::Get().RemoveSystem(replayer.get());
    recorder.reset();
    replayer.reset();
}
