/*
 * Sets up the drawing side of a run and drives it frame by frame. Init picks a null backend for
 * headless runs, or opens a window or offscreen surface and builds the GLES backend on it, then
 * registers the renderer with the World. `window` stays null in a headless run, and the other
 * methods branch on that. NextFrameSeconds comes before a frame and AfterFrame once it is drawn;
 * Shutdown undoes Init in reverse order.
 */
#include "app/RenderHost.h"

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/backend/ScriptedInput.h"
#include "engine/input/backend/SdlInput.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backend/GlesRenderBackend.h"
#include "engine/render/backend/NullRenderBackend.h"
#include "engine/render/backend/SdlGlWindow.h"

using namespace engine;

void RenderHost::PrepareEnvironment() { engine::SdlGlWindow::PrepareEnvironment(); }

// Defined here because the header only forward-declares the types its unique_ptrs must destroy.
RenderHost::RenderHost() = default;
RenderHost::~RenderHost() { Shutdown(); }

bool RenderHost::Init(const Options& options, std::shared_ptr<ScriptedInput>& scripted)
{
    opts = options;
    if (opts.headless) {
        renderer = std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>());
        World::Get().AddSystem(renderer.get());
        if (!opts.screenshots.empty()) Debug::LogWarning("Screenshots need a picture: run with --offscreen or in a window");
        return true;
    }
    auto kind = opts.offscreen ? SdlGlWindow::Kind::Offscreen : SdlGlWindow::Kind::Window;
    std::string error;
    window = SdlGlWindow::Create(kind, opts.windowWidth, opts.windowHeight, "dartslice", error);
    if (!window) {
        Debug::LogError("Cannot open the " + std::string(opts.offscreen ? "offscreen surface" : "window") + ": " + error);
        if (!opts.offscreen) Debug::LogError("Without a display, run with --offscreen (pictures) or --headless");
        return false;
    }
    auto gles = GlesRenderBackend::Create(error, opts.dataDir.empty() ? std::string() : opts.dataDir + "/shaders");
    if (!gles) {
        Debug::LogError("Cannot draw: " + error);
        window.reset();
        return false;
    }
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    // The surface may differ in size from the one asked for, so Screen takes the real size, and
    // keeps its old values if none is reported.
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
    renderer = std::make_unique<RenderSystem>(std::move(gles));
    World::Get().AddSystem(renderer.get());
    if (kind == SdlGlWindow::Kind::Window) {
        // This clears the caller's pointer too, so SdlInput is then built without a scripted
        // pointer. Offscreen runs leave the input backend as it was.
        if (!opts.autoplay && opts.presses.empty()) scripted.reset();
        Input::SetBackend(std::make_shared<SdlInput>(scripted));
    }
    return true;
}

const char* RenderHost::Kind() const
{
    if (!window) return "headless";
    return window->kind() == SdlGlWindow::Kind::Offscreen ? "offscreen" : "window";
}

float RenderHost::NextFrameSeconds()
{
    if (!window || window->kind() != SdlGlWindow::Kind::Window) return float(opts.fixedDt);
    auto now = std::chrono::steady_clock::now();
    // The first windowed frame has no earlier one to measure from and takes the fixed step.
    float dt = clockStarted ? std::chrono::duration<float>(now - lastFrame).count() : float(opts.fixedDt);
    lastFrame = now;
    clockStarted = true;
    return dt;
}

bool RenderHost::SaveScreenshot(const std::string& file)
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!renderer || !renderer->ReadPixels(w, h, rgba)) {
        Debug::LogError("Screenshot \"" + file + "\" not written: nothing is drawn in a headless run");
        return false;
    }
    if (!ImageFile::SavePng(file, w, h, rgba)) return false;
    Debug::Log("Screenshot saved: " + file);
    return true;
}

void RenderHost::AfterFrame(long frameIndex)
{
    if (!window) return;
    for (const ScreenshotRequest& s : opts.screenshots)
        if (s.frame == frameIndex) SaveScreenshot(s.file);
    // Presenting comes last: after a swap the back buffer's contents may be undefined, and the
    // screenshots read them.
    window->Present();
}

void RenderHost::Shutdown()
{
    // The World was given a raw pointer, so the renderer must leave it before being destroyed. A
    // second call, as from the destructor, finds null pointers and does nothing.
    if (renderer) World::Get().RemoveSystem(renderer.get());
    // GPU objects go while their context still exists.
    renderer.reset();
    window.reset();
    clockStarted = false;
}
