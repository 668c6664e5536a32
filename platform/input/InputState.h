#pragma once
// One frame's input. The front end hands events over as they arrive (the window from SDL, a
// script between frames); BeginFrame turns everything since the last frame into what the frame
// reads: what is held, and what went down or up since, so an edge lasts exactly one frame and a
// press released before the next frame still shows as down and up in it.
//
// Positions are in units of the 1280x720 reference canvas, from its centre, y up: the space
// ui::RectTransform::CanvasRectOf lays the UI out in, so a pointer hits a control's rect as drawn.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/input/Key.h"

namespace input {

enum class CursorLockMode : uint8_t {
    None,      // the cursor moves freely
    Locked,    // hidden and held in place; only motion is reported (pointer lock)
    Confined,  // kept inside the window
};

// One pointer as a frame sees it: the mouse with its left button, or a finger.
struct Pointer {
    engine::Vec2 position{0.0f};
    engine::Vec2 delta{0.0f};  // motion since the last frame
    bool held = false;
    bool down = false;
    bool up = false;
};

// What the on-screen controls and their keyboard and mouse mappings give this frame.
struct ControlValues {
    engine::Vec2 move{0.0f};  // in [-1, 1] on each axis
    engine::Vec2 look{0.0f};  // reference units this frame
    bool fire = false;
    bool run = false;
    float zoom = 0.0f;  // wheel steps this frame, positive away from the player
    // Held, so that the frame after can tell the press; what the game reads is the press itself.
    bool switchHeld = false;
    bool reloadHeld = false;
    bool jumpHeld = false;
    bool switchWeapon = false;  // pressed this frame
    bool reload = false;        // pressed this frame
    bool jump = false;          // pressed this frame
    bool escape = false;        // the Escape (phone: back) key went down this frame
};

class InputState {
  public:
    static constexpr int kMaxPointers = 11;  // the mouse and ten fingers
    static constexpr int kMousePointer = 0;

    // Events, between frames.
    void SetKey(Key key, bool held);
    void SetMouseButton(int button, bool held);
    void MoveMouseTo(engine::Vec2 position);
    void MoveMouseBy(engine::Vec2 delta);
    // Puts the mouse somewhere without moving it there: no delta (a script's drag starts so).
    void WarpMouse(engine::Vec2 position);
    void Scroll(engine::Vec2 steps);
    // Fingers take the slots after the mouse's; a finger that lands counts no motion from
    // where the slot's last finger was.
    void SetFinger(int slot, engine::Vec2 position, bool held);

    // Everything since the last call becomes this frame's state.
    void BeginFrame();

    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
    // Buttons outside 0..2 are never held.
    bool GetMouseButton(int button) const { return Valid(button) && buttons_[button].held; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && buttons_[button].down; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && buttons_[button].up; }
    engine::Vec2 mousePosition() const { return pointers_[kMousePointer].position; }
    engine::Vec2 mouseDelta() const { return pointers_[kMousePointer].delta; }
    engine::Vec2 mouseScrollDelta() const { return scroll_; }
    // "Horizontal" and "Vertical" from WASD and the arrows (-1, 0 or 1, no smoothing), "Mouse X"
    // and "Mouse Y" the mouse delta, "Mouse ScrollWheel" the wheel; nothing for another name.
    std::optional<float> Axis(std::string_view name) const;
    // The keyboard's move: WASD and the arrows, each axis in [-1, 1].
    engine::Vec2 KeyboardMove() const;
    Pointer pointer(int slot) const;

    // Set by the game, applied by the window.
    CursorLockMode lockState() const { return lockState_; }
    void SetLockState(CursorLockMode mode) { lockState_ = mode; }
    bool cursorVisible() const { return cursorVisible_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

    const ControlValues& controls() const { return controls_; }
    void SetControls(const ControlValues& values) { controls_ = values; }

  private:
    // A key or button: what the events left it at, and the frame's view of it.
    struct Edges {
        bool live = false;
        bool pressed = false;   // went down since the last frame
        bool released = false;  // went up since the last frame
        bool held = false;
        bool down = false;
        bool up = false;

        void Set(bool hold);
        void Latch();
    };
    struct Track {
        Edges edges;
        engine::Vec2 livePosition{0.0f};
        engine::Vec2 motion{0.0f};
        engine::Vec2 position{0.0f};
        engine::Vec2 delta{0.0f};
    };

    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static bool Valid(int button) { return button >= 0 && button < kMouseButtonCount; }

    std::array<Edges, kKeyCount> keys_{};
    std::array<Edges, kMouseButtonCount> buttons_{};
    std::array<Track, kMaxPointers> pointers_{};  // [kMousePointer] follows the left button
    engine::Vec2 scrollPending_{0.0f};
    engine::Vec2 scroll_{0.0f};
    CursorLockMode lockState_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    ControlValues controls_;
};

}  // namespace input
