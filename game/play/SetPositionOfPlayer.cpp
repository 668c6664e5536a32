/*
 * Reads the stored level number in Awake and uses it as a zero-based index into both lists, so
 * LevelPositions and Levels must keep the same order. The start point, map and player are all
 * looked up before any of them is touched, so a failed lookup leaves no half-prepared level.
 */
#include "game/play/SetPositionOfPlayer.h"

#include <string>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"

namespace game {

const engine::ComponentType& SetPositionOfPlayer::StaticType() {
    static const auto type = engine::TypeBuilder<SetPositionOfPlayer>("SetPositionOfPlayer")
                                 .Field("LevelPositions", &SetPositionOfPlayer::LevelPositions)
                                 .Field("Levels", &SetPositionOfPlayer::Levels)
                                 .Field("PlayerGorilla", &SetPositionOfPlayer::PlayerGorilla)
                                 .Build();
    return type;
}

void SetPositionOfPlayer::Awake() {
    const int level = services::Store().GetInt("LevelNum");
    const auto index = static_cast<size_t>(level);
    // The sign is tested as well as the size, since a negative level would become a huge index.
    // With five start points, level 4 takes the last and level 5 gives null.
    engine::GameObject* start =
        level >= 0 && index < LevelPositions.size() ? LevelPositions[index].Get() : nullptr;
    engine::GameObject* map = level >= 0 && index < Levels.size() ? Levels[index].Get() : nullptr;
    engine::GameObject* player = PlayerGorilla.Get();
    // A stored level the scene has no start point or map for would leave the player nowhere:
    // say so and leave the scene as authored.
    if (start == nullptr || map == nullptr || player == nullptr) {
        services::LogError("SetPositionOfPlayer: the scene has no start point, map or player for level " +
                           std::to_string(level));
        return;
    }
    start->transform().SetParent(nullptr, true);
    map->SetActive(true);
    // Detached first, so the position and rotation set next are not tied to a former parent.
    player->transform().SetParent(nullptr, true);
    player->transform().SetPosition(start->transform().position());
    player->transform().SetRotation(start->transform().rotation());
}

}  // namespace game
