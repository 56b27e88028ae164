#pragma once
// One row of an upgrade table: row k describes level k + 1.
#include "engine/content/Fields.h"

struct AttributeConfig {
    int level = 0;              // for the designer's reference; lookups go by row position
    float attributeValue = 0.f; // damage per hit, or the blade's scale factor
    int cost = 0;               // price of upgrading to this level

    void Reflect(engine::Fields& f)
    {
        f("level", level);
        f("attributeValue", attributeValue);
        f("cost", cost);
    }
};
