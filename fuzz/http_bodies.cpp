// HTTP bodies the game parses: the remote configuration, read as each channel reads it.
#include "fuzz/FuzzApp.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp();
    std::string body(AsText(data, size));
    for (int channel : {QZR::PlatformMessage::PLATFORM_OPPO, QZR::PlatformMessage::PLATFORM_VIVO, QZR::PlatformMessage::PLATFORM_HUAWEI}) {
        QZR::PlatformMessage::mChannel = channel;
        QZR::GameEntry::ReadRemoteConfig(body);
    }
    return 0;
}
