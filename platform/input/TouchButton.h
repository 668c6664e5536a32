#pragma once
// An on-screen button for a held action: "Fire" (also the left mouse button, when the mouse is
// on no other control), "Run" (also either Shift), "Switch" (the weapon; also the right mouse
// button), "Reload" (also R) or "Jump" (also Space). It is held while a pointer pressed on it
// stays down or its keys or button are held, and says for one frame that it went down or up.
#include <string>

#include "platform/input/TouchControl.h"

namespace input {

class TouchButton : public TouchControl {
    POUNCE_COMPONENT(TouchButton)

  public:
    std::string action = "Fire";

    bool held() const { return held_; }
    bool down() const { return down_; }
    bool up() const { return up_; }

    void Awake() override;

  protected:
    void OnPress(const Pointer&) override {}
    void OnDrag(const Pointer&) override {}
    void OnRelease() override {}
    void Gather(ControlValues& touch) const override;
    void Show(const ControlValues& merged) override;

  private:
    enum class Role { None, Fire, Run, Switch, Reload, Jump };
    // Read each frame, so an action set from code after the button woke counts too.
    Role role() const;

    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
};

}  // namespace input
