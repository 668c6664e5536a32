#pragma once
// The intro's props: the parachute the hero glides under and the plane it jumps from.
#include "platform/assets/Model.h"

namespace creatures {

// Root `Parachute` at the harness point, the canopy of coloured panels above it, cords between.
assets::Model MakeParachute();

// Root `Plane`: a small cargo plane with a propeller on its nose, a `Propeller` node that spins
// about the forward axis (clip `Fly` turns it), and an open door on its left side.
assets::Model MakePlane();

}  // namespace creatures
