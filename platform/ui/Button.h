#pragma once
// A UI button. A press (a tap, a click, or a scripted press) reaches its onClick handlers while
// the button is interactable, enabled and on an active object.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Pressable.h"
#include "platform/ui/ButtonCall.h"

namespace ui {

class Button : public engine::Component, public engine::Pressable {
    POUNCE_COMPONENT(Button)

  public:
    bool interactable = true;
    std::vector<ButtonCall> persistentCalls;  // authored as "onClick"; they run before the handlers
    engine::Event<> onClick;
    // The tints of its image: at rest, while held down, and when it cannot be pressed.
    engine::Vec4 normalColor{1.0f};
    engine::Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    engine::Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Press() override;
    engine::Vec4 TintFor(bool held) const;
};

}  // namespace ui
