/*
 * Exposes the five call lists, which the lifecycle methods in the header run, as named fields.
 */
#include "game/menus/ActionMonoLife.h"

#include "engine/content/Fields.h"

void ActionMonoLife::Reflect(engine::Fields& f)
{
    f("CreateAction", CreateAction);
    f("EnableAction", EnableAction);
    f("BeginAction", BeginAction);
    f("DisableAction", DisableAction);
    f("DestroyAction", DestroyAction);
}
