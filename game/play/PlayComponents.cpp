/*
 * Puts the play components' type descriptions into the registry the caller passes in. Each type is
 * named here through its StaticType() call, so registration runs when this function is called and
 * does not depend on static initialisers spread over other files. The two loops do the same work
 * on separate lists, one after the other. A new component needs its header included above and its
 * StaticType() in one of the lists; with the header alone, this function would not add it.
 */
#include "game/play/PlayComponents.h"

#include "game/play/AnimGif.h"
#include "game/play/BattleCenter.h"
#include "game/play/CalculateDistance.h"
#include "game/play/CollisionMessage.h"
#include "game/play/DecreasePlayerHealth.h"
#include "game/play/DestroyFadeImage.h"
#include "game/play/DestroyFadeImage1.h"
#include "game/play/DestroyGameobject.h"
#include "game/play/EnemyDead.h"
#include "game/play/FlightOnDead.h"
#include "game/play/FootStepHandler.h"
#include "game/play/FootStepTrigger.h"
#include "game/play/GameManager.h"
#include "game/play/GameUI.h"
#include "game/play/GoriilaScript.h"
#include "game/play/GorillaLand.h"
#include "game/play/HealthIncreament.h"
#include "game/play/HideMouse.h"
#include "game/play/MapInOut.h"
#include "game/play/MyBulletDamage.h"
#include "game/play/MyEnemyDamage.h"
#include "game/play/MyPlayerHealth.h"
#include "game/play/ObjectDamage.h"
#include "game/play/OnAnimationOnStart.h"
#include "game/play/Plane_AI.h"
#include "game/play/Plane_Player.h"
#include "game/play/PlayerManager.h"
#include "game/play/RayCastBreed.h"
#include "game/play/Raycast.h"
#include "game/play/RotateObject.h"
#include "game/play/SetPositionOfPlayer.h"
#include "game/play/SimpleDoor.h"
#include "game/play/Spawner.h"
#include "game/play/TriggerAction.h"
#include "game/play/fps3.h"

namespace game {

// Takes the registry by reference and adds to it in list order, the first list before the second.
// No type appears in both lists, so one call adds each type once; a type moved between the lists
// must be removed from the old one.
void RegisterPlayComponents(engine::ComponentRegistry& registry) {
    // The list holds pointers because references cannot be elements of a braced list. The
    // StaticType() functions return function-local statics, as Plane_AI's does, so the addresses
    // stay valid after the loop ends.
    for (const engine::ComponentType* type : {&AnimGif::StaticType(),
                                              &BattleCenter::StaticType(),
                                              &CalculateDistance::StaticType(),
                                              &DestroyFadeImage::StaticType(),
                                              &DestroyFadeImage1::StaticType(),
                                              &DestroyGameobject::StaticType(),
                                              &GameManager::StaticType(),
                                              &GameUI::StaticType(),
                                              &GorillaLand::StaticType(),
                                              &HideMouse::StaticType(),
                                              &ObjectDamage::StaticType(),
                                              &OnAnimationOnStart::StaticType(),
                                              &Plane_AI::StaticType(),
                                              &Plane_Player::StaticType(),
                                              &Raycast::StaticType(),
                                              &RotateObject::StaticType(),
                                              &SetPositionOfPlayer::StaticType(),
                                              &SimpleDoor::StaticType(),
                                              &Spawner::StaticType(),
                                              &TriggerAction::StaticType(),
                                              &fps3::StaticType()})
        registry.Add(*type);
    // Same steps as above for the remaining types; these calls are evaluated only after the first
    // list has been added.
    for (const engine::ComponentType* type :
         {&CollisionMessage::StaticType(), &DecreasePlayerHealth::StaticType(), &EnemyDead::StaticType(),
          &FlightOnDead::StaticType(), &FootStepHandler::StaticType(), &FootStepTrigger::StaticType(),
          &GoriilaScript::StaticType(), &HealthIncreament::StaticType(), &MapInOut::StaticType(),
          &MyBulletDamage::StaticType(), &MyEnemyDamage::StaticType(), &MyPlayerHealth::StaticType(),
          &PlayerManager::StaticType(), &RayCastBreed::StaticType()})
        registry.Add(*type);
}

}  // namespace game
