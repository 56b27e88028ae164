#pragma once
// A coin label that follows the balance.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class CoinUI : public engine::Component {
    ENGINE_COMPONENT(CoinUI)
public:
    engine::Ref<engine::Text> coinText;

    void UpdateCoinText(int coin);
    void Start() override;
    void Reflect(engine::Fields& f) override;
};
