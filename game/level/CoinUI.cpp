#include "game/level/CoinUI.h"

#include "engine/content/Fields.h"
#include "game/level/DataManager.h"
#include "game/presentation/CoinCounter.h"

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
    CoinCounter::ShowOn(coinText.Get(), coin);
}
