#pragma once
// The framework's log shorthand: always writes to the info log.
#include "engine/core/Component.h"

#include <string_view>

namespace QZR {

class QZR_Debug : public engine::Component {
    ENGINE_COMPONENT(QZR_Debug)
public:
    // Not consulted by Log: kept as a switch for the Android side's own logging.
    static inline bool ShowQZR_Debug = true;
    static void Log(std::string_view message);
};

} // namespace QZR
