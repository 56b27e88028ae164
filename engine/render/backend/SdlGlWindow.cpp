#include "engine/render/backend/SdlGlWindow.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {
void RequestEs3(int samples)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}
// Keeps the GL driver loaded for the rest of the process once a context has used it: a second
// context (tests, a restarted app) does not load it again, and leak checkers can still name the
// driver's own allocations at exit instead of pointing into unmapped memory.
void PinGlDriver()
{
#ifdef __EMSCRIPTEN__
    // In the browser the GL driver is WebGL: nothing is loaded or unloaded.
#else
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* n = info->dlpi_name;
            if (n && *n &&
                (std::strstr(n, "_dri.so") || std::strstr(n, "libEGL_mesa") || std::strstr(n, "libgallium") ||
                 std::strstr(n, "libLLVM") || std::strstr(n, "libglapi")))
                dlopen(n, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
} // namespace

void SdlGlWindow::PrepareEnvironment()
{
    // Written only while unset: a write while another thread (SDL's audio, say) reads the
    // environment can crash that thread, so a program that has threads calls this before them.
    // Mesa then runs its share of each GL call (with a software driver: vertex shading and
    // binning) on a thread of its own, and the game thread only queues the commands.
    if (!std::getenv("mesa_glthread")) setenv("mesa_glthread", "true", 0);
    // ... without announcing that choice on every start (unless Mesa's debugging is asked for).
    if (!std::getenv("MESA_DEBUG")) setenv("MESA_DEBUG", "silent", 0);
}

std::unique_ptr<SdlGlWindow> SdlGlWindow::Create(Kind kind, int width, int height, const std::string& title, std::string& error)
{
    if (kind == Kind::Offscreen) {
        // The offscreen driver draws through EGL without any display server.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER); // the system's choice, or SDL_VIDEODRIVER
    }
    PrepareEnvironment();
    // SDL would turn SIGINT and SIGTERM into a quit event, which only a program that reads its
    // events sees: a benchmark or tool with a window would then ignore them. Whoever needs a clean
    // stop installs handlers of its own (the game does); everyone else keeps the default.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlGlWindow> w(new SdlGlWindow());
    w->windowKind = kind;
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (kind == Kind::Window) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Multisampling where the driver has it, else plain.
    for (int samples : {4, 0}) {
        RequestEs3(samples);
        SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!win) {
            error = std::string("no window: ") + SDL_GetError();
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(win);
        if (!ctx) {
            error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
            SDL_DestroyWindow(win);
            continue;
        }
        w->window = win;
        w->context = ctx;
        break;
    }
    if (!w->context) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    error.clear();
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(w->window), static_cast<SDL_GLContext>(w->context));
    if (kind == Kind::Window) SDL_GL_SetSwapInterval(1);
    PinGlDriver();
    return w;
}

SdlGlWindow::~SdlGlWindow()
{
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlGlWindow::DrawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &width, &height);
}

void SdlGlWindow::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window)); }

uint32_t SdlGlWindow::WindowId() const { return SDL_GetWindowID(static_cast<SDL_Window*>(window)); }

} // namespace engine
