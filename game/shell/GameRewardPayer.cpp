/*
 * Sends a watched offer's reward to whoever can grant it: the double blade to the shell, every
 * other kind to the progress store. The result tells the caller whether anything was given.
 */
#include "game/shell/GameRewardPayer.h"

#include "engine/core/Debug.h"
#include "game/level/DataManager.h"
#include "game/level/GameRewards.h"
#include "game/prompts/Toast.h"
#include "game/publishing/ads/VideoRequests.h"
#include "game/shell/GameApp.h"

#include <string>

bool GameRewardPayer::Pay(const VideoOffer& offer, long serial)
{
    const QZR::AdFrame::Reward& r = offer.reward;
    std::string what = offer.name + " (request " + std::to_string(serial) + ")";
    if (r.kind == GameRewards::DOUBLE_BLADE) {
        auto shell = GameApp::Instance();
        if (!shell) {
            engine::Debug::LogError("GameRewards: no game shell, the double blade of " + what + " was not given");
            return false;
        }
        shell->EnableDoubleSlicer();
        return true;
    }
    // The energy toast waits for the store's success, so the player is not told of a reward that
    // was refused.
    if (!DataManager::PayReward(r)) return false;
    if (r.kind == GameRewards::ENERGY) Toast::showToast("成功获取体力！", ToastLength::LENGTH_LONG);
    return true;
}

void GameRewardPayer::Register() { QZR::AdFrame::VideoRequests::SetPayer(&GameRewardPayer::Pay); }
