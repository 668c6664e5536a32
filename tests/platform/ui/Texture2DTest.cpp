// A texture starts opaque white, takes a decoded picture with its size, and keeps what it had when
// the bytes are no picture.
#include "platform/ui/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ImageDecoder.h"

namespace {

// Builds a 3x2 RGBA picture of 24 bytes valued 0, 10, 20 up to 230. No two bytes are equal, so a
// swapped channel, row or pixel shows up in a comparison.
services::DecodedImage Picture() {
    services::DecodedImage image{3, 2, {}};
    for (uint8_t i = 0; i < 3 * 2 * 4; ++i)
        image.rgba.push_back(static_cast<uint8_t>(i * 10));
    return image;
}

TEST(Texture2DTest, StartsOpaqueWhite) {
    const ui::Texture2D texture(4, 2);
    EXPECT_EQ(texture.width(), 4u);
    EXPECT_EQ(texture.height(), 2u);
    EXPECT_EQ(texture.pixels(), std::vector<uint8_t>(4 * 2 * 4, 255));
}

TEST(Texture2DTest, LoadImageTakesThePicturesSizeAndPixels) {
    // The starting size differs from the 3x2 picture, so the sizes checked below can only have
    // come from the loaded bytes.
    ui::Texture2D texture(100, 100);
    // A text that is not empty shows that a successful load leaves the caller's error string
    // alone.
    std::string error = "untouched";
    ASSERT_TRUE(texture.LoadImage(services::EncodePng(Picture()), &error));
    EXPECT_EQ(texture.width(), 3u);
    EXPECT_EQ(texture.height(), 2u);
    EXPECT_EQ(texture.pixels(), Picture().rgba);
    EXPECT_EQ(error, "untouched");
}

TEST(Texture2DTest, AFailedLoadKeepsThePreviousPicture) {
    ui::Texture2D texture(1, 1);
    ASSERT_TRUE(texture.LoadImage(services::EncodePng(Picture())));
    const std::string png = services::EncodePng(Picture());
    // One input is no picture at all, the other starts as a real PNG but stops halfway. Both go
    // into the same texture, so the second round also starts from what the first failure left
    // behind.
    for (const std::string& bytes : {std::string("<html>not found</html>"), png.substr(0, png.size() / 2)}) {
        std::string error;
        EXPECT_FALSE(texture.LoadImage(bytes, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(texture.LoadImage(bytes));  // no one asked why
        EXPECT_EQ(texture.width(), 3u);
        EXPECT_EQ(texture.height(), 2u);
        EXPECT_EQ(texture.pixels(), Picture().rgba);
    }
    std::string error;
    texture.LoadImage("GIF89a", &error);
    EXPECT_EQ(error, "not a PNG or JPEG picture");
}

}  // namespace
