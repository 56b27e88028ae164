#pragma once
// The win panel's result: the stars earned by the share of the limit left at the winning kill,
// and the coins the level paid, counted up from 0 when the panel comes up and on to twice as many
// when the double reward's video pays while it is up.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/presentation/WinStars.h"

class WinPanelUI : public engine::Component {
    ENGINE_COMPONENT(WinPanelUI)
public:
    engine::Ref<engine::Text> reward; // with a CoinCounter to count up; else written at once
    engine::Ref<WinStars> stars;
    engine::Ref<engine::Text> shareLabel; // 分享's label: the clip's progress while it is made

    void Reflect(engine::Fields& f) override;
    void OnEnable() override;
    void Update() override;

    // Stars for `left` seconds of a `limit`: one under a quarter left, two under a half, three
    // otherwise (and without a limit).
    static int StarsFor(float left, float limit);
    // 分享: a clip of the level's best moment (ClipShare says how it goes).
    void Share();
    // Coins the panel is counting to.
    int Paid() const { return paid; }

private:
    int paid = 0;
};
