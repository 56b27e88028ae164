/*
 * Hooks the Button on its own object in Awake; without one the widget does nothing.
 */
#pragma once
// A button that shows a banner when pressed.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/publishing/ads/AdMgr.h"

class BannerAdBtn : public engine::Component {
    ENGINE_COMPONENT(BannerAdBtn)
public:
    engine::Ref<engine::Button> currentBtn;

    void Awake() override
    {
        currentBtn = GetComponent<engine::Button>();
        // Bound to this component as owner; the manager is looked up at each press, not kept from
        // Awake.
        if (currentBtn) currentBtn->onClick.AddLambda(this, [] { AdMgr::Instance()->ShowBanner(); });
    }
};
