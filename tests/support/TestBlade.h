#pragma once
// A blade built by hand and held still where it is put: a kinematic body, its cut plane, the real
// damage table, cutting enemies and props.
#include "engine/math/Vector.h"

class SlicerController;

SlicerController* MakeTestBlade(engine::Vector3 at);
