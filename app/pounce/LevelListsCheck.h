#pragma once
// The content check's rules for the game's levels. The level scene's lists by level index (the
// enemy counter's NumberOfEnemies, the start points and map parts the hero is placed by) must be
// as long as each other and as the menu's lock overlays, and each level's NumberOfEnemies entry
// must be the enemies placed in its map part: a count above them leaves the level unwinnable, one
// below wins it with enemies still standing.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ContentCheck.h"

namespace pounce {

class LevelListsCheck final : public engine::ContentCheck {
  public:
    void Scene(const engine::Engine& engine, const std::string& source,
               std::vector<std::string>& problems) override;
    void Finish(std::vector<std::string>& problems) override;

  private:
    struct Counted {
        std::string source;
        std::size_t length = 0;
    };
    std::optional<Counted> levels_;  // the level scene's level count
    std::optional<Counted> locks_;   // the menu's lock overlays
};

}  // namespace pounce
