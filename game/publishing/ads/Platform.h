#pragma once
// The build platform an ad parameter record is for; it picks the ad back-end.
#include "engine/content/Fields.h"

namespace QZR::AdFrame {

enum class Platform {
    VivoRpk = 0,
    VivoApk = 1,
    OppoRpk = 2,
    OppoApk = 3,
    HuaweiRpk = 4,
    HuaweiRpkTest = 5,
    HuaweiApk = 6,
    XiaomiRpk = 7,
    XiaomiApk = 8,
    Kuaishou = 9,
    HonorRpk = 10,
};

} // namespace QZR::AdFrame

ENGINE_ENUM_NAMES(QZR::AdFrame::Platform,
                  {{"VivoRpk", 0}, {"VivoApk", 1}, {"OppoRpk", 2}, {"OppoApk", 3}, {"HuaweiRpk", 4}, {"HuaweiRpkTest", 5},
                   {"HuaweiApk", 6}, {"XiaomiRpk", 7}, {"XiaomiApk", 8}, {"Kuaishou", 9}, {"HonorRpk", 10}})
