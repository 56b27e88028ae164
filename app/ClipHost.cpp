/*
 * Carries one clip request at a time from the press to its answer. Start takes it from ClipShare
 * and either parks it until the recording is long enough or calls Launch at once, which hands the
 * recording to a child process or to the browser page. EndFrame then drives the rest: it launches
 * a parked request, passes progress on and turns the end into a bridge message. A launch that
 * fails within Start is reported by its return value, a later one by OnClipFailed. The recording
 * sits in workDir, which CleanUp removes once the maker has ended, failed or taken it over.
 */
#include "app/ClipHost.h"

#include "app/RunRecordHost.h"
#include "engine/android/AndroidBridge.h"
#include "engine/core/ChildProcess.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/media/AnimatedWebp.h"
#include "engine/media/PageClips.h"
#include "game/shell/ClipChannelShare.h"
#include "game/shell/ClipShare.h"
#include "game/shell/ClipShareReceiver.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

using namespace engine;

ClipHost::ClipHost(const Options& options, RunRecordHost* recording) : opts(options), recording(recording)
{
    ClipChannelShare::SetDataFolder(opts.dataDir);
    // A replay makes no clip of its own: its 分享 is taken, as the recorded run's was, and the clip
    // stays in the making until the replay ends.
    if (!opts.replayFile.empty()) ClipShare::SetMaker([](const ClipRequest&) { return true; });
    else if (AnimatedWebp::Available()) ClipShare::SetMaker([this](const ClipRequest& r) { return Start(r); });
    else if (PageClips::InBrowser()) {
        // The page replays the run in a hidden frame of itself and records that frame's canvas.
        std::string missing;
        if (PageClips::CanRecord(missing)) ClipShare::SetMaker([this](const ClipRequest& r) { return Start(r); });
        else ClipShare::SetUnavailable("this browser cannot record its canvas (no " + missing + ")", "此浏览器不能录制视频");
    }
}

// The maker set in the constructor can hold `this`, so it is withdrawn first; a request arriving
// later would otherwise call into a destroyed object.
ClipHost::~ClipHost()
{
    ClipShare::SetMaker(nullptr);
    Stop();
}

// True means the request was taken, even if it is only parked. A second request while one is under
// way is refused, since from, level, workDir and target describe a single clip.
bool ClipHost::Start(const ClipRequest& request)
{
    if (Busy() || !recording) return false;
    // A moment at frame 100 starts the clip at 70; one at frame 12 would give -18 and starts at 0
    // instead.
    from = std::max(0L, request.moment.startFrame - LEAD_FRAMES);
    level = request.level;
    Debug::Log("Clip: of " + std::to_string(request.moment.pieces) + " pieces at frame " + std::to_string(request.moment.startFrame) +
               ", from frame " + std::to_string(from));
    waiting = true;
    // With from = 70 the launch waits until frameCount - 1 reaches 313. EndFrame makes the same
    // test for a parked request.
    if (Time::frameCount - 1 < from + SPAN_FRAMES) return true;
    waiting = false;
    return Launch();
}

// Needs from and level set by Start. When it returns false, nothing is running and workDir is
// empty again.
bool ClipHost::Launch()
{
    std::string exe = PageClips::InBrowser() ? std::string() : ChildProcess::OwnExecutable();
    if (exe.empty() && !PageClips::InBrowser()) {
        Debug::LogError("Clip: cannot find this program's executable");
        return false;
    }
    std::error_code ec;
    auto tmp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        Debug::LogError("Clip: no temporary folder: " + ec.message());
        return false;
    }
    workDir.clear();
    // create_directory returns false for a name that already exists, so a clash draws another
    // number and the folder used is a new one.
    for (int attempt = 0; attempt < 20 && workDir.empty(); ++attempt) {
        auto dir = tmp / ("dartslice-clip-" + std::to_string(Random::DeviceEntropy()));
        if (std::filesystem::create_directory(dir, ec)) workDir = dir.string();
    }
    if (workDir.empty()) {
        Debug::LogError("Clip: cannot make a temporary folder: " + ec.message());
        return false;
    }
    std::string recordingFile = workDir + "/run.recording";
    if (!recording->WriteRecording(recordingFile)) {
        CleanUp();
        return false;
    }
    if (PageClips::InBrowser()) return LaunchInPage(recordingFile);
    std::filesystem::create_directories(opts.dataDir + "/clips", ec);
    target = opts.dataDir + "/clips/level-" + std::to_string(level) + "-" + std::to_string(WallClock::UnixSeconds()) +
             "-" + std::to_string(Random::DeviceEntropy() % 100000u) + ".webp";
    // The replay gets a store of its own inside workDir, apart from this run's data folder. The
    // clip goes outside workDir, so it outlives CleanUp.
    std::vector<std::string> args = {"--replay", recordingFile, "--offscreen", "--data-dir", workDir + "/store",
                                     "--clip", target + "@" + std::to_string(from), "--clip-level", std::to_string(level)};
    std::string error;
    child = ChildProcess::Start(exe, args, error);
    if (!child) {
        Debug::LogError("Clip: " + error);
        CleanUp();
        return false;
    }
    Debug::Log("Clip: making " + target + " in process " + std::to_string(child->Pid()));
    return true;
}

