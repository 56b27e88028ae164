/*
 * Passes framework log messages to the engine's info log and restores the debug and build-platform
 * flags on a static reset.
 */
#include "game/publishing/entry/QZR_Debug.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "game/publishing/entry/SDKPlatform.h"

namespace QZR {

namespace {
engine::StaticReset resetDebug([] {
    QZR_Debug::ShowQZR_Debug = true;
    SDKPlatform::mChannel = 0;
});
}

void QZR_Debug::Log(std::string_view message) { engine::Debug::Log(message); }

} // namespace QZR
