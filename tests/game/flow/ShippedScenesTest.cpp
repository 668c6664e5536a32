// What the shipped scenes' buttons call, read from the scene files: an operation is found by name
// only when the button is pressed, so a misspelt one would fail silently in play. Every call names
// an object of its scene and an operation its component type has, with an argument exactly when
// the operation takes one; the menu binds every operation its screens offer, the level buttons
// and their locks in level order; a pop-up that opens over another draws on a canvas above it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/FlowComponents.h"
#include "game/play/PlayComponents.h"
#include "platform/input/InputComponents.h"
#include "platform/media/MediaComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/Json.h"
#include "platform/ui/UiComponents.h"
#include "sdk/SdkComponents.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

struct Call {
    std::string button;  // the path of the button's object
    std::string object, component, operation;
    std::optional<int64_t> argument;
};

struct Scene {
    std::set<std::string> paths;
    std::vector<Call> calls;
    std::map<std::string, std::vector<std::string>> menuLists;  // MenuScript's lists of paths
    std::map<std::string, int64_t> canvasOrders;                // by the path of a canvas's object
};

void Walk(const services::JsonValue& object, const std::string& parent, Scene& scene) {
    const std::string path = (parent.empty() ? "" : parent + "/") + *object.Find("name")->AsString();
    scene.paths.insert(path);
    if (auto components = object.Find("components")) {
        for (const auto& component : components->Items()) {
            const std::string type = *component.Find("type")->AsString();
            const auto fields = component.Find("fields");
            if (type == "Canvas") {
                const auto order = fields ? fields->Find("sortingOrder") : std::nullopt;
                scene.canvasOrders[path] = order ? order->AsInteger().value_or(0) : 0;
            }
            if (!fields) continue;
            if (type == "Button") {
                for (const auto& call : fields->Find("onClick")->Items()) {
                    const auto argument = call.Find("argument");
                    scene.calls.push_back({path, *call.Find("object")->AsString(),
                                           *call.Find("component")->AsString(),
                                           *call.Find("operation")->AsString(),
                                           argument ? argument->AsInteger() : std::nullopt});
                }
            }
            if (type == "MenuScript") {
                for (const char* list : {"LockedLevels", "LevelsButtons"})
                    for (const auto& item : fields->Find(list)->Items())
                        scene.menuLists[list].push_back(*item.AsString());
            }
        }
    }
    if (auto children = object.Find("children"))
        for (const auto& child : children->Items())
            Walk(child, path, scene);
}

Scene Read(const std::string& name) {
    const auto text = testing_support::ReadFile(fs::path(POUNCE_CONTENT_DIR) / "scenes" / (name + ".json"));
    const auto root = services::JsonValue::Parse(text);
    Scene scene;
    EXPECT_TRUE(root.has_value()) << name;
    if (root)
        for (const auto& object : root->Find("objects")->Items())
            Walk(object, "", scene);
    return scene;
}

class ShippedScenesTest : public testing::Test {
  protected:
    ShippedScenesTest() {
        ui::RegisterComponents(registry);
        input::RegisterComponents(registry);
        media::RegisterComponents(registry);
        physics::RegisterComponents(registry);
        render::RegisterComponents(registry);
        sdk::RegisterComponents(registry);
        game::RegisterFlowComponents(registry);
        game::RegisterPlayComponents(registry);
    }
    engine::ComponentRegistry registry;
};

TEST_F(ShippedScenesTest, EveryButtonCallsAnOperationThatExists) {
    for (const char* name : {"Splash", "Menu", "Level"}) {
        const Scene scene = Read(name);
        for (const Call& call : scene.calls) {
            SCOPED_TRACE(std::string(name) + ": " + call.button + " -> " + call.component + "." +
                         call.operation);
            EXPECT_TRUE(scene.paths.contains(call.object)) << call.object;
            const engine::ComponentType* type = registry.Find(call.component);
            ASSERT_NE(type, nullptr);
            const engine::OperationBinding* operation = type->FindOperation(call.operation);
            ASSERT_NE(operation, nullptr);
            EXPECT_EQ(operation->takesInt, call.argument.has_value());
        }
    }
}

