// Dragging a slider along its rect, and what reaches its listeners.
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"

namespace {

// Pointer positions are canvas coordinates, so the slider needs a rect of known size for a
// position to become a value. The listener writes down each reported value, which lets tests check
// the reports as well as the final value.
class SliderTest : public testing::Test {
  protected:
    // A 200 x 20 slider centred on the canvas: x runs from -100 to 100.
    SliderTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {
        auto& object = engine.CreateGameObject("Volume");
        object.AddComponent<ui::RectTransform>().sizeDelta = {200.0f, 20.0f};
        slider = &object.AddComponent<ui::Slider>();
        slider->onValueChanged.Add([this](float value) { changes.push_back(value); });
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
    ui::Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, DragFollowsThePointerAndClampsToTheEnds) {
    slider->minValue = 10.0f;
    slider->maxValue = 20.0f;
    // Pressing already sets the value, without a move: (-50 + 100) / 200 = 0.25 of the way, so 10
    // + 0.25 * 10 = 12.5.
    ASSERT_TRUE(slider->PointerDown({-50.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 12.5f);
    slider->PointerMove({50.0f, 300.0f});  // off the rect vertically: the drag goes on
    EXPECT_FLOAT_EQ(slider->value(), 17.5f);
    slider->PointerMove({500.0f, 0.0f});
    EXPECT_FLOAT_EQ(slider->value(), 20.0f);
    slider->PointerMove({-500.0f, 0.0f});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);
    slider->PointerUp();
    // Without a drag the move does nothing; had it counted, the centre would have given 15.
    slider->PointerMove({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(changes, (std::vector<float>{12.5f, 17.5f, 20.0f, 10.0f}));
}

TEST_F(SliderTest, SetValueClampsAndReportsOnlyChanges) {
    slider->SetValue(0.4f);
    slider->SetValue(0.4f);
    slider->SetValue(7.0f);
    slider->SetValue(-1.0f);
    EXPECT_EQ(changes, (std::vector<float>{0.4f, 1.0f, 0.0f}));
}

TEST_F(SliderTest, IgnoresPointersItCannotTake) {
    struct Case {
        const char* name;
        bool interactable;
        bool enabled;
        engine::Vec2 at;
    };
    // 150 is beyond the right end at 100. The other rows press the centre, so only the switch can
    // be the reason for refusing.
    const Case cases[] = {
        {"off its rect", true, true, {150.0f, 0.0f}},
        {"not interactable", false, true, {0.0f, 0.0f}},
        {"disabled", true, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set in each row because the slider is shared between them.
        slider->interactable = c.interactable;
        slider->SetEnabled(c.enabled);
        EXPECT_FALSE(slider->PointerDown(c.at));
        EXPECT_FALSE(slider->dragging());
    }
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, LosesTheDragWhenItStopsBeingInteractable) {
    ASSERT_TRUE(slider->PointerDown({0.0f, 0.0f}));
    slider->interactable = false;
    // This move would take the value to 1 if the drag still held. Instead the drag is over and the
    // value stays at the 0.5 set by the press.
    slider->PointerMove({100.0f, 0.0f});
    EXPECT_FALSE(slider->dragging());
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

}  // namespace
