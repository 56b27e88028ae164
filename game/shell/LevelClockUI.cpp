/*
 * Works out the clock anew on each frame from the level flow and the shell: first whether the
 * panel shows, then the whole seconds, the warning and its tick. The second shown on the previous
 * frame is kept, so that the text is rewritten and a tick played once per second rather than once
 * per frame.
 */
#include "game/shell/LevelClockUI.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/level/LevelManager.h"
#include "game/presentation/AudioManager.h"
#include "game/shell/GameApp.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void LevelClockUI::Reflect(Fields& f)
{
    f("panel", panel);
    f("caption", caption);
    f("value", value);
    f("warnSeconds", warnSeconds);
    f("normalColour", normalColour);
    f("warnColour", warnColour);
    f("tickClip", tickClip);
    f("swell", swell);
}

std::string LevelClockUI::Format(int seconds)
{
    seconds = std::max(seconds, 0);
    // 65 gives 1 and 5, padded to "1:05".
    int minutes = seconds / 60, rest = seconds % 60;
    return std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void LevelClockUI::SetSwell(float k)
{
    if (Text* t = value.Get()) t->transform()->SetLocalScale(Vector3{1 + k, 1 + k, 1});
}

void LevelClockUI::Update()
{
    auto flow = LevelManager::Instance();
    auto shell = GameApp::Instance();
    bool infinite = flow && flow->gameMode == 2;
    bool onScreen = flow && shell && (flow->isLevelActive || shell->IsWinPanelShown() || shell->IsLosePanelShown()) &&
                    (infinite || flow->timeLimit() > 0.f);
    if (GameObject* p = panel.Get(); p && p->activeSelf() != onScreen) p->SetActive(onScreen);
    if (!onScreen) {
        // No displayed second is -1, so the first frame back on screen writes the text again.
        shownSeconds = -1;
        warning = false;
        pulse = 0.f;
        SetSwell(0.f);
        return;
    }
    if (pulse > 0.f) {
        // Falls from 1 to 0 in a quarter of a second of unscaled time, so a slowed scene does not
        // stretch the swell.
        pulse = std::max(0.f, pulse - Time::unscaledDeltaTime / 0.25f);
        // Squared, so the figure shrinks fast at first: with a swell of 0.3, a pulse of 0.5 gives
        // a scale of 1.075.
        SetSwell(swell * pulse * pulse);
    }
    int seconds;
    if (infinite) {
        // Only completed seconds count: 59.9 s reads 0:59.
        seconds = int(std::floor(flow->elapsedTime()));
        warning = false;
        if (caption) caption->text = "坚持";
    } else {
        // A limit of 9.2 s left reads 10 until it is under 9: the figure reaches 0 as time runs out.
        seconds = int(std::ceil(std::max(flow->GetRemainingTime(), 0.f)));
        bool wasWarning = warning;
        // Compares the rounded figure: with warnSeconds at 10, 10.4 s left counts as 11 and does
        // not warn yet.
        warning = seconds <= warnSeconds;
        if (caption) caption->text = "剩余";
        // One tick for each second of the warning the clock counts down (never behind a stopped
        // clock, nor for the 0 of a time-out).
        if (warning && seconds > 0 && flow->isClockCounting() && (seconds != shownSeconds || !wasWarning)) {
            ++ticks;
            pulse = 1.f;
            if (auto audio = AudioManager::Instance(); audio && !tickClip.empty()) audio->PlaySFX(tickClip);
        }
    }
    if (seconds != shownSeconds && value) value->text = Format(seconds);
    // Stored last, since the tick test and the text both compare with the previous value.
    shownSeconds = seconds;
    if (value) value->color = warning ? warnColour : normalColour;
}
