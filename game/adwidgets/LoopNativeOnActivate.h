#pragma once
// Starts the native loop every time its object is enabled, unless it runs already.
#include "engine/core/Component.h"
#include "game/publishing/ads/AdMgr.h"

class LoopNativeOnActivate : public engine::Component {
    ENGINE_COMPONENT(LoopNativeOnActivate)
public:
    void OnEnable() override
    {
        if (!AdMgr::Instance()->HasLoopNative()) AdMgr::Instance()->LoopNative();
    }
};
