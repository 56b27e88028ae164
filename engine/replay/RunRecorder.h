#pragma once
// Records the running game: what came in during each frame (after input, the Android bridge and
// HTTP have been polled) and a state digest once a second. Lines go to a file as they are made
// (flushed once per frame that had any) and, always, to memory, where the last few minutes of
// play are kept for a bug report.
#include "engine/core/System.h"
#include "engine/replay/RunRecording.h"

#include <cstdio>
#include <deque>
#include <string>

namespace engine {

class RunRecorder : public System {
public:
    // `file` empty: memory only. `keepSeconds`: real seconds of play that memory holds.
    RunRecorder(RecordingHeader header, std::string file, double keepSeconds = KEEP_SECONDS);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    static constexpr double KEEP_SECONDS = 300;
    static constexpr long DIGEST_EVERY_FRAMES = 60;

    // The file could be written (or none was asked for).
    bool Ok() const { return ok; }
    // The real seconds of the frame about to run; call before each frame.
    void BeginFrame(float realDt);
    void PollInput() override;
    void EndFrame() override;
    // Lower than the input, the bridge and HTTP: runs after them.
    int Priority() const override { return 10; }

    // Marks the file as a whole run of `frames` frames.
    void Finish(long frames);
    // Names the resources in the header of reports (a file's header named them at the start).
    void SetAssetsHash(std::string hash) { header.assetsHash = std::move(hash); }
    // Writes the header and what memory holds to `file`; false with a log line.
    bool WriteReport(const std::string& file) const;
    // Bytes written to the file so far (the header included).
    size_t BytesWritten() const { return written; }
    size_t BytesKept() const { return keptBytes; }
    // Memory still holds the run from its first frame (a report of it replays the whole run).
    bool HoldsStart() const { return !letGo; }

private:
    void Emit(const std::string& line, double realTime);
    RecordingHeader header;
    std::string path;
    std::FILE* out = nullptr;
    bool ok = true;
    size_t written = 0;
    double keepSeconds;

    struct Kept {
        long frame;
        double realTime;
        std::string line;
    };
    std::deque<Kept> kept;
    size_t keptBytes = 0;
    bool letGo = false; // memory no longer holds the first frames

    long frame = -1;
    double realTime = 0;
    float lastDt = -1;
    RecordedFrame current;
    RecordedPointer lastPointer;
    bool lastPaused = false;
    int lastWidth = 0, lastHeight = 0;
    int64_t lastClock = 0;
};

} // namespace engine
