#pragma once
// A button that asks the Android side to show the privacy text again (message -2). Hidden on
// VIVO quick-game builds.
#include "engine/core/Component.h"

class PrivacyBtn : public engine::Component {
    ENGINE_COMPONENT(PrivacyBtn)
public:
    static constexpr int MSG_SHOW_PRIVACY = -2;

    void Awake() override;
    void OnClick();
};
