/*
 * Hands a callback to Emscripten's main loop and cancels that loop once the callback returns false
 * or throws.
 */
#include "engine/core/backend/web/BrowserFrames.h"

#include "engine/core/Debug.h"
#include "engine/core/backend/web/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <exception>
#include <memory>

namespace engine {

namespace {
void OneFrame(void* arg)
{
    auto* frame = static_cast<std::function<bool()>*>(arg);
    // Stays false when the frame throws, so a failed frame also cancels the loop below.
    bool more = false;
    try {
        more = (*frame)();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("The game stopped: ") + e.what());
        BrowserPage::GameEnded(false);
    } catch (...) {
        Debug::LogError("The game stopped: unknown exception");
        BrowserPage::GameEnded(false);
    }
    if (!more) emscripten_cancel_main_loop();
}
} // namespace

void BrowserFrames::Run(std::function<bool()> frame)
{
    // Lives as long as the page: the loop may call it until the tab closes.
    static std::unique_ptr<std::function<bool()>> current;
    // The loop gets only a raw pointer, so this static has to own the callback after Run has
    // returned.
    current = std::make_unique<std::function<bool()>>(std::move(frame));
    emscripten_set_main_loop_arg(OneFrame, current.get(), 0, 0);
}

} // namespace engine
