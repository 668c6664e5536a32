#pragma once
// What the game carries from one scene to the next within one run of the app: the level's exit
// path, which the menu reads as it opens, and whether the aiming crosshair may be drawn. Lost when
// the app ends; saved progress lives in the key-value store instead.
#include <cstdint>
#include <optional>
#include <string>

class GameStat {
  public:
    // No text until a level first starts; then "" while one runs, "Next" or "Home" as it is left.
    static inline std::optional<std::string> DummyString;
    // 0: the crosshair may be drawn; 1: it is hidden.
    static inline int32_t crosshair = 0;
};
