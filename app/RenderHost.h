#pragma once
// The picture side of a run, chosen by the options: a desktop window (real clock, SDL input), an
// offscreen surface (real frames, no display, fixed step) or nothing at all (--headless). It owns
// the renderer, takes the screenshots asked for and shows each frame.
#include "app/Options.h"

#include <chrono>
#include <memory>
#include <string>

namespace engine {
class RenderSystem;
class ScriptedInput;
class SdlGlWindow;
} // namespace engine

class RenderHost {
public:
    RenderHost();
    ~RenderHost();
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    // Makes the window or surface and the renderer, and in a window the SDL input device (the
    // scripted pointer is kept for autoplay, dropped otherwise). False with a log line on failure.
    bool Init(const Options& options, std::shared_ptr<engine::ScriptedInput>& scripted);
    // What the GL driver reads from the environment, set before the process starts any thread.
    static void PrepareEnvironment();
    // Real seconds of the frame about to run (window), or the fixed step.
    float NextFrameSeconds();
    // After frame `frameIndex` (counted from 0) was drawn: screenshots, then showing it.
    void AfterFrame(long frameIndex);
    void Shutdown();

    engine::RenderSystem* Renderer() const { return renderer.get(); }
    // "window", "offscreen" or "headless".
    const char* Kind() const;
    // Saves the frame last drawn as PNG; false (logged) without pixels.
    bool SaveScreenshot(const std::string& file);

private:
    Options opts;
    std::unique_ptr<engine::SdlGlWindow> window;
    std::unique_ptr<engine::RenderSystem> renderer;
    std::chrono::steady_clock::time_point lastFrame;
    bool clockStarted = false;
};
