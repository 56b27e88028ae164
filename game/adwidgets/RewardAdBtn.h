#pragma once
// A button that plays a rewarded video without reward, while the treasure offer is allowed. The
// policy is asked at each press, so a button that appears before the ad manager has initialised
// works once it has.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/publishing/ads/AdMgr.h"

class RewardAdBtn : public engine::Component {
    ENGINE_COMPONENT(RewardAdBtn)
public:
    engine::Ref<engine::Button> btn;

    void Awake() override
    {
        btn = GetComponent<engine::Button>();
        if (btn) btn->onClick.AddLambda(this, [] {
            auto ads = AdMgr::Instance();
            if (ads->CanShowTreasure()) ads->ShowReward({"rewardButton", {}});
        });
    }
};
