/*
 * Each Update stores and logs the distance to Player, then may turn the object. Without a player,
 * Dis keeps its last value.
 */
#include "game/play/CalculateDistance.h"

#include <string>

#include "platform/engine/Transform.h"
#include "platform/services/Services.h"

namespace game {

const engine::ComponentType& CalculateDistance::StaticType() {
    static const auto type = engine::TypeBuilder<CalculateDistance>("CalculateDistance")
                                 .Field("Player", &CalculateDistance::Player)
                                 .Field("DistanceOfFiring", &CalculateDistance::DistanceOfFiring)
                                 .Field("Dis", &CalculateDistance::Dis)
                                 .Build();
    return type;
}

void CalculateDistance::Update() {
    engine::GameObject* player = Player.Get();
    if (player == nullptr) return;
    const engine::Vec3 target = player->transform().position();
    Dis = glm::length(target - transform().position());
    services::LogInfo(std::to_string(Dis));
    // The comparison is strict: with DistanceOfFiring 20, a player at 20 leaves the rotation alone
    // and one at 21 turns it. The direction includes height, so the object also tilts.
    if (DistanceOfFiring < Dis)
        transform().SetRotation(engine::LookRotation(target - transform().position()));
}

}  // namespace game
