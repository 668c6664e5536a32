// The corner map, headless: where markers land in map units, hiding and holding them at the
// border, their sizes (0 hides one), and the size toggle, read from the state the window draws.
#include "platform/kits/minimap/MiniMap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/kits/minimap/MapMarker.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using minimap::MapMarker;
using minimap::MiniMap;

// These tests run the map inside a real engine with no window. The fixture builds a hero and a map
// panel, and each test adds markers around the hero, steps the engine and reads back the position,
// visibility and icon that the step left on each marker. A change to a marker or to the map is
// checked only after a step, because the step is what carries it to the icons.
constexpr double kFrame = 1.0 / 60.0;

void ExpectNear(const engine::Vec2& actual, const engine::Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A map in the screen's top-right corner, 80 m across 220 units (2.75 units a metre), and a hero
// with a marker of its own standing at (5, 0, 5).
class MiniMapTest : public testing::Test {
  protected:
    MiniMapTest() {
        hero.SetTag("Player");
        hero.transform().localPosition = engine::Vec3(5.0f, 0.0f, 5.0f);
        hero.AddComponent<MapMarker>();
        auto& rect = panel.AddComponent<ui::RectTransform>();
        rect.anchorMin = rect.anchorMax = engine::Vec2(1.0f, 1.0f);
        rect.anchoredPosition = engine::Vec2(-130.0f, -130.0f);
        panel.AddComponent<ui::Image>();
        map = &panel.AddComponent<MiniMap>();
        map->rotateWithTarget = false;
    }

    // The offset is added to the hero's own position, so the expected map positions depend on the
    // offset alone: {10, 0, 0} stands at (15, 0, 5) and is still 10 m east of the centre.
    MapMarker& Tracked(const std::string& name, const engine::Vec3& offset) {
        auto& object = engine.CreateGameObject(name);
        object.transform().localPosition = hero.transform().localPosition + offset;
        return object.AddComponent<MapMarker>();
    }

    // Must stay the first member: hero and panel are created from it while the fixture's members
    // are initialised in order.
    engine::Engine engine;
    engine::GameObject& hero = engine.CreateGameObject("Hero");
    engine::GameObject& panel = engine.CreateGameObject("MiniMap");
    MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, MarkersLandWhereTheyStandAroundTheHero) {
    struct Case {
        const char* what;
        engine::Vec3 offset;  // from the hero
        float heroYaw;        // degrees; the map turns with it
        bool clampToBorder;
        engine::Vec2 expected;
        bool shown;
    };
    // East is x and north is z, at 2.75 units a metre, so 10 m gives 27.5. With a yaw of 90 the
    // hero faces east, and the same offset points up. The map's half width is 110. The last case
    // lies at (137.5, 68.75) and is scaled by 110 / 137.5 = 0.8 to (110, 55), which keeps its
    // direction instead of cutting each axis separately.
    const Case cases[] = {
        {"east, north up", {10.0f, 0.0f, 0.0f}, 0.0f, false, {27.5f, 0.0f}, true},
        {"south, north up", {0.0f, 0.0f, -8.0f}, 0.0f, false, {0.0f, -22.0f}, true},
        {"height does not count", {4.0f, 30.0f, 4.0f}, 0.0f, false, {11.0f, 11.0f}, true},
        {"ahead of a hero facing east points up", {10.0f, 0.0f, 0.0f}, 90.0f, true, {0.0f, 27.5f}, true},
        {"right of a hero facing east is right", {0.0f, 0.0f, -10.0f}, 90.0f, true, {27.5f, 0.0f}, true},
        {"off the map", {50.0f, 0.0f, 0.0f}, 0.0f, false, {137.5f, 0.0f}, false},
        {"off the map, held at the border", {50.0f, 0.0f, 25.0f}, 0.0f, true, {110.0f, 55.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hero.transform().localRotation = engine::QuatFromEuler(engine::Vec3(0.0f, c.heroYaw, 0.0f));
        map->rotateWithTarget = c.heroYaw != 0.0f;
        MapMarker& marker = Tracked(c.what, c.offset);
        marker.clampToBorder = c.clampToBorder;
        engine.Step(kFrame);
        ExpectNear(marker.mapPosition(), c.expected);
        EXPECT_EQ(marker.shown(), c.shown);
        // Holds for the hidden case as well: a marker off the map has an icon that is inactive,
        // not a missing one.
        ASSERT_NE(marker.iconObject(), nullptr);
        EXPECT_EQ(marker.iconObject()->activeSelf(), c.shown);
        // The icon hangs directly under the panel, which is why its anchoredPosition can be
        // compared with the map position.
        EXPECT_EQ(&marker.iconObject()->transform().parent()->gameObject(), &panel);
        if (c.shown)
            ExpectNear(marker.iconObject()->GetComponent<ui::RectTransform>()->anchoredPosition, c.expected);
        ExpectNear(hero.GetComponent<MapMarker>()->mapPosition(), {0.0f, 0.0f});
        // The step after Destroy lets the removal finish before the next case adds its marker.
        engine.Destroy(marker.gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(MiniMapTest, AMarkerSizedZeroHidesAndItsIconGoesWithIt) {
    MapMarker& wolf = Tracked("Wolf", {6.0f, 0.0f, 0.0f});
    wolf.color = engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f);
    engine.Step(kFrame);
    // The pointer is kept across the steps below, so the test also relies on the marker switching
    // one icon on and off and not making a new one.
    engine::GameObject* icon = wolf.iconObject();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<ui::RectTransform>()->sizeDelta, engine::Vec2(wolf.size));
    EXPECT_EQ(icon->GetComponent<ui::Image>()->color, wolf.color);

    wolf.SetSize(0.0f);  // as a dead enemy's marker is
    engine.Step(kFrame);
    EXPECT_FALSE(wolf.shown());
    EXPECT_FALSE(icon->activeSelf());

    wolf.SetSize(20.0f);
    engine.Step(kFrame);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->GetComponent<ui::RectTransform>()->sizeDelta, engine::Vec2(20.0f));

    wolf.SetEnabled(false);
    engine.Step(kFrame);
    EXPECT_FALSE(icon->activeSelf());

    // The icon's parent is the panel and not the wolf, so it does not go merely as the wolf's
    // child. A Ref is used because it reads null once its object is gone, where the raw pointer
    // would dangle.
    const engine::Ref<engine::GameObject> iconRef(icon);
    engine.Destroy(wolf.gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(iconRef.Get(), nullptr);
}

TEST_F(MiniMapTest, TheToggleDrawsTheSameGroundLargerAndBack) {
    MapMarker& wolf = Tracked("Wolf", {10.0f, 0.0f, -4.0f});
    MapMarker& far = Tracked("Far", {60.0f, 0.0f, 0.0f});
    engine.Step(kFrame);
    const auto& rect = *panel.GetComponent<ui::RectTransform>();
    EXPECT_EQ(rect.sizeDelta, map->size);
    ExpectNear(wolf.mapPosition(), {27.5f, -11.0f});
    EXPECT_FALSE(far.shown());

    map->ToggleSize();
    engine.Step(kFrame);
    EXPECT_TRUE(map->expanded);
    EXPECT_EQ(rect.sizeDelta, map->expandedSize);
    // Expanded, 10 m covers 55 units, which is 5.5 a metre and twice the small map's scale. Far
    // then lies at 330 units, past the half width of 220, just as its 165 was past 110.
    ExpectNear(wolf.mapPosition(), {55.0f, -22.0f});
    EXPECT_FALSE(far.shown());  // the same 80 m of ground, so still off it
    // Only positions scale with the map; an icon keeps its marker's own size.
    EXPECT_EQ(wolf.iconObject()->GetComponent<ui::RectTransform>()->sizeDelta, engine::Vec2(wolf.size));

    map->ToggleSize();
    engine.Step(kFrame);
    EXPECT_FALSE(map->expanded);
    EXPECT_EQ(rect.sizeDelta, map->size);
    ExpectNear(wolf.mapPosition(), {27.5f, -11.0f});
}

}  // namespace
