#pragma once
// The enemy: a hyena soldier standing upright in a red vest and khaki, a rifle held in both hands.
#include "platform/assets/Model.h"

namespace creatures {

// Root `Enemy`, skinned mesh `Body` wearing `EnemyFur` and `EnemyGear`, a `Muzzle` node at the
// rifle's tip under the right hand, and the clips Idle, Walk, Run, Attack, Hit and death.
assets::Model MakeEnemy();

}  // namespace creatures
