// HTTP bodies the game parses, each through its own reader: the remote configuration (as each
// channel reads it), the remote ad switch, and the reporting service's answers. (The location
// service's body is only searched for place names, so it needs no parser of its own.)
#include "engine/content/JsonValue.h"
#include "fuzz/FuzzApp.h"
#include "game/publishing/ads/limit/SwitchBody.h"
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
    QZR::AdFrame::SwitchBody sw = QZR::AdFrame::SwitchBody::Parse(body);
    if (sw.Ok() && sw.GG && (*sw.GG < 0 || *sw.GG > 9)) __builtin_trap(); // one digit, by the format
    engine::JsonValue answer = engine::JsonValue::Parse(body);
    (void)answer.GetInt("code");
    (void)answer.GetInt("status");
    (void)answer.Dump();
    return 0;
}
