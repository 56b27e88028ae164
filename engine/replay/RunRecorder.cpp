/*
 * Gathers what reaches the game during a frame into one pending record and turns it into a line
 * when the frame ends. BeginFrame numbers the record, PollInput and the taps fill it, and EndFrame
 * emits and clears it, so the calls must come in that order. Values that persist are compared with
 * the last ones seen and recorded only when they change. Emit sends each line both to the file and
 * to the memory from which WriteReport builds a shorter recording.
 */
#include "engine/replay/RunRecorder.h"

#include "engine/android/AndroidBridge.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/net/HttpSystem.h"
#include "engine/replay/CurrentState.h"

#include <cerrno>
#include <cstring>

namespace engine {

RunRecorder::RunRecorder(RecordingHeader h, std::string file, double keep)
    : header(std::move(h)), path(std::move(file)), keepSeconds(keep)
{
    header.version = RunRecording::VERSION;
    // The header already states the starting size and clock, so the first frame records them only
    // if they have changed since.
    lastPaused = Application::isPaused;
    lastWidth = header.width;
    lastHeight = header.height;
    lastClock = header.clock;
    if (!path.empty()) {
        out = std::fopen(path.c_str(), "wb");
        if (!out) {
            ok = false;
            Debug::LogError("Cannot record the run to " + path + ": " + std::strerror(errno));
        }
    }
    std::string line = RunRecording::HeaderLine(header);
    if (out) {
        // Flushed at once, so that a run killed early still leaves a readable header.
        ok = std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fflush(out) == 0;
        written += line.size();
    }
    // What came in is taken as the game sees it: Android messages as they are delivered, HTTP
    // answers in the frame a waiting routine first sees them.
    AndroidBridge::Get().SetDeliveryTap([this](const std::string& receiver, const std::string& method, const std::string& text) {
        current.android.push_back({receiver, method, text});
    });
    HttpSystem::Get().SetAnswerTap([this](const net::HttpTransfer& t, bool atStart) {
        current.http.push_back({t.serial, atStart, t.url, t.response});
    });
    Random::SetEntropyTap([this](uint32_t v) { current.entropy.push_back(v); });
}

RunRecorder::~RunRecorder()
{
    // The taps capture this object, so they must be gone before it is.
    AndroidBridge::Get().SetDeliveryTap(nullptr);
    HttpSystem::Get().SetAnswerTap(nullptr);
    Random::SetEntropyTap(nullptr);
    if (out) std::fclose(out);
}

void RunRecorder::BeginFrame(float realDt)
{
    ++frame;
    current.frame = frame;
    realTime += double(realDt);
    // lastDt starts at -1, which no real step equals, so the first frame carries its step; after
    // that a steady frame rate adds nothing.
    if (realDt != lastDt) {
        current.dt = realDt;
        lastDt = realDt;
    }
}

void RunRecorder::PollInput()
{
    RecordedPointer p;
    p.down = Input::GetMouseButton(0);
    p.pressed = Input::GetMouseButtonDown(0);
    p.released = Input::GetMouseButtonUp(0);
    Vector3 pos = Input::mousePosition();
    p.u = Screen::width > 0 ? double(pos.x) / Screen::width : 0.0;
    p.v = Screen::height > 0 ? double(pos.y) / Screen::height : 0.0;
    if (!(p == lastPointer)) current.pointer = p;
    lastPointer = p;
    // Presses and releases last one frame, so they are dropped from the comparison. A press in
    // frame 10 is recorded; holding still in frame 11 gives the same down state and position with
    // no edge, and records nothing.
    lastPointer.pressed = lastPointer.released = false;
    // One bit per key code in a 32-bit mask, so the codes must stay below 32.
    for (int k = 1; k < int(KeyCode::Count); ++k)
        if (Input::GetKeyDown(KeyCode(k))) current.keys |= 1u << k;
    if (Application::isPaused != lastPaused) current.paused = lastPaused = Application::isPaused;
    if (Screen::width != lastWidth || Screen::height != lastHeight) {
        current.screen = std::pair{Screen::width, Screen::height};
        lastWidth = Screen::width;
        lastHeight = Screen::height;
    }
    int64_t now = WallClock::UnixSeconds();
    if (now != lastClock) current.clock = lastClock = now;
}

void RunRecorder::EndFrame()
{
    // Before the first BeginFrame there is no frame to write; what the taps have gathered stays
    // and goes into frame 0.
    if (frame < 0) return;
    // Frames count from 0, so the digests fall in frames 59, 119 and so on.
    if ((frame + 1) % DIGEST_EVERY_FRAMES == 0) current.digest = CurrentStateDigest();
    if (!current.Empty()) Emit(RunRecording::FrameLine(current), realTime);
    current = RecordedFrame{};
}

void RunRecorder::Emit(const std::string& line, double at)
{
    // After a failed write the file gets no more lines, while memory goes on being filled for
    // reports.
    if (out && ok) {
        ok = std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fflush(out) == 0;
        if (!ok) Debug::LogError("Recording to " + path + " stopped: " + std::strerror(errno));
        written += line.size();
    }
    // Age is measured in summed frame time: with 300 seconds kept, a line at 301.5 lets go of
    // those before 1.5. Nothing is dropped between lines, since only a new line starts the
    // clean-up.
    kept.push_back({frame, at, line});
    keptBytes += line.size();
    // Memory keeps the last few minutes of play (the earlier frames are let go).
    while (!kept.empty() && at - kept.front().realTime > keepSeconds) {
        keptBytes -= kept.front().line.size();
        kept.pop_front();
        letGo = true;
    }
}

void RunRecorder::Finish(long frames)
{
    // A file whose writing failed gets no end line, so it does not pass for a whole run.
    if (!out || !ok) return;
    std::string line = RunRecording::EndLine(frames);
    ok = std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fflush(out) == 0;
    written += line.size();
}

bool RunRecorder::WriteReport(const std::string& file) const
{
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        Debug::LogError("Cannot write the bug report " + file + ": " + std::strerror(errno));
        return false;
    }
    RecordingHeader h = header;
    // A report of a long run starts later than the run did: it says from which frame.
    if (letGo) h.firstFrame = kept.empty() ? frame + 1 : kept.front().frame;
    std::string text = RunRecording::HeaderLine(h);
    for (const auto& k : kept) text += k.line;
    // The last frame number plus one, as frames count from 0.
    text += RunRecording::EndLine(frame + 1);
    bool good = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may only fail to reach the disk on closing, so that result counts too; fclose
    // stands first so that it runs even after a short write.
    good = std::fclose(f) == 0 && good;
    if (!good) Debug::LogError("Cannot write the bug report " + file);
    return good;
}

} // namespace engine
