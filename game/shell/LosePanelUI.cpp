/*
 * Fills the lose panel each time it is enabled, choosing the heading and the line from the flow's
 * lose reason. In infinite mode the line gives the run's time and the best one instead.
 */
#include "game/shell/LosePanelUI.h"

#include "engine/content/Fields.h"
#include "game/level/DataManager.h"
#include "game/level/LevelManager.h"
#include "game/shell/LevelClockUI.h"

#include <cmath>

using namespace engine;

void LosePanelUI::Reflect(Fields& f)
{
    f("title", title);
    f("tip", tip);
}

void LosePanelUI::Awake()
{
    // Kept because Refresh overwrites the labels: a loss without a reason gets the authored words
    // back.
    if (title) authoredTitle = title->text;
    if (tip) authoredTip = tip->text;
}

void LosePanelUI::OnEnable() { Refresh(); }

void LosePanelUI::Refresh()
{
    auto flow = LevelManager::Instance();
    if (!flow) return;
    std::string heading = authoredTitle, line = authoredTip;
    switch (flow->loseReason()) {
    case LoseReason::Time:
        heading = "时间到！";
        line = "时间用完了，出手再快一点！";
        break;
    case LoseReason::Fireball:
        heading = "被火球击中！";
        line = "小心敌人扔来的火球！";
        break;
    case LoseReason::Reached:
        heading = "被敌人抓住了！";
        line = "别让敌人走到你面前！";
        break;
    case LoseReason::None: break;
    }
    if (flow->gameMode == 2) {
        float lasted = flow->elapsedTime();
        auto store = DataManager::Instance();
        // The run is recorded before the best is read. Without a store there is no record, and the
        // run's own time stands as the best.
        bool record = store && store->RecordInfiniteRun(lasted);
        float best = store ? store->InfiniteBest() : lasted;
        line = "坚持了 " + LevelClockUI::Format(int(std::floor(lasted))) + "\n" +
               (record ? "新纪录！" : "最佳 " + LevelClockUI::Format(int(std::floor(best))));
    }
    if (title) title->text = heading;
    if (tip) tip->text = line;
}
