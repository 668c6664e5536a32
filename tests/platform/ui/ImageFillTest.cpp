// What part of a filled image shows for each method, origin and amount.
#include "platform/ui/ImageFill.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/ui/Image.h"

namespace {

// Expected angles are in radians, as floats like the results they are compared with; kPi / 2 is a
// quarter turn.
constexpr float kPi = std::numbers::pi_v<float>;

TEST(ImageFillTest, LinearFillsCoverTheAmountFromTheOrigin) {
    struct Case {
        ui::FillMethod method;
        int origin;
        float amount;
        ui::Rect part;
    };
    // Origin 0 fills from the low edge and origin 1 from the high one: a quarter from the right
    // starts at 1 - 0.25 = 0.75. Amounts are clamped to 0..1, so 1.5 shows everything and -1
    // leaves a height of 0.
    const Case cases[] = {
        {ui::FillMethod::Horizontal, 0, 0.25f, {0.0f, 0.0f, 0.25f, 1.0f}},
        {ui::FillMethod::Horizontal, 1, 0.25f, {0.75f, 0.0f, 0.25f, 1.0f}},
        {ui::FillMethod::Vertical, 0, 0.5f, {0.0f, 0.0f, 1.0f, 0.5f}},
        {ui::FillMethod::Vertical, 1, 0.5f, {0.0f, 0.5f, 1.0f, 0.5f}},
        {ui::FillMethod::Horizontal, 0, 1.5f, {0.0f, 0.0f, 1.0f, 1.0f}},
        {ui::FillMethod::Vertical, 0, -1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount);
        EXPECT_EQ(ui::ImageFill::Of(c.method, c.origin, c.amount, true).part, c.part);
    }
    // Within maps a unit part onto a real rect: x = 10 + 0.75 * 200 = 160, width = 0.25 * 200 =
    // 50.
    EXPECT_EQ(ui::ImageFill::Within({10.0f, 20.0f, 200.0f, 40.0f}, {0.75f, 0.0f, 0.25f, 1.0f}),
              (ui::Rect{160.0f, 20.0f, 50.0f, 40.0f}));
}

TEST(ImageFillTest, RadialFanStartsAtTheOriginAndSweepsTheAmount) {
    struct Case {
        int origin;
        float amount;
        bool clockwise;
        float start, end;
    };
    // Each origin starts a quarter turn after the one before, from -kPi / 2 at origin 0. The end
    // is the start minus amount * 2 * kPi when clockwise, plus it otherwise, and is not wrapped.
    // In the last row origin 9 starts where 3 does and amount 2 counts as 1, giving kPi + 2 * kPi.
    const Case cases[] = {
        {0, 0.25f, true, -kPi / 2, -kPi},    {1, 0.5f, true, 0.0f, -kPi},
        {2, 0.25f, false, kPi / 2, kPi},     {3, 1.0f, true, kPi, -kPi},
        {0, 0.0f, true, -kPi / 2, -kPi / 2}, {9, 2.0f, false, kPi, 3 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " amount " << c.amount);
        const auto fill = ui::ImageFill::Of(ui::FillMethod::Radial360, c.origin, c.amount, c.clockwise);
        EXPECT_FLOAT_EQ(fill.startAngle, c.start);
        EXPECT_FLOAT_EQ(fill.endAngle, c.end);
    }
}

TEST(ImageFillTest, SimpleImageShowsEverythingWhateverItsFillAmount) {
    ui::Image image;
    image.fillAmount = 0.3f;
    EXPECT_EQ(image.Fill().part, (ui::Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    // The amount set earlier takes effect once the type is Filled; the untouched method and origin
    // fill horizontally from the left.
    image.type = ui::ImageType::Filled;
    EXPECT_EQ(image.Fill().part, (ui::Rect{0.0f, 0.0f, 0.3f, 1.0f}));
}

}  // namespace
