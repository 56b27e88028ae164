#pragma once
// The recording side of a run: every run is recorded (to --record FILE, and always to memory for a
// bug report), or, with --replay FILE, runs the recorded run again instead of live input and
// outside answers.
#include "app/Options.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class RunRecorder;
class RunReplayer;
} // namespace engine

class RunRecordHost {
public:
    // The options of a replay: those the recording was made with, with how this run is watched
    // and stored (--offscreen, --data-dir, --summary, --screenshot, --frames) taken from `command`.
    // A window run replays headless. False with a reason when the file cannot be replayed.
    // A recording made on another kind of platform (the browser's, on the desktop) is refused:
    // its play parts from this build's within seconds.
    static bool ReplayOptions(const Options& command, Options& out, std::string& error);
    // The kind of platform this build runs on, as a recording names it ("desktop", "browser",
    // "android").
    static const char* Platform();

    explicit RunRecordHost(const Options& options);
    ~RunRecordHost();
    RunRecordHost(const RunRecordHost&) = delete;
    RunRecordHost& operator=(const RunRecordHost&) = delete;

    // Once the store is open and the engine's systems exist, before the first scene: starts the
    // recording, or puts the recorded run in place (its store, clock, screen and inputs). False
    // with a log line when a replay cannot start.
    bool Start();
    // The real seconds of the frame about to run (a replay's recorded one), noted for the recording.
    float FrameSeconds(float live);
    // A replay has run every recorded frame, or has diverged.
    bool Finished() const;
    bool Diverged() const;
    bool Replaying() const { return replayer != nullptr; }
    // A replay's digests compared so far (all equal), and the line that named its divergence ("").
    long DigestsMatched() const;
    std::string Divergence() const;
    // Called with each bug report's path once it is written (the browser offers it for download).
    void OnReportWritten(std::function<void(const std::string&)> f) { reportWritten = std::move(f); }
    // After the last frame (once; later calls do nothing): closes the recording, and writes a bug
    // report when asked (--report-on-exit or `becauseOfError`). Returns the report's path, or "".
    std::string End(long frames, bool becauseOfError);
    // Writes a bug report now (the last minutes of play, replayable) to the data folder's reports/;
    // its path, or "" (logged) when it could not be written or nothing is being recorded.
    std::string WriteReport();
    // Writes what memory holds of this run to `file`, for a replay of it in another process; false
    // (logged) in a replay, or when memory no longer holds the run's start.
    bool WriteRecording(const std::string& file);
    void Stop();

private:
    std::string AssetsHash() const;
    Options opts;
    std::unique_ptr<engine::RunRecorder> recorder;
    std::unique_ptr<engine::RunReplayer> replayer;
    std::function<void(const std::string&)> reportWritten;
    bool ended = false;
    mutable std::string assetsHash; // made on first use
};
