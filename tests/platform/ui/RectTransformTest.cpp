// The UI's one layout: an object's rect on the reference canvas (or in a world-space canvas) from
// its own and its parents' rect transforms and scales, as the renderer draws it and a click or a
// tap is tested against it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ui {
inline void PrintTo(const Rect& rect, std::ostream* os) {
    *os << "{x " << rect.x << ", y " << rect.y << ", " << rect.width << " x " << rect.height << "}";
}
}  // namespace ui

namespace {

using engine::Vec2;
using engine::Vec3;

// One object of a chain, root first; the last one is the object whose rect is asked for.
struct Node {
    std::optional<Vec2> anchoredPosition;  // nothing: no RectTransform on it
    Vec3 scale{1.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    bool worldCanvas = false;  // a world-space canvas on it
};

struct LayoutCase {
    std::string name;
    std::vector<Node> chain;
    std::optional<ui::Rect> expected;
};

class RectTransformTest : public testing::TestWithParam<LayoutCase> {
  protected:
    RectTransformTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {}

    engine::GameObject& Build(const std::vector<Node>& chain) {
        engine::Transform* parent = nullptr;
        engine::GameObject* object = nullptr;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            object = &engine.CreateGameObject("Node" + std::to_string(i), parent);
            object->transform().localScale = chain[i].scale;
            // A transform's own position is not where the UI puts an object.
            object->transform().localPosition = Vec3(1000.0f, -1000.0f, 7.0f);
            if (chain[i].anchoredPosition) {
                auto& rect = object->AddComponent<ui::RectTransform>();
                rect.anchoredPosition = *chain[i].anchoredPosition;
                rect.sizeDelta = chain[i].sizeDelta;
            }
            if (chain[i].worldCanvas) object->AddComponent<ui::Canvas>().renderMode = ui::Canvas::kWorldSpace;
            parent = &object->transform();
        }
        return *object;
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
};

TEST_P(RectTransformTest, PlacesTheObjectOnTheCanvas) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(ui::RectTransform::CanvasRectOf(Build(c.chain)), c.expected);
}

const Vec3 kTwice{2.0f, 2.0f, 1.0f};

INSTANTIATE_TEST_SUITE_P(
    Layouts, RectTransformTest,
    testing::Values(
        LayoutCase{
            "AloneAtTheCentre", {{Vec2(0.0f), Vec3(1.0f), Vec2(100.0f, 50.0f)}}, ui::Rect{-50, -25, 100, 50}},
        LayoutCase{"AnchoredYUp",
                   {{Vec2(30.0f, -20.0f), Vec3(1.0f), Vec2(100.0f, 50.0f)}},
                   ui::Rect{-20, -45, 100, 50}},
        LayoutCase{"ChildCountsFromItsParentsCentre",
                   {{Vec2(100.0f, 50.0f)}, {Vec2(10.0f, 10.0f), Vec3(1.0f), Vec2(20.0f, 20.0f)}},
                   ui::Rect{100, 50, 20, 20}},
        LayoutCase{"ParentScaleScalesTheChildsOffsetAndSize",
                   {{Vec2(100.0f, 0.0f), kTwice}, {Vec2(10.0f, 5.0f), Vec3(1.0f), Vec2(20.0f, 10.0f)}},
                   ui::Rect{100, 0, 40, 20}},
        LayoutCase{"OwnScaleScalesTheSizeOnly",
                   {{Vec2(10.0f, 10.0f), Vec3(3.0f, 0.5f, 1.0f), Vec2(20.0f, 20.0f)}},
                   ui::Rect{-20, 5, 60, 10}},
        LayoutCase{"ScalesMultiplyDownTheChain",
                   {{Vec2(0.0f), kTwice},
                    {Vec2(5.0f, 5.0f), Vec3(0.5f, 4.0f, 1.0f)},
                    {Vec2(10.0f, 1.0f), Vec3(1.0f), Vec2(8.0f, 2.0f)}},
                   // centre (2*5 + 2*0.5*10, 2*5 + 2*4*1) = (20, 18), size (8*1, 2*8)
                   ui::Rect{16, 10, 8, 16}},
        LayoutCase{
            "NegativeScaleMirrorsPositionsNotSizes",
            {{Vec2(0.0f), Vec3(-1.0f, 1.0f, 1.0f)}, {Vec2(30.0f, 0.0f), Vec3(1.0f), Vec2(20.0f, 10.0f)}},
            ui::Rect{-40, -5, 20, 10}},
        LayoutCase{"ParentWithoutARectAddsOnlyItsScale",
                   {{std::nullopt, kTwice}, {Vec2(10.0f, 0.0f), Vec3(1.0f), Vec2(10.0f, 10.0f)}},
                   ui::Rect{10, -10, 20, 20}},
        LayoutCase{"ObjectWithoutARectHasNone", {{Vec2(10.0f, 10.0f)}, {std::nullopt}}, std::nullopt},
        // A world-space canvas is a rect of its own size about its centre: neither where it is
        // anchored nor any scale on or above it counts (they place it in the world).
        LayoutCase{"AWorldCanvasIsItsOwnSizeAboutItsCentre",
                   {{Vec2(300.0f, 40.0f), kTwice}, {Vec2(50.0f, 50.0f), kTwice, Vec2(80.0f, 10.0f), true}},
                   ui::Rect{-40, -5, 80, 10}},
        LayoutCase{"UnderAWorldCanvasInItsUnits",
                   {{std::nullopt, kTwice},
                    {Vec2(50.0f, 50.0f), Vec3(0.01f), Vec2(80.0f, 10.0f), true},
                    {Vec2(10.0f, 0.0f), Vec3(1.0f), Vec2(20.0f, 10.0f)}},
                   ui::Rect{0, -5, 20, 10}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

}  // namespace
