/*
 * Finds the record a level number plays and repairs the catalogue after loading. Numbers with
 * their own record use it; numbers past the highest index wrap into loopStart..last. Lookups
 * return pointers into `levels`, so they hold only while that list is unchanged.
 */
#include "game/level/LevelDataSO.h"

#include "game/level/DataManager.h"

#include <algorithm>
#include <set>
#include <string>

const LevelData* LevelDataSO::GetLevelByIndex(int index) const
{
    for (const auto& l : levels)
        if (l.index == index) return &l;
    return nullptr;
}

int LevelDataSO::GetLastIndex() const
{
    int last = 0;
    for (const auto& l : levels) last = std::max(last, l.index);
    return last;
}

const LevelData* LevelDataSO::GetPlayableLevel(int levelNumber) const
{
    if (const LevelData* own = GetLevelByIndex(levelNumber)) return own;
    int last = GetLastIndex();
    // An empty catalogue has last 0, and a number up to last without a record is a gap; neither is
    // wrapped. This also gives the clamp below a valid range.
    if (last <= 0 || levelNumber <= last) return nullptr;
    int first = std::clamp(loopStart, 1, last);
    // Past the end the numbers run through first..last again and again (64-bit: no overflow
    // near the top of the int range).
    long long span = last - first + 1;
    // With last 10 and loopStart 4 the span is 7: level 11 plays 4, level 17 plays 10 and level 18
    // plays 4 again.
    long long at = first + (static_cast<long long>(levelNumber) - last - 1) % span;
    return GetLevelByIndex(int(at));
}

bool LevelDataSO::IsLevelUnlocked(int levelIndex) const
{
    if (levelIndex == 1) return true;
    auto store = DataManager::Instance();
    // One level beyond the stored one counts as unlocked: with 5 stored, 6 passes and 7 does not.
    // Without a store only level 1 does.
    return store && store->GetCurrentLevel() >= levelIndex - 1;
}

void LevelDataSO::OnLoaded()
{
    std::set<int> seen;
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelData& l = levels[i];
        const std::string at = "levels[" + std::to_string(i) + "].";
        // The negated test also catches NaN.
        if (!(l.time > 0.f)) {
            ReportField(at + "time", "a time limit of " + std::to_string(l.time) + " s cannot be won; using " +
                                         std::to_string(int(DEFAULT_TIME)) + " s");
            l.time = DEFAULT_TIME;
        }
        if (l.reward < 0) {
            ReportField(at + "reward", "a reward of " + std::to_string(l.reward) + " would take coins; using 0");
            l.reward = 0;
        } else if (l.reward > MAX_REWARD) {
            ReportField(at + "reward", "a reward of " + std::to_string(l.reward) + " is beyond " + std::to_string(MAX_REWARD) +
                                           "; using " + std::to_string(MAX_REWARD));
            l.reward = MAX_REWARD;
        }
        // The duplicate stays in the list, but GetLevelByIndex stops at the first match and never
        // reaches it.
        if (!seen.insert(l.index).second)
            ReportField(at + "index", "level " + std::to_string(l.index) + " appears more than once; the first entry is used");
    }
    int last = GetLastIndex();
    if (last > 0 && (loopStart < 1 || loopStart > last)) {
        int used = std::clamp(loopStart, 1, last);
        ReportField("loopStart", "level " + std::to_string(loopStart) + " is outside 1.." + std::to_string(last) +
                                     "; the repetition starts at level " + std::to_string(used));
        loopStart = used;
    }
}
