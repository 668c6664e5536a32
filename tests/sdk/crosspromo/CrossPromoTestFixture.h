#pragma once
// A cross-promotion component in a scene built from its text, with the analytics manager (and the
// logger, switch on) that receives its events: the apps handed to it, its buttons pressed as taps
// would press them, and the promotion events the analytics services were told.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"
#include "sdk/SdkTestFixture.h"
#include "sdk/crosspromo/AppDetails.h"

namespace crosspromotest {

// One app per package, with its store link and a picture of `width` by `height` pixels.
inline std::vector<AppDetails> Apps(const std::vector<std::string>& packages, uint32_t width,
                                    uint32_t height) {
    std::vector<AppDetails> apps;
    for (const std::string& package : packages) {
        auto texture = std::make_shared<ui::Texture2D>(width, height);
        apps.push_back(
            {"https://store.test/?id=" + package, package,
             ui::Sprite::Create(texture, {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                                {0.5f, 0.5f})});
    }
    return apps;
}

class CrossPromoSceneTest : public sdktest::SdkTest {
  protected:
    // Loads scene 0 from `text` and runs its first frame, in which its components start.
    void LoadScene(const std::string& text) {
        MakeAnalyticsManager();
        UseSceneText(text);
        engine.LoadScene(0);
        engine.Step(kFrame);
    }
    // Presses a button as a tap would: only one on an active object can be found to be pressed.
    bool Press(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        if (object == nullptr) return false;
        object->GetComponent<ui::Button>()->Press();
        return true;
    }
    // The promotion events ("cp_...") `service` was told, in order.
    std::vector<std::string> PromotionEvents(const std::string& service) const {
        std::vector<std::string> events;
        for (const std::string& event : analyticsRecorder.EventsOf(service))
            if (event.starts_with("cp_")) events.push_back(event);
        return events;
    }
};

}  // namespace crosspromotest