// The page takes the arguments as one string with a newline between them, so a flag and its value
// are separate lines.
bool ClipHost::LaunchInPage(const std::string& recordingFile)
{
    std::string name = "dartslice-level-" + std::to_string(level) + "-" + std::to_string(WallClock::UnixSeconds());
    std::string args = std::string("--replay\n") + PageClips::RECORDING + "\n--offscreen\n--data-dir\n/clipstore\n--clip\n/clip/out@" +
                       std::to_string(from) + "\n--clip-level\n" + std::to_string(level);
    inPage = PageClips::Start(recordingFile, args, name);
    CleanUp(); // the page took the recording
    if (inPage) Debug::Log("Clip: the page is making " + name);
    return inPage;
}

void ClipHost::EndFrame()
{
    if (waiting && Time::frameCount - 1 >= from + SPAN_FRAMES) {
        // Cleared before Launch, so a launch that fails is answered once and not tried again on
        // the next frame.
        waiting = false;
        if (!Launch()) Answer(false, "the clip process could not be started");
    }
    if (inPage) {
        float progress = 0.f;
        std::string text;
        PageClips::State state = PageClips::Poll(progress, text);
        if (state == PageClips::State::Making) {
            ClipShare::SetProgress(progress);
            return;
        }
        // The state is cleared before the message is posted, so Busy() is already false by then;
        // the child branch below keeps the same order.
        inPage = false;
        if (state == PageClips::State::Done) AndroidBridge::Get().PostMessage(ClipShareReceiver::OBJECT_NAME, "OnClipOffered", text);
        else Answer(false, state == PageClips::State::Failed ? text : "the page lost the clip");
        return;
    }
    if (!child) return;
    for (const std::string& line : child->ReadLines()) {
        int done = 0, total = 0;
        // Other output of the child is skipped. "clip-progress 20/80 frame 130" gives 0.25, and
        // total > 0 guards the division.
        if (std::sscanf(line.c_str(), "clip-progress %d/%d", &done, &total) == 2 && total > 0)
            ClipShare::SetProgress(float(done) / float(total));
    }
    int code = 0;
    if (!child->Poll(code)) return;
    child.reset();
    std::error_code ec;
    // A zero exit status is not enough: the file must be there as well.
    bool made = code == 0 && std::filesystem::is_regular_file(target, ec);
    CleanUp();
    // The game gets it relative to the data folder (a replay of this run checks the same text).
    if (made) Answer(true, "clips/" + std::filesystem::path(target).filename().string());
    else Answer(false, "the clip process ended with status " + std::to_string(code));
}

void ClipHost::Answer(bool made, const std::string& text)
{
    // Through the bridge, as a phone's share call answers: recorded with the run, and replayed.
    AndroidBridge::Get().PostMessage(ClipShareReceiver::OBJECT_NAME, made ? "OnClipMade" : "OnClipFailed", text);
}

// Ends the work without an answer to the game, and does nothing harmful when idle. The folder goes
// last, after the child that uses it has been stopped.
void ClipHost::Stop()
{
    waiting = false;
    if (inPage) {
        PageClips::Stop();
        inPage = false;
        Debug::Log("Clip: stopped before it was done");
    }
    if (child) {
        child->Stop();
        child.reset();
        Debug::Log("Clip: stopped before it was done");
    }
    CleanUp();
}

void ClipHost::CleanUp()
{
    // Makes repeated calls harmless and keeps an empty path from reaching remove_all.
    if (workDir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(workDir, ec);
    workDir.clear();
}
