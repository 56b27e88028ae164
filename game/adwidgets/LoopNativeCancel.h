/*
 * Looks for a running native loop once, in Awake, and logs if there is none; enabling the object
 * again cancels nothing.
 */
#pragma once
// Stops the native loop when first activated.
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "game/publishing/ads/AdMgr.h"

class LoopNativeCancel : public engine::Component {
    ENGINE_COMPONENT(LoopNativeCancel)
public:
    void Awake() override
    {
        if (AdMgr::Instance()->HasLoopNative()) AdMgr::Instance()->CancelLoopNative();
        else engine::Debug::Log("已经停止了Loop Native");
    }
};
