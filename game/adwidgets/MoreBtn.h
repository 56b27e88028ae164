#pragma once
// OPPO builds: a button that opens the channel's "more games" page.
#include "engine/core/Component.h"

class MoreBtn : public engine::Component {
    ENGINE_COMPONENT(MoreBtn)
public:
    void Awake() override;
    void MoreGameBtnOnClick();
};
