/*
 * Gathers list lengths and enemy counts scene by scene and reports mismatches as lines of text.
 * Scene compares the lists within one level scene at once, but the menu's overlays may sit in
 * another scene, so it only stores their length. Finish compares the two stored lengths, and so
 * has to run after the scenes have been visited.
 */
#include "app/pounce/LevelListsCheck.h"

#include <functional>

#include "game/flow/EnemyCounter.h"
#include "game/flow/MenuScript.h"
#include "game/play/MyEnemyDamage.h"
#include "game/play/SetPositionOfPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace pounce {
namespace {

// An enemy is what the counter counts off when it dies: a root tagged "Enemy" with the game's
// damage on it (its "Gun Controller" shares the tag, not the damage).
int EnemiesUnder(const engine::GameObject& root) {
    int found = 0;
    // A std::function, because the lambda calls itself to go down through the children; the root
    // is tested too.
    std::function<void(const engine::Transform&)> visit = [&](const engine::Transform& at) {
        const engine::GameObject& object = at.gameObject();
        if (object.CompareTag("Enemy") && object.GetComponent<game::MyEnemyDamage>() != nullptr) ++found;
        for (const engine::Transform* child : at.children())
            visit(*child);
    };
    visit(root.transform());
    return found;
}

// Joins the pairs for a message, such as "A 3, B 4".
std::string Lengths(const std::vector<std::pair<const char*, std::size_t>>& lists) {
    std::string text;
    for (const auto& [name, length] : lists)
        text += (text.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(length);
    return text;
}

}  // namespace

void LevelListsCheck::Scene(const engine::Engine& engine, const std::string& source,
                            std::vector<std::string>& problems) {
    for (const MenuScript* menu : engine.FindObjectsOfType<MenuScript>(true)) {
        // The first menu found sets the length, and later ones do not replace it.
        if (!locks_) locks_ = Counted{source, menu->LockedLevels.size()};
    }
    const auto counters = engine.FindObjectsOfType<EnemyCounter>(true);
    const auto placers = engine.FindObjectsOfType<game::SetPositionOfPlayer>(true);
    // Only a scene with both components has level lists to compare; of several, the first of each
    // is used.
    if (counters.empty() || placers.empty()) return;
    const EnemyCounter& counter = *counters.front();
    const game::SetPositionOfPlayer& placer = *placers.front();
    const std::string where = source + ": '" + counter.gameObject().Path() + "': ";

    const std::size_t counts = counter.NumberOfEnemies.size();
    const std::size_t starts = placer.LevelPositions.size();
    const std::size_t maps = placer.Levels.size();
    // Two comparisons against counts cover all three lists.
    if (counts != starts || counts != maps) {
        problems.push_back(where + "the level lists differ in length: " +
                           Lengths({{"EnemyCounter.NumberOfEnemies", counts},
                                    {"SetPositionOfPlayer.LevelPositions", starts},
                                    {"SetPositionOfPlayer.Levels", maps}}));
    }
    // Kept even when the lists differ, so Finish measures the menu against NumberOfEnemies.
    if (!levels_) levels_ = Counted{source, counts};
    // Stops at the shorter of the two lists indexed here: with 5 counts and 4 maps, levels 0 to 3
    // are still checked.
    for (std::size_t level = 0; level < counts && level < maps; ++level) {
        const engine::GameObject* map = placer.Levels[level].Get();
        if (map == nullptr) continue;  // the scene's own check names the missing reference
        const int placed = EnemiesUnder(*map);
        if (placed != counter.NumberOfEnemies[level]) {
            problems.push_back(where + "NumberOfEnemies gives level " + std::to_string(level) + " " +
                               std::to_string(counter.NumberOfEnemies[level]) + " enemies, its map part '" +
                               map->Path() + "' has " + std::to_string(placed));
        }
    }
}

// Without a length from both sides there is nothing to compare, so content lacking a menu or a
// level scene adds no problem here.
void LevelListsCheck::Finish(std::vector<std::string>& problems) {
    if (levels_ && locks_ && levels_->length != locks_->length) {
        problems.push_back(locks_->source + ": the menu's lock overlays (MenuScript.LockedLevels) number " +
                           std::to_string(locks_->length) + ", the levels of " + levels_->source + " " +
                           std::to_string(levels_->length));
    }
}

}  // namespace pounce
