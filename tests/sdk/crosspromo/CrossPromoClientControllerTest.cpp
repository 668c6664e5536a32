/*
 * Drives the cross promotion icon panel in a small authored scene and reads the results off its
 * objects. A test raises the static icon-loaded event through Deliver, steps the engine and then
 * checks the sprite, package and URL on show, the panel's placement and the clip's play count.
 * Visibility has two independent parts: the panel's active flag, governed by the list's arrival
 * and the hide control, and its scale, governed by ShowIcons and HideIcons. Rotation times are
 * counted in game time from the latest delivery, so Deliver has to come before RunUntil.
 */
#include "sdk/crosspromo/CrossPromoClientController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "sdk/crosspromo/AppDetails.h"
#include "sdk/crosspromo/CrossPromoTestFixture.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// These paths are built from the object names in kScene, and lookups go by path, so a rename there
// has to be made here too.
const std::string kPanelPath = "CrossPromoCanvas/CrossPromoPanel";
const std::string kButtonPath = kPanelPath + "/IconButton";
const std::string kBadgePath = kPanelPath + "/Badge";
const std::string kHidePath = kPanelPath + "/HideButton";
const std::string kLoadedLine = "MarloLogsManager: CrossPromoClientController: onCrossPromoIconLoaded";

// The icon panel as the game's scenes author it, with a placement of its own for each screen
// (z of each position set, to show that it is not used).
const char* const kScene = R"({"objects": [
  {"name": "CrossPromoCanvas",
   "components": [{"type": "CrossPromoClientController", "fields": {
     "_crossPromoModel": [
       {"_screenName": 0, "hideButtonShowstatus": 1, "iconPosition": [-560, 260, 5], "iconSize": [150, 151]},
       {"_screenName": 1, "hideButtonShowstatus": 0, "iconPosition": [560, -260, 6], "iconSize": [120, 121]},
       {"_screenName": 2, "hideButtonShowstatus": 1, "iconPosition": [540, 200, 7], "iconSize": [100, 101]},
       {"_screenName": 3, "hideButtonShowstatus": 0, "iconPosition": [-540, 10, 8], "iconSize": [130, 131]}],
     "_crossPromoBtn": "CrossPromoCanvas/CrossPromoPanel/IconButton",
     "_Bagde": "CrossPromoCanvas/CrossPromoPanel/Badge",
     "_CrossPromoPannel": "CrossPromoCanvas/CrossPromoPanel",
     "_hideButton": "CrossPromoCanvas/CrossPromoPanel/HideButton"}}],
   "children": [
     {"name": "CrossPromoPanel",
      "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [1, 2], "sizeDelta": [3, 4]}}],
      "children": [
        {"name": "IconButton", "components": [
          {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
          {"type": "Animation", "fields": {"clips": ["IconAnim"]}}]},
        {"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "HideButton", "components": [
          {"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [
            {"object": "CrossPromoCanvas", "component": "CrossPromoClientController",
             "operation": "HideBtnClick"}]}}]}]}]}]})";

struct Placement {
    bool hideControl;
    engine::Vec2 position;
    engine::Vec2 size;
};
// Indexed by screen number, and a copy of _crossPromoModel in kScene without the z values. Entry 2
// is the one that ScreeName::GamePlay selects.
const Placement kPlacements[] = {
    {true, {-560.0f, 260.0f}, {150.0f, 151.0f}},
    {false, {560.0f, -260.0f}, {120.0f, 121.0f}},
    {true, {540.0f, 200.0f}, {100.0f, 101.0f}},
    {false, {-540.0f, 10.0f}, {130.0f, 131.0f}},
};

std::vector<AppDetails> Apps(const std::vector<std::string>& packages) {
    return crosspromotest::Apps(packages, 2, 2);
}

class CrossPromoClientControllerTest : public crosspromotest::CrossPromoSceneTest {
  protected:
    // The assertion is fatal because Controller() dereferences the instance. GoogleTest skips the
    // test body when SetUp fails this way.
    void SetUp() override {
        LoadScene(kScene);
        ASSERT_NE(CrossPromoClientController::Instance(), nullptr);
    }

