/*
 * Exposes the authored colour and press flag, leaving stateTint out of content.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::Reflect(Fields& f)
{
    f("color", color);
    f("raycastTarget", raycastTarget);
}

} // namespace engine
