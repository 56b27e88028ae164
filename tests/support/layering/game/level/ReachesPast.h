#pragma once
// Fixture of the layering test: a game header that reaches past the engine, and up into the menus.
#include "engine/core/GameObject.h"
#include "engine/physics/internal/PhysicsState.h"
#include <SDL.h>
#include <string>
#include "nlohmann/json.hpp"
#include "game/menus/MainUI.h"
