#pragma once
// A configurable ad trigger for scene designers: shows a banner, an Other native ad, a rewarded
// video without reward or the treasure window when its object is enabled or disabled, its button
// pressed or its toggle switched on.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/adwidgets/AdType.h"
#include "game/adwidgets/WhenShow.h"

class ShowAdHelper : public engine::Component {
    ENGINE_COMPONENT(ShowAdHelper)
public:
    AdType adType = AdType::None;
    WhenShow whenShow = WhenShow::OnButtonClick;
    // Taken from the own object when the helper is created.
    engine::Ref<engine::Button> adButton;
    engine::Ref<engine::Toggle> adToggle;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowAd();
    void OnAdButtonClick();
    void OnAdToggleValueChanged(bool isOn);
};
