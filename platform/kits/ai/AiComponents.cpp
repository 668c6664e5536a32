/*
 * Adds the enemy and ally animal types to the registry it is given.
 */
#include "platform/kits/ai/AiComponents.h"

#include "platform/kits/ai/AllyAnimal.h"
#include "platform/kits/ai/EnemyAnimal.h"

namespace ai {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(EnemyAnimal::StaticType());
    registry.Add(AllyAnimal::StaticType());
}

}  // namespace ai
