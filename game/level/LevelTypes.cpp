/*
 * Binds the level code to authored content in two passes: first the component and data-asset types
 * enter the TypeRegistry, then five action names are tied to LevelManager methods. The strings are
 * the contract with the scenes' controls, so a renamed method can keep its old string, while a
 * changed string cuts off the controls that use it.
 */
#include "game/level/LevelTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/level/CoinUI.h"
#include "game/level/Cuttable.h"
#include "game/level/CuttablePart.h"
#include "game/level/DataManager.h"
#include "game/level/Enemy.h"
#include "game/level/EnemyConfigSO.h"
#include "game/level/EnemyWalker.h"
#include "game/level/Level.h"
#include "game/level/LevelDataSO.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerCollisionHandler.h"
#include "game/level/RangedEnemy.h"
#include "game/level/TrashBin.h"

using engine::TypeRegistry;

void RegisterLevelTypes()
{
    TypeRegistry::RegisterComponent<DataManager>();
    TypeRegistry::RegisterComponent<CoinUI>();
    TypeRegistry::RegisterComponent<LevelManager>();
    TypeRegistry::RegisterComponent<Level>();
    TypeRegistry::RegisterComponent<Cuttable>();
    TypeRegistry::RegisterComponent<Enemy>();
    // MeleeEnemy and TankEnemy have no include line of their own; their declarations arrive
    // through one of the headers above.
    TypeRegistry::RegisterComponent<MeleeEnemy>();
    TypeRegistry::RegisterComponent<TankEnemy>();
    TypeRegistry::RegisterComponent<RangedEnemy>();
    TypeRegistry::RegisterComponent<CuttablePart>();
    TypeRegistry::RegisterComponent<PlayerCollisionHandler>();
    TypeRegistry::RegisterComponent<TrashBin>();
    TypeRegistry::RegisterComponent<EnemyWalker>();
    TypeRegistry::RegisterDataAsset<LevelDataSO>();
    TypeRegistry::RegisterDataAsset<EnemyConfigSO>();
    // What the scenes' controls call.
    engine::ActionRegistry::Register("StartLevel", &LevelManager::StartLevel);
    // CompleteLevel, FailLevel and NextLevel get no name in this list; PlayerCollisionHandler, for
    // one, calls FailLevel directly.
    engine::ActionRegistry::Register("ReturnToMain", &LevelManager::ReturnToMain);
    engine::ActionRegistry::Register("Continue", &LevelManager::Continue);
    engine::ActionRegistry::Register("DoubleReward", &LevelManager::DoubleReward);
    engine::ActionRegistry::Register("RestartLevel", &LevelManager::RestartLevel);
}
