/*
 * Looks for a running banner loop once, in Awake; a loop started later keeps running, even if this
 * object is enabled again.
 */
#pragma once
// Stops the banner loop when first activated.
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "game/publishing/ads/AdMgr.h"

class LoopBannerCancel : public engine::Component {
    ENGINE_COMPONENT(LoopBannerCancel)
public:
    void Awake() override
    {
        if (AdMgr::Instance()->HasLoopBanner()) AdMgr::Instance()->CancelLoopBanner();
        else engine::Debug::Log("已经停止了Loop Banner");
    }
};
