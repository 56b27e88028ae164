#pragma once
// An SDL window with an OpenGL ES 3.0 context: a resizable desktop window, or a surface of SDL's
// offscreen video driver (EGL, no display needed) that renders real frames for tests and CI.
#include <memory>
#include <string>

namespace engine {

class SdlGlWindow {
public:
    enum class Kind { Window, Offscreen };

    // Null with `error` set when SDL video or the GL context cannot be had.
    // Sets the GL driver's environment; Create does too, but a program with threads of its own calls
    // this first, before any of them starts.
    static void PrepareEnvironment();
    static std::unique_ptr<SdlGlWindow> Create(Kind kind, int width, int height, const std::string& title, std::string& error);
    ~SdlGlWindow();
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    Kind kind() const { return windowKind; }
    // The drawable size in pixels (may differ from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Shows the frame just drawn.
    void Present();
    // The SDL window id, to match window events.
    uint32_t WindowId() const;

private:
    SdlGlWindow() = default;
    Kind windowKind = Kind::Window;
    void* window = nullptr;   // SDL_Window
    void* context = nullptr;  // SDL_GLContext
};

} // namespace engine
