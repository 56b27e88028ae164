#pragma once
// HUAWEI builds: a button that erases every saved value and quits, after asking.
#include "engine/core/Component.h"

class LogOffBtn : public engine::Component {
    ENGINE_COMPONENT(LogOffBtn)
public:
    void Awake() override;
    void BtnOnClick();
};
