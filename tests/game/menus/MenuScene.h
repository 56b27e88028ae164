#pragma once
// Helpers for driving the real menu scene: start it on prepared progress, reach its widgets by
// path, and find the prompt on screen.
#include "tests/support/TestApp.h"

#include "engine/content/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/prompts/HUDWnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace menus {

// Loads the menu after `prepare` has written the stored progress it should start from.
inline void StartMenu(TestApp& app, const std::function<void()>& prepare = {})
{
    if (prepare) prepare();
    engine::PlayerPrefs::Save();
    engine::SceneManager::LoadScene("Menu");
    app.Step(2);
}

// An object below the menu's canvas ("TitlePanel/UpgradeArea/DamageUpgrade").
inline engine::GameObject* UI(std::string_view path)
{
    engine::GameObject* canvas = engine::World::Get().Find("Canvas");
    engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

inline std::string TextAt(std::string_view path)
{
    engine::GameObject* go = UI(path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no label>";
}

inline void Press(std::string_view path)
{
    engine::GameObject* go = UI(path);
    auto* button = go ? go->GetComponentInChildren<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << path;
    button->Click();
}

// The prompt window currently shown, or null.
inline HUDWnd* ShownPrompt()
{
    for (HUDWnd* w : engine::World::Get().FindObjectsOfType<HUDWnd>())
        if (w->gameObject()->activeInHierarchy()) return w;
    return nullptr;
}

} // namespace menus
