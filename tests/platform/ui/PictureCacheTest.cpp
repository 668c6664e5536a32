// Pictures by name from a folder, each decoded once and shared; a name that leaves the folder or a
// file that does not load is one error line naming it and no sprite.
#include "platform/ui/PictureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ImageDecoder.h"
#include "platform/services/Services.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

// A picture whose pixels tell where they are: red counts columns, green rows.
services::DecodedImage Gradient(uint32_t width, uint32_t height) {
    services::DecodedImage image{width, height, {}};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image.rgba.insert(image.rgba.end(),
                              {static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 7, 200});
    return image;
}

class PictureCacheTest : public testing::Test {
  protected:
    PictureCacheTest() : scopedServices(serviceSet) {}

    void Write(const std::string& file, const std::string& bytes) {
        testing_support::WriteFile(folder.Path() / file, bytes);
    }
    std::string PathOf(const std::string& file) const { return (folder.Path() / file).string(); }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
    testing_support::TempDir folder;
    ui::PictureCache cache{folder.Path(), services::ImageLimits{64, 64, 64 * 64}};
};

TEST_F(PictureCacheTest, DecodesEachPictureOnceAsAWholeSprite) {
    const services::DecodedImage image = Gradient(6, 3);
    Write("ui/ramp.png", services::EncodePng(image));
    const auto sprite = cache.Get("ui/ramp");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->texture()->width(), 6u);
    EXPECT_EQ(sprite->texture()->height(), 3u);
    EXPECT_EQ(sprite->texture()->pixels(), image.rgba);
    EXPECT_EQ(sprite->rect(), (ui::Rect{0.0f, 0.0f, 6.0f, 3.0f}));
    EXPECT_EQ(sprite->pivot(), engine::Vec2(0.5f, 0.5f));

    // The file is not read again: every caller holds the same sprite.
    Write("ui/ramp.png", "gone bad");
    EXPECT_EQ(cache.Get("ui/ramp"), sprite);
    EXPECT_TRUE(logSink.Lines().empty());

    // Nothing but the window's upload reads a shipped picture's pixels: once the driver has them,
    // they go, and the size stays.
    sprite->texture()->ReleasePixels();
    EXPECT_TRUE(sprite->texture()->pixels().empty());
    EXPECT_EQ(sprite->texture()->width(), 6u);
    ui::Texture2D kept(2, 2);
    kept.ReleasePixels();
    EXPECT_EQ(kept.pixels().size(), 16u) << "a picture not marked keeps its pixels";
}

TEST_F(PictureCacheTest, WhatDoesNotLoadIsOneErrorLineAndNoSprite) {
    Write("ui/garbage.png", "\x89PNG but nothing after it");
    Write("ui/huge.png", services::EncodePng(Gradient(65, 1)));
    Write("outside.png", services::EncodePng(Gradient(2, 2)));
    const std::string notAName = "' is not the name of a picture in " + folder.Path().string();
    struct Case {
        std::string name;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"ui/missing", "pictures: " + PathOf("ui/missing.png") + ": No such file or directory"},
        {"ui/garbage", "pictures: " + PathOf("ui/garbage.png") + " "},
        {"ui/huge", "pictures: " + PathOf("ui/huge.png") + " "},
        {"ui", "pictures: " + PathOf("ui.png") + ": No such file or directory"},
        {"ui/../outside", "pictures: 'ui/../outside" + notAName},
        {"../outside", "pictures: '../outside" + notAName},
        {"/etc/passwd", "pictures: '/etc/passwd" + notAName},
        {"ui//garbage", "pictures: 'ui//garbage" + notAName},
        {"ui/", "pictures: 'ui/" + notAName},
        {"ui\\garbage", "pictures: 'ui\\garbage" + notAName},
        {"", "pictures: '" + notAName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logSink.Clear();
        EXPECT_EQ(cache.Get(c.name), nullptr);
        EXPECT_EQ(cache.Get(c.name), nullptr);  // and it is not tried again
        const auto errors = logSink.Texts(services::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].substr(0, c.error.size()), c.error);
    }
}

}  // namespace
