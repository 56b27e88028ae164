/*
 * Restores the shared clock to its starting values, also through a registered static reset, and
 * records holds.
 */
#include "engine/core/Time.h"
#include "engine/core/Statics.h"

namespace engine {

void Time::Reset()
{
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.f;
    realtimeSinceStartup = 0.0;
    timeScale = 1.f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.f / 3.f;
    frameCount = 0;
    inFixedTimeStep = false;
    holdRemaining = 0.f;
}

void Time::Hold(float realSeconds)
{
    // Holds do not add up: with 0.1 left, a request for 0.05 changes nothing.
    if (realSeconds > holdRemaining) holdRemaining = realSeconds;
}

static StaticReset g_reset([] { Time::Reset(); });

} // namespace engine
