#include "sdk/crosspromo/PictureBudget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/ImageDecoder.h"

namespace {

using Texture = std::shared_ptr<const ui::Texture2D>;

std::string Png(uint32_t width, uint32_t height) {
    return services::EncodePng({width, height, std::vector<uint8_t>(std::size_t{width} * height * 4, 0x40)});
}

Texture Taken(std::variant<Texture, std::string> decoded) {
    if (const auto* reason = std::get_if<std::string>(&decoded)) ADD_FAILURE() << *reason;
    return std::get_if<Texture>(&decoded) ? std::get<Texture>(decoded) : nullptr;
}

std::string Refused(std::variant<Texture, std::string> decoded) {
    EXPECT_TRUE(std::holds_alternative<std::string>(decoded));
    return std::holds_alternative<std::string>(decoded) ? std::get<std::string>(decoded) : "";
}

// Pictures count from decoding until their last holder lets go; one that would take the total over
// is refused, and room comes back as pictures are let go of.
TEST(PictureBudgetTest, HeldPicturesCountUntilReleasedAndTheTotalIsNeverPassed) {
    PictureBudget budget(100);  // four pictures of 3x2 (24 bytes each), not five
    const std::string picture = Png(3, 2);
    std::vector<Texture> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(Taken(budget.Decode(picture)));
    EXPECT_EQ(budget.HeldBytes(), 96u);
    EXPECT_EQ(Refused(budget.Decode(picture)),
              "picture of 3x2 would take the pictures held to 120 bytes, over the limit of 100");
    EXPECT_EQ(Taken(budget.Decode(Png(1, 1)))->width(), 1u);  // a smaller one still fits
    EXPECT_EQ(budget.HeldBytes(), 96u);                       // and was let go of at once

    // A copy of a texture, as a sprite holds it, keeps it counted.
    const Texture copy = held[0];
    held.erase(held.begin(), held.begin() + 2);
    EXPECT_EQ(budget.HeldBytes(), 72u);
    held.push_back(Taken(budget.Decode(picture)));
    EXPECT_EQ(budget.HeldBytes(), 96u);
    EXPECT_EQ(Refused(budget.Decode("not a picture")), "not a PNG or JPEG picture");
    EXPECT_EQ(budget.HeldBytes(), 96u);
}

TEST(PictureBudgetTest, TexturesOutliveTheirBudget) {
    Texture kept;
    {
        PictureBudget budget;
        kept = Taken(budget.Decode(Png(2, 2)));
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pixels().size(), 16u);
    kept.reset();  // counts off a budget that is gone
}

// Each picture is held to the picture limits from its header, before its pixels take any memory.
TEST(PictureBudgetTest, PicturesOverThePictureLimitsAreRefused) {
    struct Case {
        uint32_t width;
        uint32_t height;
        bool fits;
    };
    const Case cases[] = {
        {4096, 1, true}, {4097, 1, false}, {1, 4097, false}, {2048, 2048, true}, {2049, 2048, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        PictureBudget budget;
        auto decoded = budget.Decode(Png(c.width, c.height));
        if (c.fits) {
            const Texture texture = Taken(std::move(decoded));
            EXPECT_EQ(texture->width(), c.width);
            EXPECT_EQ(budget.HeldBytes(), uint64_t{c.width} * c.height * 4);
        } else {
            EXPECT_EQ(Refused(std::move(decoded)), "picture of " + std::to_string(c.width) + "x" +
                                                       std::to_string(c.height) +
                                                       " exceeds the limit of 4096x4096 (4194304 pixels)");
            EXPECT_EQ(budget.HeldBytes(), 0u);
        }
    }
}

}  // namespace
