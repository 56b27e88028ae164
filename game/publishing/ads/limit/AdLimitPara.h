#pragma once
// The ad-limit settings of one build configuration: release moments, office hours, places.
#include "game/publishing/ads/limit/AdLocal.h"
#include "game/publishing/ads/limit/LimitStrategy.h"
#include "game/publishing/ads/limit/SerializableDateTime.h"

namespace QZR::AdFrame {

struct AdLimitPara {
    bool BlackWhiteOpen = true;
    SerializableDateTime limitTime{2024, 1, 1, 19, 0, 0};          // before it: no banners or native ads
    bool HasTreasure = true;                                       // whether the treasure offer exists
    SerializableDateTime limitTime_treasure{2024, 1, 1, 19, 0, 0}; // release moment of the treasure offer
    bool LimitLocationOpen = false;
    AdLocal LimitLocationType = AdLocal::少量地区屏蔽加部分屏蔽;
    bool LimitWorkingTimeOpen = false;
    LimitStrategy limitStrategy;

    void Reflect(engine::Fields& f)
    {
        f("BlackWhiteOpen", BlackWhiteOpen);
        f("limitTime", limitTime);
        f("HasTreasure", HasTreasure);
        f("limitTime_treasure", limitTime_treasure);
        f("LimitLocationOpen", LimitLocationOpen);
        f("LimitLocationType", LimitLocationType);
        f("LimitWorkingTimeOpen", LimitWorkingTimeOpen);
        f("limitStrategy", limitStrategy);
    }
};

} // namespace QZR::AdFrame
