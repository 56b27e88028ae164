#pragma once
// The clip side of a replay run with --clip FILE@N: from frame N on, one frame for every 50 ms of
// the recorded run's real time is drawn (the others are not), the game's name and the level
// written on it, scaled to 360x640 and taken, until the clip holds 4 s; then it is saved as an
// animated WebP and the run ends. In the browser the page's media recorder takes the frames from
// the canvas instead, and the page gets the file. Each frame taken prints "clip-progress K/80" on
// standard output.
#include "app/Options.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimatedWebp;
class RenderSystem;
class Texture;
} // namespace engine

class ClipWriter {
public:
    static constexpr int WIDTH = 360;
    static constexpr int HEIGHT = 640;
    static constexpr int FPS = 20;
    static constexpr int FRAMES = 80; // 4 s

    ClipWriter(const Options& options, engine::RenderSystem* renderer);
    ~ClipWriter();
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    // Before frame `index` runs for `realSeconds`: draws it only when the clip will take it.
    void BeforeFrame(long index, float realSeconds);
    // After frame `index` was drawn: takes it when due. True once the clip is full.
    bool AfterFrame(long index);
    // Writes the clip (what it holds, when the replay ended early); false (logged) without a frame
    // or when it could not be written.
    bool Save();
    int FramesTaken() const;

private:
    void WriteCaptions(std::vector<uint8_t>& rgba, int w, int h);
    std::string Caption() const; // the game's name and the level
    Options opts;
    engine::RenderSystem* renderer;
    bool onCanvas;                               // the page records the canvas (the browser)
    std::unique_ptr<engine::AnimatedWebp> clip; // otherwise the encoder
    int taken = 0;
    bool failed = false;
    bool Due(double realTime) const;
    double startTime = -1; // the real time at the end of the clip's first frame
    std::shared_ptr<engine::Texture> caption;
    bool saved = false;
};
