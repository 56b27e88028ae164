/*
 * Animates a coin label towards a new balance in real time. Show either writes at once or sets up
 * a count from the number on display; Update then derives the value and the step sounds from the
 * elapsed time and ends on the target. Disabling the counter finishes a running count immediately.
 */
#include "game/presentation/CoinCounter.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/presentation/AudioManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void CoinCounter::Reflect(Fields& f)
{
    f("label", label);
    f("duration", duration);
    f("ticks", ticks);
    f("tickClip", tickClip);
    f("swell", swell);
}

Text* CoinCounter::Label() const
{
    if (Text* t = label.Get()) return t;
    return GetComponent<Text>();
}

void CoinCounter::ShowOn(Text* text, int coins)
{
    if (!text) return;
    if (auto* counter = text->GetComponent<CoinCounter>(); counter && counter->isActiveAndEnabled()) {
        counter->Show(coins);
        return;
    }
    text->text = std::to_string(coins);
}

void CoinCounter::Show(int coins)
{
    // The negated test also catches a NaN duration, so Update never divides by zero or NaN.
    if (!hasValue || coins <= shown || !(duration > 0.f)) {
        hasValue = true;
        counting = false;
        target = coins;
        Write(coins);
        return;
    }
    // A count already under way goes on from where it is to the new balance.
    from = shown;
    target = coins;
    elapsed = 0.f;
    stepsPlayed = 0;
    counting = true;
}

void CoinCounter::Reset(int coins)
{
    hasValue = true;
    counting = false;
    target = coins;
    Write(coins);
}

void CoinCounter::Write(int value)
{
    shown = value;
    if (Text* t = Label()) t->text = std::to_string(value);
}

void CoinCounter::SetSwell(float k)
{
    if (Text* t = Label()) t->transform()->SetLocalScale(Vector3{1 + k, 1 + k, 1});
}

void CoinCounter::Update()
{
    float dt = Time::unscaledDeltaTime;
    // Runs before the counting check, so the last step's swell still fades over its 0.12 seconds
    // after the count has ended.
    if (pulse > 0.f) {
        pulse = std::max(0.f, pulse - dt / 0.12f);
        SetSwell(swell * pulse * pulse);
    }
    if (!counting) return;
    elapsed += dt;
    float t = std::clamp(elapsed / duration, 0.f, 1.f);
    // Quick at first, slowing towards the end.
    float k = 1.f - (1.f - t) * (1.f - t);
    // Counting from 100 to 200, t = 0.5 gives k = 0.75 and the label shows 175.
    int value = from + int(std::lround(double(target - from) * double(k)));
    if (t >= 1.f) value = target;
    if (value != shown) Write(value);
    int steps = std::min(std::max(1, ticks), target - from);
    // The first step is due on the first update; with 8 steps the fifth comes at t = 0.5, and the
    // min stops a ninth at t = 1.
    int due = std::min(steps, 1 + int(std::floor(float(steps) * t)));
    if (due > stepsPlayed) {
        stepsPlayed = due;
        pulse = 1.f;
        if (auto audio = AudioManager::Instance(); audio && !tickClip.empty()) audio->PlaySFX(tickClip);
    }
    if (t >= 1.f) counting = false;
}

void CoinCounter::OnDisable()
{
    // A label hidden mid-count shows the balance when it comes back.
    if (counting) Write(target);
    counting = false;
    pulse = 0.f;
    SetSwell(0.f);
}
