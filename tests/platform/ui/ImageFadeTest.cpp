// How an image fades: from its authored alpha to nothing over the duration of scaled time, again
// from the start each time it is shown, held while the clock is stopped.
#include "platform/ui/ImageFade.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"

namespace {

class ImageFadeTest : public testing::Test {
  protected:
    ImageFadeTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {
        // Authored before the fade wakes, as a scene sets fields before Awake.
        image.color = {0.0f, 0.0f, 0.0f, 0.8f};
        fade = &object.AddComponent<ui::ImageFade>();
        fade->duration = 2.0f;
    }

    float Alpha() const { return image.color.a; }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
    engine::GameObject& object = engine.CreateGameObject("FadeImage");
    ui::Image& image = object.AddComponent<ui::Image>();
    ui::ImageFade* fade = nullptr;
};

TEST_F(ImageFadeTest, AlphaFallsInProportionToScaledTimeAndStopsAtNothing) {
    struct Case {
        double after;  // seconds of frames from the first
        float alpha;
    };
    const Case cases[] = {{0.0, 0.8f}, {0.5, 0.6f}, {1.0, 0.4f}, {1.5, 0.2f}, {2.0, 0.0f}, {3.0, 0.0f}};
    engine.Step(0.0);  // the object wakes and shows at full alpha
    double run = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        engine.RunFor(c.after - run, 0.05);
        run = c.after;
        EXPECT_NEAR(Alpha(), c.alpha, 1e-3);
    }
    EXPECT_NEAR(image.color.r, 0.0f, 1e-6) << "only the alpha fades";
}

TEST_F(ImageFadeTest, AStoppedClockHoldsTheFade) {
    engine.Step(0.0);
    engine.RunFor(1.0, 0.05);
    engine.clock().timeScale = 0.0;
    engine.RunFor(5.0, 0.05);
    EXPECT_NEAR(Alpha(), 0.4f, 1e-3);
    engine.clock().timeScale = 1.0;
    engine.RunFor(1.0, 0.05);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-3);
}

TEST_F(ImageFadeTest, ShowingTheObjectAgainFadesFromTheAuthoredAlpha) {
    engine.Step(0.0);
    engine.RunFor(3.0, 0.05);
    ASSERT_NEAR(Alpha(), 0.0f, 1e-6);
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_NEAR(Alpha(), 0.8f, 1e-6);
    engine.RunFor(1.0, 0.05);
    EXPECT_NEAR(Alpha(), 0.4f, 1e-3);
}

TEST_F(ImageFadeTest, NoDurationClearsTheImageAtOnce) {
    fade->duration = 0.0f;
    engine.Step(0.0);
    EXPECT_EQ(Alpha(), 0.0f);
}

}  // namespace
