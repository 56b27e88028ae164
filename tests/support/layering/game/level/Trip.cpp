#include "game/level/Trip.h"

#include "game/level/Round.h"
