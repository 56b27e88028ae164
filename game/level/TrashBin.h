#pragma once
// A trash volume: destroys whatever enters it.
#include "engine/core/Component.h"

class TrashBin : public engine::Component {
    ENGINE_COMPONENT(TrashBin)
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
