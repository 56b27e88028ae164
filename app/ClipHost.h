#pragma once
// The maker of clips in a played run: on 分享 it writes the run's recording from memory to a
// temporary folder and starts this executable again beside the game as a replay that renders the
// best moment into the data folder's clips/ (the game's frames go on meanwhile). Its progress
// reaches the win panel through ClipShare, its end the game as a bridge message to
// ClipShareReceiver; a clip still being made when the game stops is stopped with it. In the
// browser the page makes the clip instead (engine PageClips), replaying the same recording.
#include "app/Options.h"
#include "engine/core/System.h"

#include <memory>
#include <string>

namespace engine {
class ChildProcess;
}
class RunRecordHost;
struct ClipRequest;

class ClipHost : public engine::System {
public:
    // Frames of the recorded run shown before the cut.
    static constexpr long LEAD_FRAMES = 30;
    // Frames the recording must hold from the clip's first frame on before the clip is made: its
    // 4 s at 60 frames a second. A 分享 pressed sooner waits for them (at 0%).
    static constexpr long SPAN_FRAMES = 243;

    ClipHost(const Options& options, RunRecordHost* recording);
    ~ClipHost() override;
    ClipHost(const ClipHost&) = delete;
    ClipHost& operator=(const ClipHost&) = delete;

    void EndFrame() override;
    // Whether a clip is being made.
    bool Busy() const { return waiting || inPage || child != nullptr; }
    // Stops a clip being made (SIGTERM) and waits for it to go.
    void Stop();

private:
    bool Start(const ClipRequest& request);
    bool Launch();
    bool LaunchInPage(const std::string& recordingFile);
    void CleanUp();
    void Answer(bool made, const std::string& text);
    Options opts;
    RunRecordHost* recording;
    std::unique_ptr<engine::ChildProcess> child;
    bool waiting = false; // asked for, the recording not yet long enough
    bool inPage = false;  // the browser page is making it
    long from = 0;
    int level = 0;
    std::string workDir; // the recording and the replay's store
    std::string target;  // where the clip goes
};
