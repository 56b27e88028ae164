#include "game/publishing/entry/ChannelTable.h"

#include "game/publishing/entry/PlatformMessage.h"

namespace QZR {

namespace {

constexpr unsigned Events(std::initializer_list<int> list)
{
    unsigned bits = 0;
    for (int e : list) bits |= 1u << e;
    return bits;
}

using S = StartStep;
constexpr unsigned NONE = 0;

// The platform values of the four application packages (AdFrame::Platform).
constexpr int VIVO_APK = 1, OPPO_APK = 3, HUAWEI_APK = 6, XIAOMI_APK = 8;

// Every routed channel answers the share call (event 20) with the share sheet's outcome.
// clang-format off
const ChannelRow ROWS[] = {
    // number, component, child, base, prefix, constant, routed, events, common text,
    // start chain, videos, native event, apk platform, remote switch, image, page, advise variant
    {PlatformMessage::PLATFORM_OPPO, "OPPOSDKComponent", "OPPOSDK", 100, "OPPO", "PLATFORM_OPPO", true,
     Events({1, 2, 5, 8, 20}), true, S::ADInit | S::SplashAfterADInit | S::GameCenter, true, 4, OPPO_APK, "oppo",
     "oppoImage", "oppopro", 0},
    {PlatformMessage::PLATFORM_VIVO, "VIVOSDKComponent", "VIVOSDK", 200, "VIVO", "PLATFORM_VIVO", true,
     Events({1, 2, 5, 8, 20}), true, S::ADInit | S::SplashAfterADInit | S::GameCenter, true, 10, VIVO_APK, "vivo",
     "vivoImage", "vivopro", 1},
    {PlatformMessage::PLATFORM_HUAWEI, "HUAWEISDKComponent", "HUAWEISDK", 300, "HUAWEI", "PLATFORM_HUAWEI", true,
     Events({1, 2, 5, 7, 8, 20}), true, S::ADInit | S::GameCenter | S::Login | S::SplashAfterLogin, true, 4, HUAWEI_APK, "hw",
     "hwImage", "huaweipro", 2},
    {PlatformMessage::PLATFORM_Ohayoo, "OhayooSDKComponent", "OhayooSDK", 400, "Ohayoo", "PLATFORM_Ohayoo", true,
     Events({1, 2, 5, 7, 20}), false, S::ADInit | S::GameCenter, false, 4, -1, "hw",
     "ohayooImage", "ohayoopro", 0},
    {PlatformMessage::PLATFORM_XiaoMi, "XiaoMiSDKComponent", "XiaoMiSDK", 500, "XiaoMi", "PLATFORM_XiaoMi", true,
     Events({1, 2, 5, 7, 20}), true, S::ADInit | S::GameCenter, true, 4, XIAOMI_APK, "hw",
     "xiaomiImage", "xiaomipro", 0},
    // HONOR's replies are not routed back and it starts no services: its callbacks never run.
    {PlatformMessage::PLATFORM_HONOR, "HONORSDKComponent", nullptr, 600, "HONOR", "PLATFORM_HONOR", false,
     Events({1, 2, 5, 7, 8}), false, NONE, false, 4, -1, "hw",
     nullptr, nullptr, 0},
};
// clang-format on

} // namespace

std::span<const ChannelRow> ChannelTable::Rows() { return ROWS; }

const ChannelRow* ChannelTable::Of(int number)
{
    for (const ChannelRow& r : ROWS)
        if (r.number == number) return &r;
    return nullptr;
}

const ChannelRow* ChannelTable::Current() { return Of(PlatformMessage::mChannel); }

const ChannelRow* ChannelTable::OfMessage(int messageId)
{
    for (const ChannelRow& r : ROWS)
        if (r.Holds(messageId)) return &r;
    return nullptr;
}

const ChannelRow* ChannelTable::OfApkPlatform(int platform)
{
    for (const ChannelRow& r : ROWS)
        if (r.apkPlatform >= 0 && r.apkPlatform == platform) return &r;
    return nullptr;
}

} // namespace QZR
