#pragma once
// The keys and mouse buttons the game reads, by the names scripts and scenes write. Keys are
// positions on the keyboard (W is where W sits on a US layout), so WASD stays WASD on any layout.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace input {

enum class Key : uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::RightArrow) + 1;

// Mouse buttons by number, as GetMouseButton takes them.
inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;
inline constexpr int kMiddleButton = 2;
inline constexpr int kMouseButtonCount = 3;

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);
// "left", "right" or "middle".
std::optional<int> MouseButtonFromName(std::string_view name);

}  // namespace input
