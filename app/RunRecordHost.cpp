#include "app/RunRecordHost.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/replay/RunRecorder.h"
#include "engine/replay/RunReplayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#ifndef DARTSLICE_BUILD
#define DARTSLICE_BUILD "unknown"
#endif

using namespace engine;


bool RunRecordHost::ReplayOptions(const Options& command, Options& out, std::string& error)
{
    RunRecording::Contents contents;
    if (!RunRecording::Read(command.replayFile, contents, error)) return false;
    const RecordingHeader& h = contents.header;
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
            auto dir = std::filesystem::temp_directory_path(ec) / ("dartslice-replay-" + std::to_string(Random::DeviceEntropy()));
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
    // The recorded run's local dates and hours (set here, before the process has threads).
    RunRecording::UseUtcOffset(h.utcOffsetSeconds);
    o.reportOnExit = command.reportOnExit;
    o.clipFile = command.clipFile;
    o.clipFrom = command.clipFrom;
    o.clipLevel = command.clipLevel;
    out = std::move(o);
    return true;
}

RunRecordHost::RunRecordHost(const Options& options) : opts(options) {}

RunRecordHost::~RunRecordHost() { Stop(); }

std::string RunRecordHost::AssetsHash() const
{
    // Every file of the resource folder, by its path and its bytes, in path order.
    std::string root = Resources::Root();
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
    };
    std::vector<char> buffer(1 << 16);
    for (const auto& f : files) {
        std::string rel = f.lexically_relative(root).generic_string();
        mix(rel.c_str(), rel.size() + 1);
        std::ifstream in(f, std::ios::binary);
        while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) mix(buffer.data(), size_t(in.gcount()));
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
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
    std::string file = dir + "/run-" + std::to_string(WallClock::UnixSeconds()) + "-" +
                       std::to_string(Random::DeviceEntropy() % 100000u) + ".recording";
    recorder->SetAssetsHash(AssetsHash());
    if (!recorder->WriteReport(file)) return "";
    Debug::Log("Bug report written: " + file + " (replay it with --replay " + file + ")");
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
