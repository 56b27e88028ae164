#pragma once
// The one payer the game registers with the ad manager: the progress store's rewards (coins, energy, a
// weapon, the doubled level reward) go to it in one durable save, the double blade to the shell.
#include "game/publishing/ads/Reward.h"

class GameRewardPayer {
public:
    using VideoOffer = QZR::AdFrame::VideoOffer;

    // Pays a watched offer's reward; false (logged) for a kind the game does not know, or the
    // double blade without a game shell.
    static bool Pay(const VideoOffer& offer, long serial);
    // Makes Pay the ad manager's payer (at start-up, once per run).
    static void Register();
};
