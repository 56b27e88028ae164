#pragma once
// Starts the banner loop when first activated, unless it runs already.
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "game/publishing/ads/AdMgr.h"

class LoopBannerStarter : public engine::Component {
    ENGINE_COMPONENT(LoopBannerStarter)
public:
    void Awake() override
    {
        if (AdMgr::Instance()->HasLoopBanner()) engine::Debug::Log("已经启动Loop Banner了");
        else AdMgr::Instance()->LoopBanner();
    }
};
