#pragma once
// Starts the native loop when first activated, unless it runs already.
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "game/publishing/ads/AdMgr.h"

class LoopNativeStarter : public engine::Component {
    ENGINE_COMPONENT(LoopNativeStarter)
public:
    void Awake() override
    {
        if (AdMgr::Instance()->HasLoopNative()) engine::Debug::Log("已经启动LoopNative了");
        else AdMgr::Instance()->LoopNative();
    }
};
