#pragma once
// A button that starts the banner loop (on the HUAWEI test platform: one banner per press). A loop
// that another widget cancelled can be started again.
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "game/publishing/ads/AdMgr.h"

class LoopBannerBtn : public engine::Component {
    ENGINE_COMPONENT(LoopBannerBtn)
public:
    // Set once a press started the loop; kept for the whole run.
    static inline bool hasLoop = false;

    void Awake() override
    {
        if (auto* b = GetComponent<engine::Button>()) b->onClick.AddLambda(this, [] { OnPress(); });
    }
    static void OnPress()
    {
        auto ads = AdMgr::Instance();
        if (ads->Platform == QZR::AdFrame::Platform::HuaweiRpkTest) {
            ads->ShowBanner();
        } else if (AdMgr::Instance()->HasLoopBanner()) {
            engine::Debug::Log("已经启动Loop Banner了");
        } else {
            ads->LoopBanner();
            hasLoop = true;
        }
    }
};
