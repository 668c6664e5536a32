// Which presses reach a button's handlers, and in what order.
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

namespace {

using Calls = std::vector<std::string>;

// Each test gets a fresh engine with one button below a canvas object, so both the button's own
// object and its parent can be switched off. Handlers do nothing but append a word to `calls`,
// which lets a test check by one comparison how often they ran and in what order.
class ButtonTest : public testing::Test {
  protected:
    ButtonTest() : serviceSet{.log = &logSink}, scopedServices(serviceSet) {}

    // A button on "Canvas/Play", counting its clicks into `calls`.
    ui::Button& MakeButton() {
        auto& play = engine.CreateGameObject("Play", &canvas.transform());
        auto& button = play.AddComponent<ui::Button>();
        button.onClick.Add([this] { calls.push_back("click"); });
        return button;
    }

    services::CaptureLogSink logSink;
    services::ServiceSet serviceSet;
    services::ScopedServices scopedServices;
    engine::Engine engine;
    // Created by a call on `engine`, so it must stay declared below it: members are initialised in
    // declaration order.
    engine::GameObject& canvas = engine.CreateGameObject("Canvas");
    Calls calls;
};

TEST_F(ButtonTest, PressReachesHandlersOnlyWhenInteractableEnabledAndActive) {
    struct Case {
        const char* name;
        bool interactable;
        bool enabled;
        bool objectActive;
        bool parentActive;
        bool reaches;
    };
    // The four middle rows turn off one switch each, so a failing row tells which switch was
    // ignored.
    const Case cases[] = {
        {"all on", true, true, true, true, true},
        {"not interactable", false, true, true, true, false},
        {"disabled", true, false, true, true, false},
        {"object inactive", true, true, false, true, false},
        {"parent inactive", true, true, true, false, false},
        {"all off", false, false, false, false, false},
    };
    ui::Button& button = MakeButton();
    // One button serves all the rows, so each row sets all four switches and empties `calls`.
    // Otherwise "disabled" would still carry the false `interactable` of the row before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        button.interactable = c.interactable;
        button.SetEnabled(c.enabled);
        button.gameObject().SetActive(c.objectActive);
        canvas.SetActive(c.parentActive);

        button.Press();
        EXPECT_EQ(calls.size(), c.reaches ? 1u : 0u);
    }
}

TEST_F(ButtonTest, PressReachesAgainOnceTheButtonIsBackOn) {
    ui::Button& button = MakeButton();
    canvas.SetActive(false);
    button.Press();
    canvas.SetActive(true);
    button.interactable = false;
    button.Press();
    button.interactable = true;
    button.Press();
    // Refused presses are dropped, not kept for later: three presses leave a single click, from
    // the last.
    EXPECT_EQ(calls, Calls{"click"});
}

TEST_F(ButtonTest, HandlersRunInTheOrderTheyWereAddedAndStopWhenRemoved) {
    ui::Button& button = MakeButton();
    // MakeButton has already added "click", so this handler is the second. The value Add returns
    // is what Remove needs later.
    const auto second = button.onClick.Add([this] { calls.push_back("second"); });
    button.onClick.Add([this] { calls.push_back("third"); });

    // Scripted runs reach the button through the press interface, as a tap would.
    engine::Pressable& pressable = button;
    pressable.Press();
    EXPECT_EQ(calls, (Calls{"click", "second", "third"}));

    // Two presses after the removal show that "second" stays gone and that the other two keep
    // their order.
    calls.clear();
    button.onClick.Remove(second);
    button.Press();
    button.Press();
    EXPECT_EQ(calls, (Calls{"click", "third", "click", "third"}));
}

}  // namespace
