/*
 * Hands seven component classes and two data assets to the type registry in one unconditional
 * function that keeps no state of its own. The includes supply the class definitions that the
 * registration templates are given.
 */
#include "game/combat/CombatTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/combat/BladeFeel.h"
#include "game/combat/CreateLine.h"
#include "game/combat/CutPiece.h"
#include "game/combat/KnifeController.h"
#include "game/combat/RagdollBalanceController.h"
#include "game/combat/RagdollRemains.h"
#include "game/combat/SlicerController.h"
#include "game/combat/WeaponDataSO.h"

using engine::TypeRegistry;

void RegisterCombatTypes()
{
    TypeRegistry::RegisterComponent<RagdollBalanceController>();
    TypeRegistry::RegisterComponent<RagdollRemains>();
    TypeRegistry::RegisterComponent<KnifeController>();
    TypeRegistry::RegisterComponent<CreateLine>();
    TypeRegistry::RegisterComponent<SlicerController>();
    TypeRegistry::RegisterComponent<CutPiece>();
    TypeRegistry::RegisterComponent<BladeFeel>();
    // Tables derived from DataAsset go through their own call; a class deriving from Component
    // belongs in the list above.
    TypeRegistry::RegisterDataAsset<WeaponDataSO>();
    TypeRegistry::RegisterDataAsset<AttributeConfigSO>();
}
