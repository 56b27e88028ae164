#pragma once
// What a channel component makes of the Android side's report of a video message, for the ad
// manager's requests above the bridge.
#include <optional>

namespace QZR::AdFrame {

struct VideoReport {
    int code = 0;               // 1: watched to the end; anything else: closed or failed
    std::optional<long> serial; // the request it names; none when the side does not echo it
};

} // namespace QZR::AdFrame