TEST_F(ShippedScenesTest, TheMenuOffersEveryScreenOperationEachWithAClick) {
    const Scene menu = Read("Menu");
    std::set<std::string> bound;
    std::map<std::string, std::string> firstCallOf;
    for (const Call& call : menu.calls) {
        if (call.component == "MenuScript") bound.insert(call.operation);
        firstCallOf.try_emplace(call.button, call.component + "." + call.operation);
    }
    for (const char* operation : {"GoToGorillaSelection",
                                  "GoBackMainMenu",
                                  "GoToLevelSelection",
                                  "GoBackGorillaSelection",
                                  "GoToSettings",
                                  "GoBackFromSettings",
                                  "Quit",
                                  "QuitYes",
                                  "QuitNo",
                                  "RateUs",
                                  "MoreGames",
                                  "PrivacyPolicy",
                                  "OpenURLOfIcon",
                                  "Right",
                                  "Left",
                                  "BuyButtonWork",
                                  "NoThanksWork",
                                  "GetItNowWork",
                                  "SorryCancel",
                                  "SorryWatchVideo",
                                  "SetLevelNumber",
                                  "GoToGamePlay",
                                  "UnlockLevel"})
        EXPECT_TRUE(bound.contains(operation)) << operation;
    for (const Call& call : menu.calls) {
        if (call.component == "MenuScript") {
            EXPECT_EQ(firstCallOf[call.button], "AudioSource.Play") << call.button;
        }
    }
}

TEST_F(ShippedScenesTest, LevelButtonsAndTheirLocksAreInLevelOrder) {
    const Scene menu = Read("Menu");
    const auto& buttons = menu.menuLists.at("LevelsButtons");
    const auto& locks = menu.menuLists.at("LockedLevels");
    ASSERT_GE(buttons.size(), 8u);
    ASSERT_EQ(locks.size(), buttons.size());
    for (std::size_t level = 0; level < buttons.size(); ++level) {
        SCOPED_TRACE(buttons[level]);
        EXPECT_EQ(locks[level], buttons[level] + "/Lock");
        std::vector<int64_t> arguments;
        for (const Call& call : menu.calls)
            if (call.button == buttons[level] && call.operation == "SetLevelNumber")
                arguments.push_back(*call.argument);
        EXPECT_THAT(arguments, testing::ElementsAre(static_cast<int64_t>(level)));
        // The lock's own button calls nothing: it is there to take the press.
        for (const Call& call : menu.calls)
            EXPECT_NE(call.button, locks[level]);
    }
}

// The canvas an object draws on: its own or its nearest ancestor's, as the renderer finds it.
std::optional<std::pair<std::string, int64_t>> CanvasOf(const Scene& scene, std::string path) {
    for (;;) {
        if (const auto found = scene.canvasOrders.find(path); found != scene.canvasOrders.end())
            return *found;
        const auto slash = path.rfind('/');
        if (slash == std::string::npos) return std::nullopt;
        path.resize(slash);
    }
}

TEST_F(ShippedScenesTest, APopUpThatOpensOverAnotherDrawsOnACanvasAboveIt) {
    // Text draws over every image of its canvas: on a shared one, the words of the pop-up left
    // open underneath would show through the panel of the one on top.
    const Scene menu = Read("Menu");
    for (const auto& [over, under] :
         {std::pair{"PopUps/Sorry", "PopUps/AreYouSure"}, std::pair{"PopUps/Loading", "PopUps/Objective"}}) {
        SCOPED_TRACE(std::string(over) + " over " + under);
        const auto top = CanvasOf(menu, over);
        const auto bottom = CanvasOf(menu, under);
        ASSERT_TRUE(top.has_value() && bottom.has_value());
        EXPECT_NE(top->first, bottom->first);
        EXPECT_GT(top->second, bottom->second);
    }
}

}  // namespace
