#pragma once
// No Android side (desktop builds without a peer): every send is silent, no reply ever comes.
#include "engine/android/AndroidSide.h"

namespace engine {

class NoAndroidSide final : public AndroidSide {
public:
    bool HasActivity() const override { return false; }
    void SendGameMessageToPlatform(int, std::optional<std::string>, long) override {}
    std::string GetInfo() override { return ""; }
};

} // namespace engine