    CrossPromoClientController& Controller() { return *CrossPromoClientController::Instance(); }
    // Includes inactive objects because the panel is inactive until a list arrives, and its
    // children are inspected in that state as well. EXPECT is used since the fatal macros need a
    // function returning void.
    engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = engine.FindIncludingInactive(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    engine::GameObject& Panel() { return Object(kPanelPath); }
    engine::GameObject& HideControl() { return Object(kHidePath); }
    ui::Image& ButtonImage() { return *Object(kButtonPath).GetComponent<ui::Image>(); }
    ui::Image& Badge() { return *Object(kBadgePath).GetComponent<ui::Image>(); }
    media::Animation& IconAnimation() { return *Object(kButtonPath).GetComponent<media::Animation>(); }
    ui::RectTransform& PanelRect() { return *Panel().GetComponent<ui::RectTransform>(); }
    // Checks that the three axes agree, so the single number returned stands for the whole scale.
    float PanelScale() {
        const engine::Vec3 scale = Panel().transform().localScale;
        EXPECT_TRUE(scale.x == scale.y && scale.y == scale.z);
        return scale.x;
    }

    // The icon list arrives from the catalogue download; game time counts from here.
    void Deliver(const std::vector<AppDetails>& apps) {
        // Subscribers run inside Raise, so the first app can be checked straight after Deliver
        // without a frame. The event is static and needs no controller, which lets a test deliver
        // after the controller is gone.
        CrossPromotionServerController::_onCrossPromoIconLoaded.Raise(apps);
        arrival_ = engine.clock().time;
    }
    // Frames until `seconds` of game time have passed since the list arrived.
    void RunUntil(double seconds) {
        // The target is absolute, not a further wait: RunUntil(5.25) after RunUntil(2.0) advances
        // about 3.25 seconds. With the time scale at zero game time stands still and this loop
        // would not end; RunFrames serves that case.
        while (engine.clock().time < arrival_ + seconds)
            engine.Step(kFrame);
    }
    // Frames of unscaled time, whatever the time scale.
    void RunFrames(double seconds) {
        const double end = engine.clock().unscaledTime + seconds;
        while (engine.clock().unscaledTime < end)
            engine.Step(kFrame);
    }

    // Checks the picture together with the package and URL, since a press has to report and open
    // the same app that is seen.
    void ExpectOnShow(const AppDetails& app) {
        SCOPED_TRACE(app.packageName);
        EXPECT_EQ(ButtonImage().sprite, app.icon);
        EXPECT_EQ(Controller().currentPackage, app.packageName);
        EXPECT_EQ(Controller().currentURL, app.url);
    }
    // Counts exact matches only, so other information lines in the log do not disturb the number.
    int LoadedLines() const {
        int count = 0;
        for (const std::string& text : logSink.Texts(services::LogLevel::Info))
            count += text == kLoadedLine ? 1 : 0;
        return count;
    }

    double arrival_ = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Before the list: nothing to see, whatever the game asks for.

TEST_F(CrossPromoClientControllerTest, BeforeAnyListThePanelStaysHiddenAndItsImagesOff) {
    // Read straight after SetUp. The scene text says nothing about activity, scale or switched-off
    // images, so this state does not come from its authored fields.
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_EQ(PanelScale(), 0.0f);
    EXPECT_FALSE(ButtonImage().enabled());
    EXPECT_FALSE(Badge().enabled());

    Controller().ShowIcons(ScreeName::MainMenu);
    // Twelve seconds would span two rotation steps, enough for a rotation wrongly running without
    // a list to show itself.
    RunFrames(12.0);

    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(ButtonImage().enabled());
    EXPECT_FALSE(Badge().enabled());
    EXPECT_FALSE(Press(kButtonPath)) << "the icon button can be tapped";
    EXPECT_THAT(PromotionEvents("Flurry"), IsEmpty());
    EXPECT_THAT(urlOpener.Opened(), IsEmpty());
    EXPECT_EQ(LoadedLines(), 0);
}

// ---------------------------------------------------------------------------------------------
// The rotation.

TEST_F(CrossPromoClientControllerTest, ShowsEachAppForFiveSecondsInOrderAndWrapsAround) {
    const std::vector<AppDetails> apps = Apps({"com.a", "com.b", "com.c"});
    Deliver(apps);

    // The first one at once, with the panel shown and the clip played.
    EXPECT_EQ(LoadedLines(), 1);
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_TRUE(ButtonImage().enabled());
    EXPECT_TRUE(Badge().enabled());
    ExpectOnShow(apps[0]);
    EXPECT_EQ(IconAnimation().playing(), "IconAnim");
    EXPECT_EQ(IconAnimation().playCount(), 1);

    // The index on show after each step. With three apps the third step wraps back to 0.
    const int shown[] = {0, 1, 2, 0, 1};
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Samples a quarter second on either side of each switch, so the check does not depend on
        // which frame it lands in. For step 1 that means com.a at 4.75 and com.b at 5.25.
        RunUntil(5.0 * step - 0.25);
        ExpectOnShow(apps[shown[step - 1]]);
        RunUntil(5.0 * step + 0.25);
        ExpectOnShow(apps[shown[step]]);
        // One more than the number of steps, because the delivery itself already played the clip
        // once.
        EXPECT_EQ(IconAnimation().playCount(), step + 1);
    }
}

TEST_F(CrossPromoClientControllerTest, RotationHaltsWhileTheGameClockStands) {
    const std::vector<AppDetails> apps = Apps({"com.a", "com.b", "com.c"});
    Deliver(apps);
    RunUntil(2.0);

    // Twenty unscaled seconds would cover four switches if the rotation followed real time.
    engine.clock().timeScale = 0.0;
    RunFrames(20.0);
    ExpectOnShow(apps[0]);
    EXPECT_EQ(IconAnimation().playCount(), 1);

    engine.clock().timeScale = 1.0;
    // The two seconds before the pause still count: the switch comes three game seconds after
    // resuming, not five.
    RunUntil(4.75);
    ExpectOnShow(apps[0]);
    RunUntil(5.25);
    ExpectOnShow(apps[1]);
}

TEST_F(CrossPromoClientControllerTest, AListOfOneReplaysItsClipEveryFiveSeconds) {
    const std::vector<AppDetails> apps = Apps({"com.only"});
    Deliver(apps);
    RunUntil(10.25);
    ExpectOnShow(apps[0]);
    // Plays at 0, 5 and 10 seconds make three. The index wraps to 0 after every showing, because
    // the list has no second entry.
    EXPECT_EQ(IconAnimation().playCount(), 3);
    EXPECT_EQ(Controller().currentIndex, 0);
}

TEST_F(CrossPromoClientControllerTest, AShorterLaterListStartsAtItsFirstEntry) {
    const std::vector<AppDetails> first = Apps({"com.a", "com.b", "com.c"});
    Deliver(first);
    RunUntil(5.25);
    ExpectOnShow(first[1]);
    // currentIndex names the entry to show next, not the one on show: com.b is entry 1, so it
    // already stands at 2. That is past the end of the two-entry list delivered next, which makes
    // this precondition essential to the test.
    ASSERT_EQ(Controller().currentIndex, 2);

    const std::vector<AppDetails> second = Apps({"com.x", "com.y"});
    Deliver(second);

    ExpectOnShow(second[0]);
    // Entry 0 of the new list was shown and the index moved on to 1, so the old position was
    // dropped rather than carried over.
    EXPECT_EQ(Controller().currentIndex, 1);
    EXPECT_EQ(LoadedLines(), 2);
}

// ---------------------------------------------------------------------------------------------
// Placement per screen.

TEST_F(CrossPromoClientControllerTest, ShowIconsPlacesThePanelForEachScreen) {
    for (int screen = 0; screen <= 3; ++screen) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        const Placement& expected = kPlacements[screen];
        // Sets the scale to zero and the hide control to the opposite of what is expected, so that
        // ShowIcons itself has to make both changes.
        Controller().HideIcons();
        HideControl().SetActive(!expected.hideControl);

        Controller().ShowIcons(static_cast<ScreeName>(screen));

        EXPECT_EQ(HideControl().activeSelf(), expected.hideControl);
        EXPECT_EQ(PanelRect().anchoredPosition, expected.position);
        EXPECT_EQ(PanelRect().sizeDelta, expected.size);
        EXPECT_EQ(PanelScale(), 1.0f);
        // Placing is not showing: the list has not arrived.
        EXPECT_FALSE(Panel().activeSelf());
    }
}

