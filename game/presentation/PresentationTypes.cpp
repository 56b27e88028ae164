/*
 * Enters the presentation's component classes in the engine's type registry, one call per class.
 * The calls do not use one another's results, and a further component class is registered by
 * adding its own line and its header here.
 */
#include "game/presentation/PresentationTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CoinCounter.h"
#include "game/presentation/FigureFeel.h"
#include "game/presentation/ModeLook.h"
#include "game/presentation/UiSounds.h"
#include "game/presentation/WinStars.h"

using engine::TypeRegistry;

void RegisterPresentationTypes()
{
    TypeRegistry::RegisterComponent<CameraController>();
    TypeRegistry::RegisterComponent<AudioManager>();
    TypeRegistry::RegisterComponent<FigureFeel>();
    TypeRegistry::RegisterComponent<UiSounds>();
    TypeRegistry::RegisterComponent<CoinCounter>();
    TypeRegistry::RegisterComponent<WinStars>();
    TypeRegistry::RegisterComponent<ModeLook>();
}
