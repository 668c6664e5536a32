// The window front end, in the game: without --headless and with a display the game runs through
// the window, draws real frames (a screenshot of one has the window's size) and ends cleanly. It
// runs the pounce executable on whichever display support/WindowedRun.h finds.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/ImageDecoder.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/WindowedRun.h"

namespace {

using testing_support::Lines;
using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;

class WindowFrontEndTest : public testing::Test {
  protected:
    std::vector<std::string> GameArgv() const {
        std::vector<std::string> argv = {POUNCE_BINARY,
                                         "--seconds",
                                         "2",
                                         "--set",
                                         "store.path=" + dir_.File("progress.db"),
                                         "--set",
                                         "window.screenshot=" + Screenshot(),
                                         "--set",
                                         "window.screenshot_frame=5"};
        argv.insert(argv.end(), extraArgs_.begin(), extraArgs_.end());
        return argv;
    }
    std::string Screenshot() const { return dir_.File("frame.png"); }
    // The screenshot's pixels; none, with a failure, when it does not decode.
    services::DecodedImage ScreenshotImage() const {
        auto decoded = services::DecodeImage(testing_support::ReadFile(Screenshot()));
        if (auto* image = std::get_if<services::DecodedImage>(&decoded)) return std::move(*image);
        ADD_FAILURE() << std::get<std::string>(decoded);
        return {};
    }
    // Runs the game in a window and reads the frame it photographed; skips the test where there
    // is no display, fails it when the run or the picture does.
    void DrawFrame(services::DecodedImage& frame) {
        std::string whyNot;
        const auto result = RunWindowed(whyNot);
        if (!result) GTEST_SKIP() << "no display with a GL 3.3 core context here: " << whyNot;
        ASSERT_EQ(result->exitCode, 0) << result->err;
        frame = ScreenshotImage();
        ASSERT_FALSE(frame.rgba.empty());
    }
    // One channel (0 red, 1 green, 2 blue) of a pixel, counted from the top left.
    static int Channel(const services::DecodedImage& frame, int x, int y, int channel) {
        return frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4 + channel];
    }

    std::optional<ProcessResult> RunWindowed(std::string& whyNot) {
        return testing_support::RunWindowed(GameArgv(), whyNot);
    }

    TempDir dir_;
    std::vector<std::string> extraArgs_;
};

TEST_F(WindowFrontEndTest, RunsInAWindowDrawsFramesAndEndsCleanly) {
    std::string whyNot;
    const auto result = RunWindowed(whyNot);
    if (!result) GTEST_SKIP() << "no display with a GL 3.3 core context here: " << whyNot;

    EXPECT_EQ(result->exitCode, 0) << result->err;
    EXPECT_EQ(Lines(result->out).front(), "pounce: window 1280x720");
    EXPECT_EQ(result->out.find("running headless"), std::string::npos) << result->out;
    EXPECT_EQ(result->out.find("pounce: no sound"), std::string::npos)
        << result->out;  // the dummy device opens
    EXPECT_NE(result->out.find("pounce: screenshot written to " + Screenshot()), std::string::npos)
        << result->out << result->err;

    const services::DecodedImage frame = ScreenshotImage();
    ASSERT_FALSE(frame.rgba.empty());
    EXPECT_EQ(frame.width, 1280u);
    EXPECT_EQ(frame.height, 720u);
}

// With render.stats on, the window says once a second what it drew and how long a frame took.
TEST_F(WindowFrontEndTest, LogsTheRenderersFiguresOnceASecondWhenAsked) {
    extraArgs_ = {"--set", "render.stats=true"};
    std::string whyNot;
    const auto result = RunWindowed(whyNot);
    if (!result) GTEST_SKIP() << "no display with a GL 3.3 core context here: " << whyNot;
    ASSERT_EQ(result->exitCode, 0) << result->err;
    std::vector<std::string> stats;
    for (const std::string& line : Lines(result->out))
        if (line.starts_with("render: ")) stats.push_back(line);
    // Two seconds of frame clock take at least as long on the wall clock.
    ASSERT_GE(stats.size(), 1u) << result->out;
    for (const std::string& line : stats) {
        EXPECT_NE(line.find(" draw calls (0 for shadows), 0 renderers drawn, 0 culled, "), std::string::npos)
            << line;  // the first scene has no camera
        EXPECT_TRUE(line.ends_with(" ms a frame")) << line;
    }
}

// With render.frame_times set, each frame's wall time and the process's CPU time in it go to the
// file, a line a frame, from the first frame on.
TEST_F(WindowFrontEndTest, WritesEveryFramesTimesToTheFileNamed) {
    const std::string times = dir_.File("frames.txt");
    extraArgs_ = {"--set", "render.frame_times=" + times};
    std::string whyNot;
    const auto result = RunWindowed(whyNot);
    if (!result) GTEST_SKIP() << "no display with a GL 3.3 core context here: " << whyNot;
    ASSERT_EQ(result->exitCode, 0) << result->err;
    const std::vector<std::string> lines = Lines(testing_support::ReadFile(times));
    // Two seconds of frame clock, at most a tenth of a second a frame.
    ASSERT_GE(lines.size(), 20u);
    double wall = 0.0;
    for (const std::string& line : lines) {
        double frameWall = -1.0;
        double frameCpu = -1.0;
        char rest = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %c", &frameWall, &frameCpu, &rest), 2) << line;
        EXPECT_GT(frameWall, 0.0) << line;
        EXPECT_GE(frameCpu, 0.0) << line;
        wall += frameWall;
    }
    // The frames follow one another: together they last about as long as the run drew.
    EXPECT_GE(wall, 1000.0);
}

