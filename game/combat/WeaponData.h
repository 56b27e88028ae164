#pragma once
// One weapon of the catalogue.
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/ui/Sprite.h"
#include "game/combat/UnlockType.h"

#include <memory>
#include <string>

struct WeaponData {
    int id = 0;
    std::string name;
    std::shared_ptr<engine::Sprite> icon;
    std::shared_ptr<engine::Template> template_; // authored as "template"
    UnlockType unlockType = UnlockType::Ad;
    int unlockCost = 0; // coins for Coin, the level number for Level, unused for Ad

    void Reflect(engine::Fields& f)
    {
        f("id", id);
        f("name", name);
        f("icon", icon);
        f("template", template_);
        f("unlockType", unlockType);
        f("unlockCost", unlockCost);
    }
};
