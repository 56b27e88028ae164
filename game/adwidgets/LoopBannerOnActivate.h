#pragma once
// Starts the banner loop every time its object is enabled, unless it runs already.
#include "engine/core/Component.h"
#include "game/publishing/ads/AdMgr.h"

class LoopBannerOnActivate : public engine::Component {
    ENGINE_COMPONENT(LoopBannerOnActivate)
public:
    void OnEnable() override
    {
        if (!AdMgr::Instance()->HasLoopBanner()) AdMgr::Instance()->LoopBanner();
    }
};
