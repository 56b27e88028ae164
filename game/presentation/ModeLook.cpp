/*
 * Dresses the loaded scene for one game mode in two steps. Awake hides the listed objects whatever
 * the mode is; Start compares the stored mode with its own and, on a match, recolours the main
 * camera and the lights, swaps materials and shows the objects again.
 */
#include "game/presentation/ModeLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

void ModeLook::Reflect(Fields& f)
{
    f("gameMode", gameMode);
    f("backgroundColor", backgroundColor);
    f("skyTopColor", skyTopColor);
    f("sunColor", sunColor);
    f("ambientSkyColor", ambientSkyColor);
    f("ambientGroundColor", ambientGroundColor);
    f("swaps", swaps);
    f("shown", shown);
}

void ModeLook::Awake()
{
    for (auto& go : shown)
        if (go) go->SetActive(false);
}

void ModeLook::Start()
{
    // The mode is stored by the menu before the game scene loads and does not change while it lives.
    if (PlayerPrefs::GetInt("GameMode", 1) != gameMode) return;
    isApplied = true;
    if (Camera* cam = Camera::main()) {
        cam->backgroundColor = backgroundColor;
        cam->skyTopColor = skyTopColor;
    }
    for (Light* light : World::Get().FindObjectsOfType<Light>()) {
        light->color = sunColor;
        light->ambientSkyColor = ambientSkyColor;
        light->ambientGroundColor = ambientGroundColor;
    }
    for (MeshRenderer* r : World::Get().FindObjectsOfType<MeshRenderer>(true))
        for (MaterialPtr& m : r->materials)
            for (const Swap& s : swaps)
                if (s.from && s.to && m == s.from) {
                    // The first matching swap ends the search: with A to B and B to C listed, a
                    // slot holding A ends as B, not C.
                    m = s.to;
                    break;
                }
    for (auto& go : shown)
        if (go) go->SetActive(true);
}
