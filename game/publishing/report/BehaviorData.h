#pragma once
// The reporting counters, stored as JSON under "behavior_data".
#include "engine/content/Fields.h"

namespace QZR {

struct BehaviorData {
    int32_t level_num = 0;
    int32_t video_num = 0;
    int32_t screen_num = 0;
    int32_t click_num = 0;

    void Reflect(engine::Fields& f)
    {
        f("level_num", level_num);
        f("video_num", video_num);
        f("screen_num", screen_num);
        f("click_num", click_num);
    }
};

} // namespace QZR
