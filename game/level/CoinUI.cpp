#include "game/level/CoinUI.h"

#include "engine/content/Fields.h"
#include "game/level/DataManager.h"

void CoinUI::Reflect(engine::Fields& f) { f("coinText", coinText); }

void CoinUI::Start()
{
    auto store = DataManager::Instance();
    UpdateCoinText(store->Coin());
    // Bound to this label: a destroyed label is never called.
    store->OnCoinChanged.Add(this, &CoinUI::UpdateCoinText);
}

void CoinUI::UpdateCoinText(int coin)
{
    if (coinText) coinText->text = std::to_string(coin);
}
