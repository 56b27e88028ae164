#pragma once
// Shows a native ad of its kind every time its object is enabled.
#include "engine/core/Component.h"
#include "game/publishing/ads/AdMgr.h"

class NativeOnActivate : public engine::Component {
    ENGINE_COMPONENT(NativeOnActivate)
public:
    NativeType nativeType = NativeType::Other;

    void Reflect(engine::Fields& f) override { f("nativeType", nativeType); }
    void OnEnable() override { AdMgr::Instance()->ShowNative(nativeType, false); }
};