TEST_F(CrossPromoClientControllerTest, ShowIconsOutsideTheScreensOnlyRestoresTheScale) {
    Deliver(Apps({"com.a"}));
    // Gives the panel a known placement, that of entry 2, which the out-of-range calls must leave
    // alone.
    Controller().ShowIcons(ScreeName::GamePlay);
    // Just past the last screen, just below the first, and far outside.
    for (const int screen : {4, -1, 1000}) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        // Tries both states of the hide control, since one alone could not tell "left unchanged"
        // from "set to a fixed value".
        for (const bool hideControl : {false, true}) {
            Controller().HideIcons();
            HideControl().SetActive(hideControl);

            Controller().ShowIcons(static_cast<ScreeName>(screen));

            EXPECT_EQ(PanelScale(), 1.0f);
            EXPECT_EQ(HideControl().activeSelf(), hideControl);
            EXPECT_EQ(PanelRect().anchoredPosition, kPlacements[2].position);
            EXPECT_EQ(PanelRect().sizeDelta, kPlacements[2].size);
            EXPECT_TRUE(Panel().activeSelf());
        }
    }
}

// HideIcons works through the scale alone. The panel stays active and the rotation keeps its
// timing, so the next app takes over at five seconds while nothing can be seen.
TEST_F(CrossPromoClientControllerTest, HideIconsScalesToZeroAndTheRotationGoesOnUnseen) {
    const std::vector<AppDetails> apps = Apps({"com.a", "com.b", "com.c"});
    Deliver(apps);
    Controller().ShowIcons(ScreeName::MainMenu);

    Controller().HideIcons();
    EXPECT_EQ(PanelScale(), 0.0f);
    EXPECT_TRUE(Panel().activeSelf());
    RunUntil(5.25);
    ExpectOnShow(apps[1]);
    EXPECT_EQ(PanelScale(), 0.0f);

    // Back on another screen, the rotation carries on from where it was.
    Controller().ShowIcons(ScreeName::GamePlay);
    EXPECT_EQ(PanelScale(), 1.0f);
    EXPECT_EQ(PanelRect().anchoredPosition, kPlacements[2].position);
    ExpectOnShow(apps[1]);
    // One play at delivery and one at the five-second switch: bringing the panel back does not
    // replay the clip or restart the interval.
    EXPECT_EQ(IconAnimation().playCount(), 2);
    RunUntil(10.25);
    ExpectOnShow(apps[2]);
}

