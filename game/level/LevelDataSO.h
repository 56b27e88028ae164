#pragma once
// A level catalogue; records are found by their index, not by list position. Past its last
// record the catalogue repeats: level numbers keep counting and play the records from `loopStart`
// on, in order, each with its own time and reward.
#include "engine/content/DataAsset.h"
#include "game/level/LevelData.h"

#include <vector>

class LevelDataSO : public engine::DataAsset {
    ENGINE_DATA_ASSET(LevelDataSO)
public:
    std::vector<LevelData> levels;
    int loopStart = 1; // the first record played again after the last one

    // The first record in list order with this index, or null.
    const LevelData* GetLevelByIndex(int index) const;
    // The record that level number `levelNumber` plays: its own, or past the last record the one
    // the repetition reaches; null when the catalogue is empty or the number has no record below
    // the last.
    const LevelData* GetPlayableLevel(int levelNumber) const;
    // The highest record index (0 when empty).
    int GetLastIndex() const;
    bool IsLevelUnlocked(int levelIndex) const;
    int GetTotalLevels() const { return int(levels.size()); }

    void Reflect(engine::Fields& f) override
    {
        f("levels", levels);
        f("loopStart", loopStart);
    }
    // Reports unusable records and keeps sound values: a time limit above 0, a reward in
    // 0..MAX_REWARD, one record per level number.
    void OnLoaded() override;

    static constexpr float DEFAULT_TIME = 60.f;
    static constexpr int MAX_REWARD = 1'000'000;
};
