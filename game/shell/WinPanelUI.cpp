/*
 * Fills the win panel from LevelManager when it is enabled, then polls each frame for clip
 * progress and a changed reward. The paid field links the two: it holds the amount last shown.
 */
#include "game/shell/WinPanelUI.h"

#include "engine/content/Fields.h"
#include "game/level/LevelManager.h"
#include "game/presentation/CoinCounter.h"
#include "game/shell/ClipShare.h"

#include <cmath>

using namespace engine;

void WinPanelUI::Reflect(Fields& f)
{
    f("reward", reward);
    f("stars", stars);
    f("shareLabel", shareLabel);
}

int WinPanelUI::StarsFor(float left, float limit)
{
    // Written as a negation so that a NaN limit also gives three stars; zero never reaches the
    // division.
    if (!(limit > 0.f)) return 3;
    float share = left / limit;
    // Bounds belong to the higher grade: of 60 s, 15 left gives two stars and 30 gives three.
    if (share < 0.25f) return 1;
    if (share < 0.5f) return 2;
    return 3;
}

void WinPanelUI::OnEnable()
{
    auto flow = LevelManager::Instance();
    if (!flow) return;
    if (WinStars* s = stars.Get()) s->SetEarned(StarsFor(flow->winTimeLeft(), flow->timeLimit()));
    paid = flow->wonReward();
    if (Text* label = reward.Get()) {
        auto* counter = label->GetComponent<CoinCounter>();
        // Update leaves out this reset, so a raised reward counts on from the earlier amount.
        if (counter) counter->Reset(0);
        CoinCounter::ShowOn(label, paid);
    }
}

void WinPanelUI::Share()
{
    auto flow = LevelManager::Instance();
    if (!flow) return;
    ClipShare::Request({flow->bestMoment.best(), flow->bestMoment.level()});
}

void WinPanelUI::Update()
{
    if (Text* label = shareLabel.Get()) {
        std::string want = "分享";
        if (ClipShare::Busy()) want = "生成中 " + std::to_string(int(std::lround(ClipShare::Progress() * 100.f))) + "%";
        if (label->text != want) label->text = want;
    }
    auto flow = LevelManager::Instance();
    if (!flow || flow->wonReward() == paid) return;
    paid = flow->wonReward();
    CoinCounter::ShowOn(reward.Get(), paid);
}