// ---------------------------------------------------------------------------------------------
// The hide control.

TEST_F(CrossPromoClientControllerTest, TheHideControlKeepsThePanelAwayUntilBroughtBack) {
    const std::vector<AppDetails> apps = Apps({"com.a", "com.b"});
    Deliver(apps);
    Controller().ShowIcons(ScreeName::MainMenu);
    ASSERT_TRUE(HideControl().activeInHierarchy());

    // Goes through the button's onClick entry in kScene, which names HideBtnClick, so the authored
    // wiring is tested along with the method.
    ASSERT_TRUE(Press(kHidePath));

    EXPECT_TRUE(Controller().HideFlag);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(HideControl().activeSelf());
    // Every screen leaves the panel away; its hide control follows the screen's setting.
    for (int screen = 0; screen <= 3; ++screen) {
        SCOPED_TRACE("screen " + std::to_string(screen));
        Controller().ShowIcons(static_cast<ScreeName>(screen));
        EXPECT_FALSE(Panel().activeSelf());
        EXPECT_EQ(HideControl().activeSelf(), kPlacements[screen].hideControl);
        EXPECT_EQ(PanelRect().anchoredPosition, kPlacements[screen].position);
    }
    // The rotation goes on without showing the panel.
    RunUntil(5.25);
    ExpectOnShow(apps[1]);
    EXPECT_FALSE(Panel().activeSelf());
    // The button sits under the inactive panel, so it cannot be pressed even though the rotation
    // keeps updating it.
    EXPECT_FALSE(Press(kButtonPath));

    // The loop ended on screen 3, whose setting turns the hide control off. Finding it active
    // below therefore shows that this call switches it on itself, whatever the last screen asked
    // for.
    Controller().ShowIconsAfterHiddenInterval();

    EXPECT_FALSE(Controller().HideFlag);
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_TRUE(HideControl().activeSelf());
    // With two apps the second switch wraps round to com.a, and from now on it does so with the
    // panel visible.
    RunUntil(10.25);
    ExpectOnShow(apps[0]);
    EXPECT_TRUE(Panel().activeSelf());
}

