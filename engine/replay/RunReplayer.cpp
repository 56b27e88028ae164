/*
 * Plays a loaded recording back through the engine's global input, screen, clock, random, HTTP and
 * Android hooks. Recorded lines exist only for frames with something new, so one cursor, `next`,
 * waits on the coming line until the frame count reaches it. For each frame NextDt peeks at that
 * line, PollInput applies it, and EndFrame checks its digest and moves the cursor on, so the three
 * must run in that order.
 */
#include "engine/replay/RunReplayer.h"

#include "engine/android/AndroidBridge.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/WallClock.h"
#include "engine/net/HttpSystem.h"
#include "engine/replay/CurrentState.h"

namespace engine {

std::unique_ptr<RunReplayer> RunReplayer::Load(const std::string& file, std::string& error)
{
    auto r = std::unique_ptr<RunReplayer>(new RunReplayer());
    if (!RunRecording::Read(file, r->contents, error)) return nullptr;
    if (r->contents.header.firstFrame > 0) {
        error = file + " holds the run from frame " + std::to_string(r->contents.header.firstFrame) +
                " on only (a bug report of a long run): it cannot be replayed from the start";
        return nullptr;
    }
    r->file = file;
    // Start failures are indexed by serial up front, because they must be returned at the moment
    // the request starts, not in a later poll.
    for (const auto& f : r->contents.frames)
        for (const auto& a : f.http)
            if (a.atStart) r->atStart[a.serial] = a;
    return r;
}

// The callbacks set by Install capture `this`, so they must be gone before the object is.
RunReplayer::~RunReplayer()
{
    Random::SetEntropySource(nullptr);
    HttpSystem::Get().SetReplay(nullptr);
    AndroidBridge::Get().SetReplaying(false);
}

// Quiet frames have no line, so a normal end uses the stored count; a cut-short run whose last
// line is frame 239 gives 240.
long RunReplayer::FrameCount() const { return contents.endFrame >= 0 ? contents.endFrame : contents.lastFrame + 1; }

void RunReplayer::Install()
{
    const RecordingHeader& h = contents.header;
    Screen::width = h.width;
    Screen::height = h.height;
    WallClock::Set(h.clock);
    clock = h.clock;
    input = std::make_shared<ReplayInput>();
    Input::SetBackend(input);
    AndroidBridge::Get().SetReplaying(true);
    HttpSystem::Get().SetReplay([this](long serial, const std::string&) -> std::optional<HttpResponse> {
        auto it = atStart.find(serial);
        if (it == atStart.end()) return std::nullopt;
        return it->second.response;
    });
    // Device numbers in the order the recorded run drew them; one drawn past them is a divergence.
    Random::SetEntropySource([this]() -> uint32_t {
        // Skips lines whose numbers are used up or that have none: with 2, 0 and 1 numbers, the
        // third draw comes from the third line.
        while (entropyFrame < contents.frames.size() && entropyAt >= contents.frames[entropyFrame].entropy.size()) {
            ++entropyFrame;
            entropyAt = 0;
        }
        if (entropyFrame < contents.frames.size()) return contents.frames[entropyFrame].entropy[entropyAt++];
        Diverge("a device number was drawn that the recorded run did not draw");
        return 0;
    });
}

float RunReplayer::NextDt()
{
    // PollInput has not yet advanced `frame`. A step lasts until another is recorded: set at
    // frames 0 and 5, the first also serves 1 to 4.
    long upcoming = frame + 1;
    if (next < contents.frames.size() && contents.frames[next].frame == upcoming && contents.frames[next].dt)
        dt = *contents.frames[next].dt;
    return dt;
}

void RunReplayer::PollInput()
{
    ++frame;
    // Presses and releases last one frame, while position and `down` carry over.
    pointer.pressed = pointer.released = false;
    uint32_t keys = 0;
    const RecordedFrame* f = (next < contents.frames.size() && contents.frames[next].frame == frame) ? &contents.frames[next] : nullptr;
    if (f) {
        if (f->pointer) pointer = *f->pointer;
        keys = f->keys;
        if (f->paused) Application::isPaused = *f->paused;
        if (f->screen) {
            Screen::width = f->screen->first;
            Screen::height = f->screen->second;
        }
        if (f->clock) clock = *f->clock;
        for (const auto& m : f->android) AndroidBridge::Get().PostRecorded(m.receiver, m.method, m.text);
        for (const auto& a : f->http) {
            // Already given by the callback from Install.
            if (a.atStart) continue;
            if (!HttpSystem::Get().ReplayAnswer(a.serial, a.response))
                Diverge("the recorded answer of request " + std::to_string(a.serial) + " (" + Debug::Excerpt(a.url, 120) +
                        ") has no request waiting for it");
        }
    }
    // The clock shows what it showed in the recorded run, whatever the frames' pace.
    WallClock::Set(clock);
    input->Set(pointer, keys);
}

void RunReplayer::EndFrame()
{
    if (next >= contents.frames.size() || contents.frames[next].frame != frame) return;
    // The line is consumed even without a digest; a cursor left on a past frame would match no
    // later one.
    const RecordedFrame& f = contents.frames[next++];
    if (!f.digest || diverged) return;
    StateDigest now = CurrentStateDigest();
    if (now == *f.digest) {
        ++matched;
        return;
    }
    Diverge(f.digest->Difference(now));
}

void RunReplayer::Diverge(const std::string& what)
{
    if (diverged) return;
    diverged = true;
    divergence = "Replay diverged at frame " + std::to_string(frame) + ": " + what;
    Debug::LogError(divergence);
}

} // namespace engine
