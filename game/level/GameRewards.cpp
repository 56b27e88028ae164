#include "game/level/GameRewards.h"

#include "engine/core/Debug.h"
#include "game/level/DataManager.h"
#include "game/level/GameApp.h"
#include "game/menus/Toast.h"
#include "game/publishing/ads/VideoRequests.h"

#include <string>

bool GameRewards::Pay(const VideoOffer& offer, long serial)
{
    const Reward& r = offer.reward;
    std::string what = offer.name + " (request " + std::to_string(serial) + ")";
    if (r.kind == DOUBLE_BLADE) {
        auto shell = GameApp::Instance();
        if (!shell) {
            engine::Debug::LogError("GameRewards: no game shell, the double blade of " + what + " was not given");
            return false;
        }
        shell->EnableDoubleSlicer();
        return true;
    }
    if (!DataManager::PayReward(r)) return false;
    if (r.kind == ENERGY) Toast::showToast("成功获取体力！", ToastLength::LENGTH_LONG);
    return true;
}

void GameRewards::Register() { QZR::AdFrame::VideoRequests::SetPayer(&GameRewards::Pay); }
