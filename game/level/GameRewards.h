#pragma once
// The game's rewards for watched videos, as values the offers carry, and the one payer the game
// registers with the ad manager: coins, energy, a weapon and the doubled level reward go to the
// progress store in one durable save; the double blade to the shell (it lasts for the level).
#include "game/publishing/ads/Reward.h"

class GameRewards {
public:
    using Reward = QZR::AdFrame::Reward;
    using VideoOffer = QZR::AdFrame::VideoOffer;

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

    // Pays a watched offer's reward; false (logged) for a kind the game does not know, or the
    // double blade without a game shell.
    static bool Pay(const VideoOffer& offer, long serial);
    // Makes Pay the ad manager's payer (at start-up, once per run).
    static void Register();
};
