#pragma once
// Build-platform flags kept for the Android side's sake; nothing in the game reads them.
namespace QZR {

class SDKPlatform {
public:
    static constexpr int PLATFORM_OPPO_APK = 1;
    static constexpr int PLATFORM_VIVO_APK = 1;
    static constexpr int PLATFORM_HW_APK = 1;
    static constexpr int PLATFORM_XM_APK = 1;
    static constexpr int PLATFORM_MMY_APK = 1;
    static constexpr int PLATFORM_OPPO_RPK = 1;
    static constexpr int PLATFORM_VIVO_RPK = 1;
    static constexpr int PLATFORM_HW_RPK = 1;
    static inline int mChannel = 0;
};

} // namespace QZR
