/*
 * Lists the entry's component types for the type registry; a new entry component needs its own
 * line here.
 */
#include "game/publishing/entry/EntryTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/SceneComponent.h"

using engine::TypeRegistry;

void RegisterEntryTypes()
{
    TypeRegistry::RegisterComponent<QZR::GameEntry>();
    TypeRegistry::RegisterComponent<QZR::SceneComponent>();
}
