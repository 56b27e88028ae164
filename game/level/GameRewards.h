#pragma once
// The game's rewards for watched videos, as values the offers carry: coins, energy, a weapon and the
// doubled level reward are the progress store's (DataManager::PayReward), the double blade the
// shell's (it lasts for the level). The payer the game registers with the ad manager is the shell's
// GameRewardPayer.
#include "game/prompts/HUDMessage.h"
#include "game/publishing/ads/Reward.h"

class GameRewards {
public:
    using Reward = QZR::AdFrame::Reward;

    static constexpr const char* COINS = "coins";
    static constexpr const char* ENERGY = "energy";
    static constexpr const char* WEAPON = "weapon";
    static constexpr const char* DOUBLE_BLADE = "doubleBlade";
    static constexpr const char* DOUBLED_LEVEL_REWARD = "doubledLevelReward";

    static Reward Coins(int n) { return {COINS, n}; }
    static Reward Energy(int n) { return {ENERGY, n}; }
    static Reward Weapon(int weaponId) { return {WEAPON, weaponId}; }
    static Reward DoubleBlade() { return {DOUBLE_BLADE, 1}; }
    // The level's reward paid a second time: `coins` more.
    static Reward DoubledLevelReward(int coins) { return {DOUBLED_LEVEL_REWARD, coins}; }
};

// The offer of 500 coins for a video, shown by the shell and wherever coins run short.
HUDMessage CoinOffer();
