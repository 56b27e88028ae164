/*
 * Hides its object once an enabled limit applies, and otherwise records whether the answer is
 * final or Update must ask again.
 */
#include "game/adwidgets/LimitObject.h"

#include "engine/core/GameObject.h"
#include "game/publishing/ads/limit/AdLimit.h"
#include "game/publishing/ads/AdMgr.h"

void LimitObject::Reflect(engine::Fields& f)
{
    f("useLocationLimit", useLocationLimit);
    f("useWorkingTimeLimit", useWorkingTimeLimit);
    f("useTimeLimit", useTimeLimit);
    f("useTreasureLimit", useTreasureLimit);
}

void LimitObject::Check()
{
    bool limited = (useLocationLimit && AdLimit::IsLimitLocation()) || (useWorkingTimeLimit && AdLimit::IsWorkingTime());
    auto ads = AdMgr::Existing();
    AdLimit* policy = ads ? ads->CurLimit().Get() : nullptr;
    if (policy) limited = limited || (useTimeLimit && policy->IsLimitTime()) || (useTreasureLimit && policy->IsLimitOver_treasure());
    // Without a policy, useTimeLimit alone leaves this false and Update retries next frame;
    // useLocationLimit alone makes it true, so the place is not asked again.
    checked = policy || !(useTimeLimit || useTreasureLimit);
    if (limited) {
        checked = true;
        gameObject()->SetActive(false);
    }
}
