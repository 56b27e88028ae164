#pragma once
// Fixture of the layering test: one half of a circle of files, the other half includes it back.
#include "game/level/Trip.h"
