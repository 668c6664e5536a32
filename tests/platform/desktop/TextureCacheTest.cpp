// Which pictures the texture cache keeps as their alpha alone: white throughout, whatever the
// alpha; one pixel of any other colour keeps all four channels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/TextureCache.h"

namespace {

TEST(TextureCacheTest, OnlyWhitePicturesAreKeptAsTheirAlpha) {
    const std::vector<uint8_t> white = {255, 255, 255, 0, 255, 255, 255, 128, 255, 255, 255, 255};
    struct Case {
        std::string what;
        int channel;  // of the last pixel changed to 254, or -1
        bool alphaAlone;
    };
    const Case cases[] = {
        {"white, alpha varying", -1, true}, {"alpha of the last pixel changed", 3, true},
        {"red short of white", 0, false},   {"green short of white", 1, false},
        {"blue short of white", 2, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba = white;
        if (c.channel >= 0) rgba[8 + static_cast<size_t>(c.channel)] = 254;
        EXPECT_EQ(desktop::TextureCache::WhiteWithAlpha(ui::Texture2D(3, 1, rgba)), c.alphaAlone) << c.what;
    }
    EXPECT_FALSE(desktop::TextureCache::WhiteWithAlpha(ui::Texture2D(0, 0, {}))) << "no pixels";
    EXPECT_TRUE(desktop::TextureCache::WhiteWithAlpha(
        ui::Texture2D(3, 1, {0, 128, 255}, ui::Texture2D::Format::WhiteAlpha)))
        << "kept as its alpha already";
}

}  // namespace
