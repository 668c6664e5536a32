// The UI's committed pictures (content/textures/ui/, made by tools/make_ui_art.sh): every name the
// scenes may give loads through the cache the game uses, at its size; full-screen pictures cover
// the screen, the rest stand on a transparent ground with something solid on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/services/Services.h"
#include "platform/ui/PictureCache.h"

namespace {

struct Expected {
    uint32_t width;
    uint32_t height;
    bool opaque;  // every pixel solid
};

// The one table behind both tests. A key is the file name without folder and extension, so adding,
// renaming or resizing a picture in content/textures/ui needs the same change here. The map is
// built on the first call and handed out by reference afterwards.
const std::map<std::string, Expected>& Pictures() {
    constexpr Expected kScreen{1280, 720, true};
    constexpr Expected kIcon{128, 128, false};
    constexpr Expected kButton{384, 128, false};
    constexpr Expected kPanel{512, 512, false};
    constexpr Expected kBar{512, 48, false};
    static const std::map<std::string, Expected> pictures = {
        {"splash", kScreen},
        {"logo", {512, 512, false}},
        {"bg_main", kScreen},
        {"bg_skins", kScreen},
        {"bg_levels", kScreen},
        {"panel", kPanel},
        {"panel_dark", kPanel},
        {"button_green", kButton},
        {"button_blue", kButton},
        {"button_red", kButton},
        {"button_grey", kButton},
        {"button_round", kIcon},
        {"icon_play", kIcon},
        {"icon_back", kIcon},
        {"icon_settings", kIcon},
        {"icon_quit", kIcon},
        {"icon_coin", kIcon},
        {"icon_video", kIcon},
        {"icon_lock", kIcon},
        {"icon_star", kIcon},
        {"icon_health", kIcon},
        {"icon_pause", kIcon},
        {"icon_close", kIcon},
        {"arrow_left", kIcon},
        {"arrow_right", kIcon},
        {"level_button", {192, 192, false}},
        {"lock_overlay", {192, 192, false}},
        {"bar_back", kBar},
        {"bar_fill", kBar},
        {"enemy_bar_fill", kBar},
        {"slider_back", kBar},
        {"slider_fill", kBar},
        {"slider_handle", {96, 96, false}},
        {"loading_back", kBar},
        {"loading_fill", kBar},
        {"crosshair", kIcon},
        {"joystick_base", {256, 256, false}},
        {"joystick_knob", kIcon},
        {"touch_fire", kIcon},
        {"touch_jump", kIcon},
        {"touch_reload", kIcon},
        {"touch_switch", kIcon},
        {"touch_sprint", kIcon},
        {"touch_crouch", kIcon},
        {"heal_offer", {384, 256, false}},
        {"result_win", {512, 256, false}},
        {"result_lose", {512, 256, false}},
        {"fade", {16, 16, true}},
    };
    return pictures;
}

class UiPictureContentTest : public testing::Test {
  protected:
    // serviceSet points at logSink and scopedServices is built from serviceSet, so the members
    // must stay declared in that order: they are built top down and destroyed bottom up.
    UiPictureContentTest() : scopedServices(serviceSet) {}

    // The folder stops at textures, which is why names given to the cache carry the "ui/" part
    // while the table's keys do not.
    const std::filesystem::path folder = std::filesystem::path(POUNCE_CONTENT_DIR) / "textures";
    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet{.log = &logSink};
    services::ScopedServices scopedServices;
};

TEST_F(UiPictureContentTest, EveryPictureLoadsAtItsSize) {
    ui::PictureCache cache(folder);
    for (const auto& [name, expected] : Pictures()) {
        SCOPED_TRACE(name);
        const auto sprite = cache.Get("ui/" + name);
        // The sprite is dereferenced next, so a picture that does not load ends the whole test
        // here. The size and alpha checks below let the loop go on to the remaining names.
        ASSERT_NE(sprite, nullptr);
        const ui::Texture2D& texture = *sprite->texture();
        EXPECT_EQ(texture.width(), expected.width);
        EXPECT_EQ(texture.height(), expected.height);
        // Both start at the opposite extreme, so the first alpha value read replaces them or
        // equals them.
        uint8_t lowest = 255, highest = 0;
        // Pixels are four bytes with alpha last, so the walk begins at byte 3 and skips by 4. For
        // a 1280x720 picture that reads 921600 alpha values out of 3686400 bytes.
        for (size_t i = 3; i < texture.pixels().size(); i += 4) {
            lowest = std::min(lowest, texture.pixels()[i]);
            highest = std::max(highest, texture.pixels()[i]);
        }
        if (expected.opaque) {
            // If the lowest alpha is 255, no pixel can be see-through.
            EXPECT_EQ(lowest, 255);
        } else {
            // Byte 3 is the alpha of the first pixel, which stands for the transparent ground. The
            // highest alpha must then reach 180 of 255, so a fully blank or very faint picture
            // fails.
            EXPECT_EQ(texture.pixels()[3], 0) << "the corner is not transparent";
            EXPECT_GE(highest, 180) << "nothing solid to see";
        }
    }
    // A picture that loads but makes the code log something on the way still fails the test.
    EXPECT_TRUE(logSink.Lines().empty());
}

TEST_F(UiPictureContentTest, EveryFileIsAKnownPicture) {
    std::set<std::string> files, known;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "ui"))
        files.insert(entry.path().filename().string());
    for (const auto& [name, expected] : Pictures())
        known.insert(name + ".png");
    // Comparing whole sets catches both directions: a file with no row in the table and a row with
    // no file. The listing does not go into subfolders, but a subfolder's own name would count as
    // an unknown entry.
    EXPECT_EQ(files, known);
}

}  // namespace
