#pragma once
// A failure trigger: the level is lost when the player's collider touches it.
#include "engine/core/Component.h"

class PlayerCollisionHandler : public engine::Component {
    ENGINE_COMPONENT(PlayerCollisionHandler)
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
