#pragma once
// A toggle that shows a native ad of its kind each time it is switched on.
#include "engine/core/Component.h"
#include "engine/ui/Toggle.h"
#include "game/publishing/ads/AdMgr.h"

class NativeAdToggle : public engine::Component {
    ENGINE_COMPONENT(NativeAdToggle)
public:
    engine::Ref<engine::Toggle> btn;
    NativeType nativeType = NativeType::Other;

    void Reflect(engine::Fields& f) override { f("nativeType", nativeType); }
    void Awake() override
    {
        btn = GetComponent<engine::Toggle>();
        if (btn)
            btn->onValueChanged.AddLambda(this, [this](bool isOn) {
                if (isOn) AdMgr::Instance()->ShowNative(nativeType, false);
            });
    }
};
