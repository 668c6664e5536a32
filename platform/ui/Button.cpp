#include "platform/ui/Button.h"

namespace ui {

const engine::ComponentType& Button::StaticType() {
    static const auto type = engine::TypeBuilder<Button>("Button")
                                 .Field("interactable", &Button::interactable)
                                 .Field("onClick", &Button::persistentCalls)
                                 .Field("normalColor", &Button::normalColor)
                                 .Field("pressedColor", &Button::pressedColor)
                                 .Field("disabledColor", &Button::disabledColor)
                                 .Build();
    return type;
}

void Button::Press() {
    // A hidden or greyed-out button cannot be tapped, so a scripted press must not reach it either.
    if (!interactable || !isActiveAndEnabled()) return;
    const auto calls = persistentCalls;  // a call may change the button
    for (const ButtonCall& call : calls)
        call.Run("Button");
    onClick.Raise();
}

engine::Vec4 Button::TintFor(bool held) const {
    if (!interactable || !isActiveAndEnabled()) return disabledColor;
    return held ? pressedColor : normalColor;
}

}  // namespace ui
