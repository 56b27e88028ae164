#pragma once
// A button that shows a native ad of its kind when pressed.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/publishing/ads/AdMgr.h"

class NativeAdBtn : public engine::Component {
    ENGINE_COMPONENT(NativeAdBtn)
public:
    engine::Ref<engine::Button> currentBtn;
    NativeType nativeType = NativeType::Other;

    void Reflect(engine::Fields& f) override { f("nativeType", nativeType); }
    void Awake() override
    {
        currentBtn = GetComponent<engine::Button>();
        if (currentBtn) currentBtn->onClick.AddLambda(this, [this] { AdMgr::Instance()->ShowNative(nativeType, false); });
    }
};
