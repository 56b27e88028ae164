#include "game/level/LevelDataSO.h"

#include "game/level/DataManager.h"

const LevelData* LevelDataSO::GetLevelByIndex(int index) const
{
    for (const auto& l : levels)
        if (l.index == index) return &l;
    return nullptr;
}

bool LevelDataSO::IsLevelUnlocked(int levelIndex) const
{
    if (levelIndex == 1) return true;
    return DataManager::Instance()->GetCurrentLevel() >= levelIndex - 1;
}
