// A picture that fades away each time it is shown, on the game clock.
#include "platform/ui/ImageFade.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace {

constexpr double kStep = 0.02;

class ImageFadeTest : public testing::Test {
  protected:
    ImageFadeTest() {
        cut.SetActive(false);
        image.color = {0.1f, 0.2f, 0.3f, 0.25f};
        fade.duration = 1.0f;
        fade.startAlpha = 0.8f;
    }

    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i)
            engine.Step(kStep);
    }

    engine::Engine engine;
    engine::GameObject& cut = engine.CreateGameObject("Cut");
    ui::Image& image = cut.AddComponent<ui::Image>();
    ui::ImageFade& fade = cut.AddComponent<ui::ImageFade>();
};

TEST_F(ImageFadeTest, FromItsStartToNothingOverItsDurationEachTimeItIsShown) {
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing == 0 ? "first shown" : "shown again");
        cut.SetActive(true);
        EXPECT_FLOAT_EQ(image.color.a, 0.8f);
        Seconds(0.5);
        EXPECT_NEAR(image.color.a, 0.4f, 0.02f);
        Seconds(0.6);
        EXPECT_EQ(image.color.a, 0.0f);
        EXPECT_EQ(engine::Vec3(image.color), engine::Vec3(0.1f, 0.2f, 0.3f)) << "only the alpha fades";
        cut.SetActive(false);
    }
}

TEST_F(ImageFadeTest, AStoppedClockHoldsItAndNoDurationIsACut) {
    cut.SetActive(true);
    Seconds(0.5);
    const float held = image.color.a;
    engine.clock().timeScale = 0.0;
    Seconds(1.0);
    EXPECT_EQ(image.color.a, held);
    engine.clock().timeScale = 1.0;
    cut.SetActive(false);
    fade.duration = 0.0f;
    cut.SetActive(true);
    EXPECT_EQ(image.color.a, 0.0f);
}

}  // namespace
