/*
 * Polls Escape every frame and hands a press down a chain that stops at the first taker: the pages
 * and windows, then the shell, then the two-press quit. The order of the tests is the precedence,
 * so a handler moved up takes presses from those below it.
 */
#include "game/menus/BackKey.h"

#include "engine/content/Fields.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/adwidgets/TreasureWnd.h"
#include "game/prompts/HUDMgr.h"
#include "game/prompts/Toast.h"
#include "game/publishing/consent/PrivacyWnd.h"
#include "game/shell/GameApp.h"

using namespace engine;

void BackKey::Reflect(Fields& f)
{
    f("pages", pages);
    f("exits", exits);
    f("quitWindow", quitWindow);
}

void BackKey::Update()
{
    if (Input::GetKeyDown(KeyCode::Escape)) Press();
}

bool BackKey::TakenByPage()
{
    if (HUDMgr::Back()) return true;
    for (auto* w : World::Get().FindObjectsOfType<TreasureWnd>())
        if (w->gameObject()->activeInHierarchy()) {
            w->Close();
            return true;
        }
    // The privacy window answers the key itself, on the same frame.
    for (auto* w : World::Get().FindObjectsOfType<QZR::PrivacyWnd>())
        if (w->StartAllPanel && w->StartAllPanel->activeInHierarchy()) return true;
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping and an
    // empty list skips the loop.
    for (size_t i = pages.size(); i-- > 0;) {
        GameObject* page = pages[i].Get();
        if (!page || !page->activeInHierarchy()) continue;
        // A page without an exit button still takes the key, only without a click.
        if (Button* exit = i < exits.size() ? exits[i].Get() : nullptr) exit->Click();
        return true;
    }
    return false;
}

void BackKey::Press()
{
    if (TakenByPage()) return;
    if (auto shell = GameApp::Instance()) {
        shell->OnBackKey();
        return;
    }
    double now = Time::realtimeSinceStartup;
    // With a window of 2 s, a toast shown at 10.0 lets a press at 12.0 quit; one at 12.5 arms
    // again.
    if (armedAt >= 0.0 && now - armedAt <= double(quitWindow)) {
        Debug::Log("退出游戏");
        Application::Quit();
        return;
    }
    armedAt = now;
    Toast::showToast(QUIT_TEXT, ToastLength::LENGTH_SHORT);
}
