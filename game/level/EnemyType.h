#pragma once
// The kind of an enemy: how it fights (content files name it).
#include "engine/content/Fields.h"

enum class EnemyType { Melee = 0, Ranged = 1, Tank = 2 };

ENGINE_ENUM_NAMES(EnemyType, {{"Melee", 0}, {"Ranged", 1}, {"Tank", 2}})
