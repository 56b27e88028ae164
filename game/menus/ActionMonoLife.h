#pragma once
// Runs authored call lists at the lifecycle moments of its object, so a scene's author can hang
// behaviour on them without code.
#include "engine/core/Component.h"
#include "engine/ui/ActionRegistry.h"

#include <vector>

class ActionMonoLife : public engine::Component {
    ENGINE_COMPONENT(ActionMonoLife)
public:
    std::vector<engine::ActionCall> CreateAction;  // when the component is created
    std::vector<engine::ActionCall> EnableAction;  // every time the object is enabled
    std::vector<engine::ActionCall> BeginAction;   // once, before its first frame
    std::vector<engine::ActionCall> DisableAction; // every time the object is disabled
    std::vector<engine::ActionCall> DestroyAction; // when the component is destroyed

    void Reflect(engine::Fields& f) override;
    void Awake() override { engine::ActionRegistry::Run(CreateAction, this); }
    void OnEnable() override { engine::ActionRegistry::Run(EnableAction, this); }
    void Start() override { engine::ActionRegistry::Run(BeginAction, this); }
    void OnDisable() override { engine::ActionRegistry::Run(DisableAction, this); }
    void OnDestroy() override { engine::ActionRegistry::Run(DestroyAction, this); }
};
