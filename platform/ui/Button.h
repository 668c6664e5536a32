#pragma once
// A UI button. A press (a tap, a click, or a scripted press) reaches its onClick handlers while
// the button is interactable, enabled and on an active object.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Pressable.h"

namespace ui {

class Button : public engine::Component, public engine::Pressable {
    POUNCE_COMPONENT(Button)

public:
    bool interactable = true;
    engine::Event<> onClick;

    void Press() override;
};

}  // namespace ui
