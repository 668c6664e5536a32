/*
 * Translates between names and the numbers of keys and mouse buttons, using tables in which a
 * name's position is its number. Lookups walk the table and need an exact match, case included; an
 * unknown name gives nothing.
 */
#include "platform/input/Key.h"

#include <array>

namespace input {
namespace {

// Must keep the order of enum Key: "Space" is at index 36, after 26 letters and 10 digits, which
// is Key::Space. A key added to the enum needs its name at the same place here.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A",          "B",         "C",          "D",           "E",
    "F",          "G",         "H",          "I",           "J",
    "K",          "L",         "M",          "N",           "O",
    "P",          "Q",         "R",          "S",           "T",
    "U",          "V",         "W",          "X",           "Y",
    "Z",          "Alpha0",    "Alpha1",     "Alpha2",      "Alpha3",
    "Alpha4",     "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "Space",     "Return",     "Escape",      "Tab",
    "Backspace",  "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",    "RightAlt",  "UpArrow",    "DownArrow",   "LeftArrow",
    "RightArrow",
};

// Ordered as kLeftButton 0, kRightButton 1 and kMiddleButton 2.
constexpr std::array<std::string_view, kMouseButtonCount> kButtonNames = {"left", "right", "middle"};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    // The key must be one of the enumerators, since its value is the index.
    return kKeyNames[static_cast<std::size_t>(key)];
}

std::optional<int> MouseButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
        if (kButtonNames[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace input
