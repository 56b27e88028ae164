/*
 * Awake picks the layout and the first resolution; after that Update compares the live screen
 * shape with the stored one and recomputes only on a flip.
 */
#include "game/menus/PlatformMono.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace {
// Strictly taller: a square screen counts as landscape and gets 1280 x 720.
bool ScreenIsPortrait() { return engine::Screen::height > engine::Screen::width; }
} // namespace

void PlatformMono::Reflect(engine::Fields& f)
{
    f("WebGLGO", WebGLGO);
    f("AndroidGO", AndroidGO);
    f("AndroidScaler", AndroidScaler);
    f("WebScaler", WebScaler);
}

void PlatformMono::Awake()
{
    PlatformSet();
    AdjustPanelSize();
}

void PlatformMono::Update()
{
    if (ScreenIsPortrait() != portrait) AdjustPanelSize();
}

void PlatformMono::PlatformSet()
{
    if (WebGLGO) WebGLGO->SetActive(false);
    if (AndroidGO) AndroidGO->SetActive(true);
}

void PlatformMono::AdjustPanelSize()
{
    // Stored so that Update sees no difference until the next flip; otherwise a portrait screen
    // would trigger a new layout every frame.
    portrait = ScreenIsPortrait();
    engine::Vector2 resolution = portrait ? engine::Vector2{720, 1280} : engine::Vector2{1280, 720};
    if (WebScaler) WebScaler->referenceResolution = resolution;
    if (AndroidScaler) AndroidScaler->referenceResolution = resolution;
}
