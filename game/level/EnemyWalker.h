#pragma once
// Walks a monster of infinite mode towards the player at its enemy's `moveSpeed` (on the ground,
// turning to face the player) while a run is on; the enemy's reach trigger ends the run when it
// gets there. Sits on the monster's root, with the monster's Enemy on its first child.
#include "engine/core/Component.h"

class Enemy;

class EnemyWalker : public engine::Component {
    ENGINE_COMPONENT(EnemyWalker)
public:
    float stopDistance = 0.5f; // ground distance at which it stops walking

    void Start() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    Enemy* Walker() const;
    engine::Ref<engine::GameObject> player;
};
