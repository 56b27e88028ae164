#pragma once
// A button that opens the treasure window, while the treasure offer is allowed (asked at each
// press, as RewardAdBtn does).
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/adwidgets/TreasureWnd.h"
#include "game/publishing/ads/AdMgr.h"

class TreasureBtn : public engine::Component {
    ENGINE_COMPONENT(TreasureBtn)
public:
    engine::Ref<engine::Button> btn;

    void Awake() override
    {
        btn = GetComponent<engine::Button>();
        if (btn) btn->onClick.AddLambda(this, [] {
            if (AdMgr::Instance()->CanShowTreasure()) TreasureWnd::Open();
        });
    }
};
