#pragma once
// A canvas of `n` widgets in a grid, every second one a button with an image, the others labels:
// the user-interface load the render and UI benchmarks measure.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

inline engine::GameObject* BuildWidgetGrid(int n, engine::Color imageColor = engine::Color::white())
{
    using namespace engine;
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("w" + std::to_string(i), root->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {float(i % 10) * 72.f, -float(i / 10) * 60.f};
        rt->sizeDelta = {68, 56};
        if (i % 2 == 0) {
            go->AddComponent<Image>()->color = imageColor;
            go->AddComponent<Button>();
        } else {
            auto* t = go->AddComponent<Text>();
            t->text = "金币" + std::to_string(i);
            t->fontSize = 24;
        }
    }
    return root;
}
