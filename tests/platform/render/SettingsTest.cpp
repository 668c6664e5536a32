// The quality levels game code picks from, and the debug line list the frame fills and clears.
#include <gtest/gtest.h>

#include "platform/render/DebugLines.h"
#include "platform/render/QualitySettings.h"

namespace {

TEST(QualitySettingsTest, EachLevelSetsShadowsAntiAliasingAndDrawDistance) {
    // The level asked for and the level in force differ when the request is out of range: 0 ends
    // up as 2 and 7 as 3, the nearest level that has settings.
    struct Case {
        int asked;
        int level;
        int shadowMap;
        bool smoothEdges;
        float distance;
        bool softShadows;
    };
    const Case cases[] = {
        {2, 2, 1024, false, 150.0f, false},
        {3, 3, 2048, true, 300.0f, true},
        {0, 2, 1024, false, 150.0f, false},
        {7, 3, 2048, true, 300.0f, true},
    };
    for (const Case& c : cases) {
        // The level is static state, so each round overwrites the one before and the getters read
        // whatever was set last.
        render::QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(render::QualitySettings::GetQualityLevel(), c.level) << c.asked;
        EXPECT_EQ(render::QualitySettings::shadowMapResolution(), c.shadowMap) << c.asked;
        EXPECT_EQ(render::QualitySettings::smoothEdges(), c.smoothEdges) << c.asked;
        EXPECT_EQ(render::QualitySettings::drawDistance(), c.distance) << c.asked;
        EXPECT_EQ(render::QualitySettings::softShadows(), c.softShadows) << c.asked;
    }
    // Leaves level 3 in force, so that tests running later in this process do not depend on the
    // last row above.
    render::QualitySettings::SetQualityLevel(3);
}

TEST(DebugLinesTest, LinesCollectUntilCleared) {
    // The list is shared by the whole process, so lines left by earlier code would spoil the count
    // of two.
    render::DebugLines::Clear();
    render::DebugLines::Add({0, 0, 0}, {1, 0, 0});
    render::DebugLines::Add({0, 0, 0}, {0, 2, 0}, {1, 0, 0, 1});
    ASSERT_EQ(render::DebugLines::Lines().size(), 2u);
    // The first line was added without a colour and gets the default, opaque white.
    EXPECT_EQ(render::DebugLines::Lines()[0].color, engine::Vec4(1.0f));
    EXPECT_EQ(render::DebugLines::Lines()[1].to, engine::Vec3(0, 2, 0));
    render::DebugLines::Clear();
    EXPECT_TRUE(render::DebugLines::Lines().empty());
}

}  // namespace
