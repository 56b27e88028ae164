/*
 * Forwards events to optional hooks on the page's Module object, testing for each one first so
 * that a page without it still works. Strings cross as pointers and are copied out by UTF8ToString
 * during the call.
 */
#include "engine/core/backend/web/BrowserPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace engine {

void BrowserPage::GameEnded(bool quit, const std::string& why)
{
    // clang-format off
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0 ? "quit" : "failed", UTF8ToString($1)); }, quit ? 1 : 0, why.c_str());
    // clang-format on
}

void BrowserPage::FileReady(const std::string& kind, const std::string& path)
{
    // clang-format off
    EM_ASM({ if (Module.onFileReady) Module.onFileReady(UTF8ToString($0), UTF8ToString($1)); }, kind.c_str(), path.c_str());
    // clang-format on
}

void BrowserPage::KeepCanvasSize(int width, int height)
{
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    // Setting a canvas's size clears it, even to the same value, so a matching size returns before
    // that and before notifying the page.
    if (w == width && h == height) return;
    emscripten_set_canvas_element_size("#canvas", width, height);
    // clang-format off
    EM_ASM({ if (Module.onCanvasKept) Module.onCanvasKept($0, $1); }, width, height);
    // clang-format on
}

} // namespace engine
