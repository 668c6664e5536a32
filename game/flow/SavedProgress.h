#pragma once
// The player's progress: seven integer keys of the engine's key-value store, read and written at
// the moment of the event that changes them. A key never written reads 0, which is also what a
// fresh installation starts from: no coins, level 0 open and chosen, skin 0 worn and no other owned.
#include <cstdint>
#include <string_view>

class SavedProgress {
  public:
    static constexpr std::string_view kScore = "Score";                      // the coin balance
    static constexpr std::string_view kLevelNum = "LevelNum";                // the level chosen last
    static constexpr std::string_view kUnlockedLevels = "Unlocked_Levels";   // highest open level
    static constexpr std::string_view kSelectedGorilla = "SelectedGorilla";  // the skin worn
    static constexpr int kSkins = 4;

    static int32_t Get(std::string_view key);
    static void Set(std::string_view key, int32_t value);
    // Adds to the stored value, stopping at the largest value the store holds rather than
    // wrapping round to a negative balance.
    static void Add(std::string_view key, int32_t amount);

    // "Gorilla1" to "Gorilla3"; skin 0 has no key, as it is always owned.
    static std::string_view OwnershipKey(int skin);
    static bool Owns(int skin);
};
