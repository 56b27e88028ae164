/*
 * Resets the platform statics to the editor channel with empty texts and the switch off, and looks
 * up the remote configuration address by service name.
 */
#include "game/publishing/entry/PlatformMessage.h"

#include "engine/core/Statics.h"
#include "engine/net/Services.h"

namespace QZR {

namespace {
engine::StaticReset resetPlatform([] {
    PlatformMessage::mServertype.clear();
    PlatformMessage::mChannel = PlatformMessage::PLATFORM_EDITOR;
    PlatformMessage::mCompany.clear();
    PlatformMessage::mQQ.clear();
    PlatformMessage::mNetSwitch = false;
});
}

std::string PlatformMessage::url() { return engine::Services::Url("remoteConfig"); }

} // namespace QZR
