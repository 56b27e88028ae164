#pragma once
// A level catalogue; records are found by their index, not by list position.
#include "engine/content/DataAsset.h"
#include "game/level/LevelData.h"

#include <vector>

class LevelDataSO : public engine::DataAsset {
    ENGINE_DATA_ASSET(LevelDataSO)
public:
    std::vector<LevelData> levels;

    // The first record in list order with this index, or null.
    const LevelData* GetLevelByIndex(int index) const;
    bool IsLevelUnlocked(int levelIndex) const;
    int GetTotalLevels() const { return int(levels.size()); }

    void Reflect(engine::Fields& f) override { f("levels", levels); }
    // Reports unusable records and keeps sound values: a time limit above 0, a reward in
    // 0..MAX_REWARD, one record per level number.
    void OnLoaded() override;

    static constexpr float DEFAULT_TIME = 60.f;
    static constexpr int MAX_REWARD = 1'000'000;
};
