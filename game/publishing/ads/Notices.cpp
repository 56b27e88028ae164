/*
 * Hands notice texts to one process-wide callback, or writes them to the log when none is
 * registered.
 */
#include "game/publishing/ads/Notices.h"

#include "engine/core/Debug.h"
#include "game/publishing/ads/Const.h"

namespace QZR::AdFrame {

namespace {
Notices::Shower& TheShower()
{
    // Built on the first call, so a shower can be registered during static start-up.
    static Notices::Shower shower;
    return shower;
}
} // namespace

void Notices::SetShower(Shower shower) { TheShower() = std::move(shower); }

void Notices::Show(const std::string& text)
{
    if (const Shower& shower = TheShower()) shower(text);
    else engine::Debug::Log(std::string(Const::ADFrameName) + " notice without a widget to show it: " + text);
}

} // namespace QZR::AdFrame
