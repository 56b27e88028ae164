#pragma once
// The energy (体力) badge: one point every five minutes up to a cap while the panel runs, and
// extra energy for a rewarded video through a small offer panel. Energy lives under "power",
// the next refill time under "nextPowerUp" (Unix seconds as a decimal string).
#include "engine/core/Component.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Text.h"

#include <chrono>
#include <cstdint>

class PowerPanel : public engine::Component {
    ENGINE_COMPONENT(PowerPanel)
public:
    static constexpr const char* NEXT_POWER_UP_KEY = "nextPowerUp";
    static constexpr int64_t REFILL_SECONDS = 300;

    int64_t nextPowerUp = 0; // mirrors the stored "nextPowerUp"
    engine::Ref<engine::GameObject> powerTag;
    engine::Ref<engine::GameObject> powerAdd;
    engine::Ref<engine::Text> power;
    int DefaultPower = 20;
    int addNum = 10;
    int powerMax = 50;

    // One refill tick; schedules the next one.
    void ComputePower();
    // Grants energy without the cap (the video reward).
    void powerGet(int amount);
    // The same without a panel: a video that completes after the panel is gone still pays.
    static void GrantPower(int amount);
    // A point in time as whole Unix seconds (UTC).
    static int64_t ToUnixEpochDate(std::chrono::system_clock::time_point time);

    void OnClick_Add();
    void OnClick_Yes();
    void OnClick_No();

    void Start() override;
    void Reflect(engine::Fields& f) override;

private:
    static int64_t Now() { return engine::WallClock::UnixSeconds(); }
    // The stored refill time; false (and an error) when the stored text is not a number. A time
    // more than one refill period ahead (the clock was moved back) is brought back to now plus
    // one period and stored.
    bool ReadNextPowerUp(int64_t now);
    void Refill(int64_t now);
    void ShowPower();
};
