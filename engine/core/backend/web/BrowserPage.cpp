#include "engine/core/backend/web/BrowserPage.h"

#include <emscripten/emscripten.h>

namespace engine {

void BrowserPage::GameEnded(bool quit)
{
    // clang-format off
    EM_ASM({ if (Module.onGameEnded) Module.onGameEnded($0 ? "quit" : "failed"); }, quit ? 1 : 0);
    // clang-format on
}

} // namespace engine