// A HUD of on-screen controls without images: the window draws them as translucent shapes where
// the layout puts them, the stick's knob where the keys push it. On the 1280x720 window the canvas
// maps one to one: the stick's centre (-480, -200) is the pixel (160, 560).
TEST_F(WindowFrontEndTest, DrawsOnScreenControlsWithoutAnImageAsShapes) {
    const std::filesystem::path data =
        std::filesystem::path(POUNCE_CONTENT_DIR).parent_path() / "tests/platform/desktop/data/controls";
    const std::string script = dir_.File("hold.script");
    testing_support::WriteFile(script, "0 key down D\n");
    extraArgs_ = {"--content", data.string(), "--script", script};
    services::DecodedImage frame;
    DrawFrame(frame);
    if (IsSkipped() || HasFatalFailure()) return;
    const auto red = [&frame](int x, int y) { return Channel(frame, x, y, 0); };
    const int background = red(640, 40);
    // The knob sits right of the centre by the ring's radius less its own: 120 - 48.
    EXPECT_GT(red(232, 560), background + 100) << "the knob";
    // The ring's face is translucent: lighter than the background, far darker than the knob.
    EXPECT_GT(red(160, 560), background + 15) << "the stick's face";
    EXPECT_LT(red(160, 560), background + 80) << "the stick's face";
    EXPECT_GT(red(1160, 580), background + 15) << "the fire button";
    EXPECT_EQ(red(600, 560), background) << "between the controls";
}

// The OnGUI pass runs after the render pass; the window draws it as the frame closes. The paused
// HUD's buttons are filled boxes: "Resume" from (490, 410) to (790, 450), "Main menu" 50 below.
TEST_F(WindowFrontEndTest, DrawsTheOnGuiPassOfTheFrame) {
    const std::filesystem::path data =
        std::filesystem::path(POUNCE_CONTENT_DIR).parent_path() / "tests/platform/desktop/data/gui";
    extraArgs_ = {"--content", data.string()};
    services::DecodedImage frame;
    DrawFrame(frame);
    if (IsSkipped() || HasFatalFailure()) return;
    const auto blue = [&frame](int x, int y) { return Channel(frame, x, y, 2); };
    const int background = blue(640, 40);
    EXPECT_NE(blue(520, 440), background) << "the Resume button";
    EXPECT_NE(blue(520, 490), background) << "the Main menu button";
    EXPECT_EQ(blue(400, 440), background) << "beside the buttons";
}

// A menu of pictures: a panel, two buttons, a slider with its track, fill and handle at half its
// range, and a bar filled to 70 %. Each picture is one flat colour here, so every part shows where
// the window drew it. On the 1280x720 window the canvas maps one to one: its (0, 0) is the pixel
// (640, 360), y down.
TEST_F(WindowFrontEndTest, DrawsImagesAndSlidersWithTheirPictures) {
    const std::filesystem::path data =
        std::filesystem::path(POUNCE_CONTENT_DIR).parent_path() / "tests/platform/desktop/data/pictures";
    const std::filesystem::path content = dir_.File("content");
    std::filesystem::create_directories(content);
    std::filesystem::copy(data, content, std::filesystem::copy_options::recursive);
    using Colour = std::array<int, 3>;
    const std::map<std::string, Colour> pictures = {
        {"panel", {128, 128, 128}},    {"button_green", {0, 200, 0}},  {"button_red", {200, 0, 0}},
        {"slider_back", {40, 40, 40}}, {"slider_fill", {255, 128, 0}}, {"slider_handle", {0, 0, 255}},
        {"bar_back", {200, 0, 200}},   {"bar_fill", {0, 255, 0}},
    };
    for (const auto& [name, colour] : pictures) {
        services::DecodedImage image{8, 8, {}};
        for (int i = 0; i < 64; ++i)
            image.rgba.insert(image.rgba.end(),
                              {static_cast<uint8_t>(colour[0]), static_cast<uint8_t>(colour[1]),
                               static_cast<uint8_t>(colour[2]), 255});
        testing_support::WriteFile(content / "textures/ui" / (name + ".png"), services::EncodePng(image));
    }
    extraArgs_ = {"--content", content.string()};
    std::string whyNot;
    const auto result = RunWindowed(whyNot);
    if (!result) GTEST_SKIP() << "no display with a GL 3.3 core context here: " << whyNot;
    ASSERT_EQ(result->exitCode, 0) << result->err;
    EXPECT_EQ(result->out.find("pictures:"), std::string::npos) << result->out;

    const services::DecodedImage frame = ScreenshotImage();
    ASSERT_FALSE(frame.rgba.empty());
    const auto at = [&frame](int x, int y) {
        const uint8_t* p = &frame.rgba[(static_cast<size_t>(y) * frame.width + x) * 4];
        return Colour{p[0], p[1], p[2]};
    };
    struct Probe {
        const char* what;
        int x, y;
        const char* picture;
    };
    const Probe probes[] = {
        {"the panel's corner", 360, 130, "panel"},
        {"the play button", 640, 210, "button_green"},
        {"the quit button", 640, 330, "button_red"},
        {"the slider's fill, left of its value", 500, 450, "slider_fill"},
        {"the slider's handle, on its value", 640, 450, "slider_handle"},
        {"the slider's track, right of the handle", 800, 450, "slider_back"},
        {"the bar's fill, up to 70 %", 600, 540, "bar_fill"},
        {"the bar's back, past 70 %", 800, 540, "bar_back"},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        const Colour seen = at(probe.x, probe.y);
        const Colour& wanted = pictures.at(probe.picture);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[c], wanted[c], 6) << "channel " << c;
    }
}

}  // namespace
