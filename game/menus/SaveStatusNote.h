#pragma once
// A line on the menu that tells the player when progress is not being saved (the store cannot be
// opened or written, the disk is full); empty while saves reach the disk.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class SaveStatusNote : public engine::Component {
    ENGINE_COMPONENT(SaveStatusNote)
public:
    engine::Ref<engine::Text> noteText;

    static constexpr const char* NOTE = "注意：当前进度无法保存";

    void Start() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    bool shown = false;
};
