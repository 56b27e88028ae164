#pragma once
// Runs a recorded run again: each frame takes its time step, pointer, keys, background state,
// screen size and wall clock from the recording, the Android messages and HTTP answers the
// recorded run received are delivered in the same frames (the live side and the network are not
// heard), and the state digest is compared once a second. The first difference is logged with
// its frame and what differed, and the replay stops there.
#include "engine/core/System.h"
#include "engine/replay/ReplayInput.h"
#include "engine/replay/RunRecording.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class RunReplayer : public System {
public:
    // Reads the recording; null with a reason when it cannot be replayed (an old format, a damaged
    // line, a bug report that no longer holds the run's first frames).
    static std::unique_ptr<RunReplayer> Load(const std::string& file, std::string& error);
    ~RunReplayer() override;

    const RecordingHeader& Header() const { return contents.header; }
    // Frames the replay runs: the whole recorded run, or up to the last line of one cut short.
    long FrameCount() const;
    bool CutShort() const { return contents.endFrame < 0; }

    // Puts the recorded screen, clock and input device in place, and makes the Android bridge and
    // HTTP answer from the recording. Call once the engine's systems exist, before the first scene.
    void Install();
    // The real seconds of the next frame.
    float NextDt();
    void PollInput() override;
    void EndFrame() override;
    // Before the input device, the bridge and HTTP.
    int Priority() const override { return 110; }

    // Every recorded frame has run, or the run diverged.
    bool Finished() const { return diverged || frame + 1 >= FrameCount(); }
    bool Diverged() const { return diverged; }
    // Digests compared so far, all equal.
    long DigestsMatched() const { return matched; }
    // The line that said where and how the replay diverged ("Replay diverged at frame 239: ..."),
    // or "" while it has not.
    const std::string& Divergence() const { return divergence; }

private:
    void Diverge(const std::string& what); // logs the first divergence only
    RunRecording::Contents contents;
    std::string file;
    std::shared_ptr<ReplayInput> input;
    std::map<long, RecordedAnswer> atStart; // answers of requests that failed as they started
    size_t next = 0;                         // the next recorded frame line
    long frame = -1;                         // the frame running now
    float dt = 1.f / 60.f;
    RecordedPointer pointer;
    int64_t clock = 0;
    size_t entropyFrame = 0, entropyAt = 0; // the next recorded device number
    bool diverged = false;
    std::string divergence;
    long matched = 0;
};

} // namespace engine
