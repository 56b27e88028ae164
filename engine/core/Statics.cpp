/*
 * Keeps the reset callbacks in a function-local list, so registrations made during static
 * initialisation always find it constructed.
 */
#include "engine/core/Statics.h"

#include <vector>

namespace engine {

static std::vector<std::function<void()>>& Resets()
{
    static std::vector<std::function<void()>> r;
    return r;
}

void Statics::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Statics::ResetAll()
{
    for (auto& r : Resets()) r();
}

} // namespace engine
