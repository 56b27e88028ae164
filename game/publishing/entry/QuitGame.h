#pragma once
// Ends the application (after the current frame).
#include "engine/core/Screen.h"

namespace QZR {

class QuitGame {
public:
    static void Quit() { engine::Application::Quit(); }
};

} // namespace QZR