// ---------------------------------------------------------------------------------------------
// A press of the icon.

TEST_F(CrossPromoClientControllerTest, APressReportsAndOpensTheAppOnShow) {
    const std::vector<AppDetails> apps = Apps({"com.a", "com.b", "com.c"});
    Deliver(apps);
    Controller().ShowIcons(ScreeName::MainMenu);

    // The presses fall on either side of the switch at five seconds, so the first belongs to com.a
    // and the second to com.b. Each one must reach both analytics services and open that app's own
    // URL.
    RunUntil(1.0);
    ASSERT_TRUE(Press(kButtonPath));
    RunUntil(6.5);
    ASSERT_TRUE(Press(kButtonPath));

    EXPECT_THAT(PromotionEvents("Flurry"), ElementsAre("cp_icon_clk_com.a", "cp_icon_clk_com.b"));
    EXPECT_THAT(PromotionEvents("EngineAnalytics"), ElementsAre("cp_icon_clk_com.a", "cp_icon_clk_com.b"));
    EXPECT_THAT(urlOpener.Opened(), ElementsAre(apps[0].url, apps[1].url));
}

// ---------------------------------------------------------------------------------------------
// One controller for the run.

TEST_F(CrossPromoClientControllerTest, ASecondControllerRemovesItsOwnObject) {
    CrossPromoClientController* first = CrossPromoClientController::Instance();
    // Taken as a baseline, so the test does not depend on how many other subscribers there are.
    const std::size_t subscribers = CrossPromotionServerController::_onCrossPromoIconLoaded.SubscriberCount();
    engine::GameObject& object = engine.CreateGameObject("SecondCanvas");
    // Unlike a plain pointer, this reference can be asked afterwards whether the object still
    // exists: it reads as null once the object is destroyed.
    const engine::Ref<engine::GameObject> second = &object;
    object.AddComponent<CrossPromoClientController>();
    // The duplicate is checked for only after a frame, which gives its removal time to take
    // effect.
    engine.Step(kFrame);

    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(CrossPromoClientController::Instance(), first);
    EXPECT_EQ(CrossPromotionServerController::_onCrossPromoIconLoaded.SubscriberCount(), subscribers);
    Deliver(Apps({"com.a"}));
    // A single line for one delivery confirms that only the first controller is listening.
    EXPECT_EQ(LoadedLines(), 1);
}

// The event is static and outlives the controller, so the controller has to unsubscribe when it is
// destroyed; otherwise the delivery below would call into an object that no longer exists.
TEST_F(CrossPromoClientControllerTest, ADestroyedControllerNoLongerListens) {
    const std::size_t subscribers = CrossPromotionServerController::_onCrossPromoIconLoaded.SubscriberCount();
    engine.Destroy(Object("CrossPromoCanvas"));
    engine.Step(kFrame);
    ASSERT_EQ(CrossPromoClientController::Instance(), nullptr);

    // Exactly one fewer: the controller takes away its own subscription and leaves the others in
    // place.
    EXPECT_EQ(CrossPromotionServerController::_onCrossPromoIconLoaded.SubscriberCount(), subscribers - 1);
    Deliver(Apps({"com.a"}));
    EXPECT_EQ(LoadedLines(), 0);
}

}  // namespace
