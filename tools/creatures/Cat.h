#pragma once
// The big cats: the hero, and the cub of the same species that is its ally. Both are one skinned
// mesh over one rig; the cub is the hero's build at a smaller, rounder scale.
#include "platform/assets/Model.h"

namespace creatures {

// Root `Hero`, mesh `Body` wearing `TigerOrange`, the four coats as materials, a `GunSocket` under
// the right front paw and the clips Idle, Walk, Run, Jump, Fall, Land, Death and Parachute.
assets::Model MakeHero();

// Root `Ally`, mesh `Body`, the clips Idle, Walk, Run, Hit and Death.
assets::Model MakeAlly();

}  // namespace creatures
