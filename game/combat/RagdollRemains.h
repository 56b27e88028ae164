#pragma once
// What a killed ragdoll leaves behind. The figure's enemy destroys its own object, and with it every
// limb hung below it; the limbs are let go first instead, as loose pieces that fall, settle and go
// like cut pieces (and a blade's cut of a limb in the same frame still finds them).
#include "engine/core/Component.h"
#include "game/level/Enemy.h"

#include <vector>

class RagdollRemains : public engine::Component {
    ENGINE_COMPONENT(RagdollRemains)
public:
    engine::Ref<Enemy> enemy;
    std::vector<engine::Ref<engine::GameObject>> limbs;

    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    void Release(Enemy* dying);
};
