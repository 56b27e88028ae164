/*
 * Builds the coin offer; prompt and reward both say 500.
 */
#include "game/level/GameRewards.h"

#include "game/prompts/RewardedOffer.h"

HUDMessage CoinOffer() { return RewardedOffer("是否观看广告获取500个金币？", {"coins", GameRewards::Coins(500)}); }
