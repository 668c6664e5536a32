#pragma once
#include "platform/engine/Component.h"

// A demonstration of the native alert, for a button.
class MarloNativePopup_Example : public engine::Component {
    POUNCE_COMPONENT(MarloNativePopup_Example)

  public:
    void showPopup();
};
