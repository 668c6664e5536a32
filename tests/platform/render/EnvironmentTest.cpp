// A scene's own ambient light and fog: authored on an object, drawn with instead of the current
// settings while enabled, and the current settings again once it is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ComponentType.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneData.h"
#include "platform/render/Environment.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSettings.h"

namespace {

using engine::Vec3;

// Loads a scene whose one object carries an Environment and checks which settings Environment::Of
// returns before the load, while the component is enabled and after it is disabled. The component
// replaces the current settings as a whole: a field the scene leaves out takes its default, not
// the current value.
TEST(EnvironmentTest, AScenesEnvironmentStandsInForTheCurrentSettingsWhileEnabled) {
    // The current settings are a shared static, so they are copied here and put back at the end.
    const render::RenderSettings before = render::RenderSettings::current;
    render::RenderSettings::current.fogColor = {0.1f, 0.2f, 0.3f};
    // The scene text leaves this field out, so 90 should show only without an enabled environment.
    render::RenderSettings::current.fogEndDistance = 90.0f;
    engine::Engine engine;
    EXPECT_EQ(render::Environment::Of(engine).fogColor, Vec3(0.1f, 0.2f, 0.3f)) << "no environment";

    engine::ComponentRegistry registry;
    render::RegisterComponents(registry);
    std::vector<std::string> problems;
    auto scene = engine::SceneData::FromText(
        R"({"objects": [{"name": "Sky", "components": [
            {"type": "Environment", "fields": {"fog": false, "fogColor": [0.9, 0.8, 0.7], "fogStartDistance": 5,
                                               "ambientLight": [0.5, 0.5, 0.5]}}]}]})",
        "Night.json", problems);
    ASSERT_TRUE(scene.has_value()) << testing::PrintToString(problems);
    // The callback holds references to the scene, the registry and the problems, so they must
    // outlive the load.
    engine.SetBuildList({{"Night", [&](engine::Engine& e) {
                              scene->Instantiate(e, engine::SceneContext{registry, {}}, problems);
                          }}});
    engine.LoadScene(0);
    engine.Step(1.0 / 60.0);
    // The same list collects problems from parsing and from instantiating.
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);

    const render::RenderSettings drawn = render::Environment::Of(engine);
    EXPECT_FALSE(drawn.fog);
    EXPECT_EQ(drawn.fogColor, Vec3(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(drawn.fogStartDistance, 5.0f);
    EXPECT_EQ(drawn.ambientLight, Vec3(0.5f));
    EXPECT_EQ(drawn.fogEndDistance, render::RenderSettings{}.fogEndDistance) << "not authored: the default";

    engine.Find("Sky")->GetComponent<render::Environment>()->SetEnabled(false);
    EXPECT_EQ(render::Environment::Of(engine).fogEndDistance, 90.0f) << "disabled";
    render::RenderSettings::current = before;
}

}  // namespace
