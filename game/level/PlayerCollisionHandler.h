#pragma once
// A failure trigger: the level is lost when the player's collider touches it.
#include "engine/core/Component.h"

class PlayerCollisionHandler : public engine::Component {
    ENGINE_COMPONENT(PlayerCollisionHandler)
public:
    // The trigger is a ranged enemy's fireball (the loss is told as a fireball hit); otherwise it
    // is a figure's reach (a figure walked into the player).
    bool fireball = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Fields& f) override;
};
