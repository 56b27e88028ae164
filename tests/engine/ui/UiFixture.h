#pragma once
// A headless app with one canvas (reference 720x1280, matching width) and helpers to build widgets.
#include "tests/support/TestApp.h"

#include "engine/core/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }

    engine::RectTransform* SetRect(engine::GameObject* go, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                engine::Vector2 pivot, engine::Vector2 pos, engine::Vector2 size)
    {
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    // A centred box of `size` at `pos` under `parent` (the canvas by default).
    engine::GameObject* Box(const char* name, engine::Vector2 pos, engine::Vector2 size, engine::Transform* parent = nullptr)
    {
        auto* go = engine::GameObject::Create(name, parent ? parent : canvasObject->transform());
        SetRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        return go;
    }
    engine::Image* ImageBox(const char* name, engine::Vector2 pos, engine::Vector2 size, engine::Transform* parent = nullptr)
    {
        return Box(name, pos, size, parent)->AddComponent<engine::Image>();
    }
    // Pixel position of a point given in reference units from the canvas centre (540x960 screen).
    static engine::Vector2 Px(engine::Vector2 fromCentre) { return {270 + fromCentre.x * 0.75f, 480 + fromCentre.y * 0.75f}; }

    void Tap(engine::Vector2 px)
    {
        app.pointer().Press(px);
        app.Step();
        app.pointer().Release(px);
        app.Step();
    }
    // The quads the UI draws now (the renderer empties the frame's own list once it has drawn it).
    const std::vector<engine::Quad2D>& Quads()
    {
        engine::UISystem::Fill(drawn);
        return drawn.Quads();
    }
    // The front-most quad (a blank one, and a failure, when nothing is drawn).
    engine::Quad2D LastQuad()
    {
        if (Quads().empty()) {
            ADD_FAILURE() << "nothing drawn";
            return {};
        }
        return drawn.Quads().back();
    }

    TestApp app;
    engine::DrawList2D drawn;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
