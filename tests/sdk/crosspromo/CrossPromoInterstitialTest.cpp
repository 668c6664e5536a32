/*
 * Drives the full-screen promotion in a scene built from text and checks how it moves between not
 * loaded, loaded, showing and exhausted. Tests hand it app lists by raising the controller's
 * loaded event directly, then show it and close it through its buttons or through
 * hideInterstitial. The fixture listens to the component's static events and records them in
 * order, with the loaded state and the number of opened links at that moment. Tests compare that
 * record with the panel, the current app, the analytics events and the opened links.
 */
#include "sdk/crosspromo/CrossPromoInterstitial.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "sdk/crosspromo/AppDetails.h"
#include "sdk/crosspromo/CrossPromoTestFixture.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

const std::string kPanelPath = "CrossPromoInterstitialCanvas/InterstitialPanel";
const std::string kInstallPath = kPanelPath + "/InstallButton";
const std::string kClosePath = kPanelPath + "/CloseButton";
const std::string kLoadedLine =
    "MarloLogsManager: CrossPromoInterstitial: CrossPromotionServerController__onInterstitialLoaded()";

// The full-screen promotion as the game's scenes author it: the panel starts hidden and its close
// control is bound to hideInterstitial.
const char* const kScene = R"({"objects": [
  {"name": "CrossPromoInterstitialCanvas",
   "components": [{"type": "CrossPromoInterstitial", "fields": {
     "_interstitialPanel": "CrossPromoInterstitialCanvas/InterstitialPanel",
     "_installButton": "CrossPromoInterstitialCanvas/InterstitialPanel/InstallButton",
     "_adImage": "CrossPromoInterstitialCanvas/InterstitialPanel/AdImage"}}],
   "children": [
     {"name": "InterstitialPanel", "active": false,
      "components": [{"type": "RectTransform"}],
      "children": [
        {"name": "AdImage", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "InstallButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "CloseButton", "components": [
          {"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [
            {"object": "CrossPromoInterstitialCanvas", "component": "CrossPromoInterstitial",
             "operation": "hideInterstitial"}]}}]}]}]}]})";

// Portrait pictures, as the full-screen promotion shows them.
std::vector<AppDetails> Apps(const std::vector<std::string>& packages) {
    return crosspromotest::Apps(packages, 4, 8);
}

class CrossPromoInterstitialTest : public crosspromotest::CrossPromoSceneTest {
  protected:
    // The scene has to be loaded first, because the first frame starts the component and sets
    // Instance(). The listeners go on before a test delivers apps, so the loaded event is recorded
    // too.
    void SetUp() override {
        LoadScene(kScene);
        ASSERT_NE(CrossPromoInterstitial::Instance(), nullptr);
        Listen(CrossPromoInterstitial::_onAdLoaded, "loaded");
        Listen(CrossPromoInterstitial::_onAdOpening, "opening");
        Listen(CrossPromoInterstitial::_onAdClosed, "closed");
        Listen(CrossPromoInterstitial::_onAdFailedToLoad, "failedToLoad");
        Listen(CrossPromoInterstitial::_onAdFailedToShow, "failedToShow");
        Listen(CrossPromoInterstitial::_onUserEarnedReward, "earnedReward");
    }
    void TearDown() override {
        // The events are static and outlive the test, while the listeners capture this fixture.
        // Left in place, they would write into a destroyed object when a later test raises an
        // event.
        for (auto& [event, id] : subscriptions_)
            event->Remove(id);
    }

    // Each raise is noted as "<name>:<argument>", with whether the interstitial was loaded then
    // and how many links had been opened by then.
    struct Raised {
        std::string event;
        // Read inside the listener, so it shows the state at the moment of the raise and not after
        // the whole operation. This is what lets a test pin the order of a state change and its
        // event.
        bool loaded;
        std::size_t opened;
        bool operator==(const Raised&) const = default;
        friend void PrintTo(const Raised& r, std::ostream* os) {
            *os << r.event << (r.loaded ? " (loaded, " : " (not loaded, ") << r.opened << " opened)";
        }
    };
    void Listen(engine::Event<const std::string&>& event, std::string name) {
        const auto id = event.Add([this, name](const std::string& argument) {
            // The instance is looked up on each raise and may be null, since a test can destroy
            // the component while the listeners remain. A missing one is recorded as not loaded.
            const CrossPromoInterstitial* interstitial = CrossPromoInterstitial::Instance();
            raised.push_back({name + ":" + argument, interstitial != nullptr && interstitial->isLoaded(),
                              urlOpener.Opened().size()});
        });
        subscriptions_.emplace_back(&event, id);
    }
    std::vector<std::string> RaisedNames() const {
        std::vector<std::string> names;
        for (const Raised& r : raised)
            names.push_back(r.event);
        return names;
    }

    CrossPromoInterstitial& Interstitial() { return *CrossPromoInterstitial::Instance(); }
    // The panel starts inactive and is inactive again after a close, so a plain Find would not see
    // it. The result is dereferenced unchecked, which relies on the path being in kScene.
    engine::GameObject& Panel() { return *engine.FindIncludingInactive(kPanelPath); }
    ui::Image& AdImage() {
        return *engine.FindIncludingInactive(kPanelPath + "/AdImage")->GetComponent<ui::Image>();
    }
    void Deliver(const std::vector<AppDetails>& apps) {
        // Raising the static event takes the place of a finished download, so these tests need no
        // server and the list arrives before Deliver returns.
        CrossPromotionServerController::_onInterstitialLoaded.Raise(apps);
    }
    // Checks what the next show would present. The picture and the current fields move together
    // when the component advances, so this holds for a hidden panel as well as a visible one.
    void ExpectOnPanel(const AppDetails& app) {
        SCOPED_TRACE(app.packageName);
        EXPECT_EQ(AdImage().sprite, app.icon);
        EXPECT_EQ(Interstitial().currentPackage, app.packageName);
        EXPECT_EQ(Interstitial().currentURL, app.url);
    }

    std::vector<Raised> raised;

  private:
    // An id means something only to the event that issued it, so the two are kept as a pair for
    // TearDown.
    std::vector<std::pair<engine::Event<const std::string&>*, engine::Event<>::Id>> subscriptions_;
};

// ---------------------------------------------------------------------------------------------
// The states: not loaded, loaded, showing, exhausted.

TEST_F(CrossPromoInterstitialTest, EachAppIsShownTwiceInTurnThenItStaysUnloaded) {
    const std::vector<AppDetails> apps = Apps({"com.a", "com.b"});
    Deliver(apps);
    ASSERT_TRUE(Interstitial().isLoaded());
    // Two apps, each allowed two closes, give 2 x 2 = 4.
    EXPECT_EQ(Interstitial().maxCount, 4);
    EXPECT_FALSE(Panel().activeSelf());

    std::vector<std::string> impressions;
    std::vector<std::string> names = {"loaded:Interstitial"};
    for (int close = 1; close <= 4; ++close) {
        SCOPED_TRACE("close " + std::to_string(close));
        // Closes 1, 2, 3 and 4 map to indexes 0, 1, 0 and 1, so the second round starts again at
        // com.a.
        const AppDetails& app = apps[(close - 1) % 2];
        ExpectOnPanel(app);
        ASSERT_TRUE(Interstitial().isLoaded());

        Interstitial().showInterstitial();
        EXPECT_TRUE(Panel().activeSelf());
        // The press goes through the binding in the scene text, so this also checks that the close
        // control really reaches hideInterstitial.
        ASSERT_TRUE(Press(kClosePath));

        EXPECT_FALSE(Panel().activeSelf());
        EXPECT_EQ(Interstitial().imprCount, close);
        // Closes 1 to 3 leave it loaded; the fourth reaches maxCount and unloads it.
        EXPECT_EQ(Interstitial().isLoaded(), close < 4);
        impressions.push_back("cp_inter_Impr_" + app.packageName);
        names.insert(names.end(), {"opening:video", "closed:video"});
    }
    EXPECT_THAT(PromotionEvents("Flurry"), ElementsAreArray(impressions));
    EXPECT_THAT(PromotionEvents("EngineAnalytics"), ElementsAreArray(impressions));

    // Exhausted: a show does nothing at all.
    Interstitial().showInterstitial();
    Interstitial().showInterstitial();
    EXPECT_FALSE(Panel().activeSelf());
    // The close button sits under the inactive panel, so it cannot be found and Press returns
    // false.
    EXPECT_FALSE(Press(kClosePath));
    EXPECT_THAT(RaisedNames(), ElementsAreArray(names));
    EXPECT_THAT(PromotionEvents("Flurry"), ElementsAreArray(impressions));
    EXPECT_THAT(urlOpener.Opened(), IsEmpty());
}

TEST_F(CrossPromoInterstitialTest, NothingIsShownOrRaisedBeforeThePicturesArrive) {
    Interstitial().showInterstitial();

    EXPECT_FALSE(Interstitial().isLoaded());
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_THAT(raised, IsEmpty());
    EXPECT_THAT(PromotionEvents("Flurry"), IsEmpty());
    EXPECT_EQ(Interstitial().getSpriteforPackage("com.a"), nullptr);
}

TEST_F(CrossPromoInterstitialTest, TheInstallButtonReportsOpensAndClosesLikeTheCloseControl) {
    const std::vector<AppDetails> apps = Apps({"com.a", "com.b"});
    Deliver(apps);
    Interstitial().showInterstitial();

    // One press does three things in order: it reports the click, opens the store link and closes
    // the panel, which moves on to the next app.
    ASSERT_TRUE(Press(kInstallPath));

    EXPECT_THAT(PromotionEvents("Flurry"), ElementsAre("cp_inter_Impr_com.a", "cp_inter_clk_com.a"));
    EXPECT_THAT(PromotionEvents("EngineAnalytics"), ElementsAre("cp_inter_Impr_com.a", "cp_inter_clk_com.a"));
    EXPECT_THAT(urlOpener.Opened(), ElementsAre(apps[0].url));
    // The link is opened before the close is raised.
    EXPECT_THAT(raised, ElementsAre(Raised{"loaded:Interstitial", false, 0}, Raised{"opening:video", true, 0},
                                    Raised{"closed:video", true, 1}));
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_EQ(Interstitial().imprCount, 1);
    // The close has already advanced to com.b, although the link just opened was that of com.a.
    ExpectOnPanel(apps[1]);

    Interstitial().showInterstitial();
    ASSERT_TRUE(Press(kInstallPath));
    EXPECT_THAT(urlOpener.Opened(), ElementsAre(apps[0].url, apps[1].url));
    EXPECT_EQ(PromotionEvents("Flurry").back(), "cp_inter_clk_com.b");
    // The second close runs past the end of the two-app list and wraps to com.a.
    ExpectOnPanel(apps[0]);
}

// The analytics impression is sent on show, while imprCount and the step to the next app belong to
// the close. Two shows in a row therefore report com.a twice and leave imprCount at 0.
TEST_F(CrossPromoInterstitialTest, ShowingTwiceWithoutACloseCountsTwoImpressionsOfTheSameApp) {
    Deliver(Apps({"com.a", "com.b"}));

    Interstitial().showInterstitial();
    Interstitial().showInterstitial();

    EXPECT_THAT(PromotionEvents("Flurry"), ElementsAre("cp_inter_Impr_com.a", "cp_inter_Impr_com.a"));
    EXPECT_THAT(RaisedNames(), ElementsAre("loaded:Interstitial", "opening:video", "opening:video"));
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_EQ(Interstitial().imprCount, 0);
}

TEST_F(CrossPromoInterstitialTest, LoadedIsAnnouncedBeforeItHolds) {
    Deliver(Apps({"com.a"}));

    // The recorded false is the state during the raise: a listener that asks isLoaded() or shows
    // the interstitial right there still finds it unloaded. It turns true before the delivery
    // ends.
    EXPECT_THAT(raised, ElementsAre(Raised{"loaded:Interstitial", false, 0}));
    EXPECT_TRUE(Interstitial().isLoaded());
    EXPECT_THAT(logSink.Texts(services::LogLevel::Info), testing::Contains(kLoadedLine).Times(1));
}

TEST_F(CrossPromoInterstitialTest, TheLoadedLineFollowsTheLoggerSwitch) {
    // The switch silences the log line only; the loaded state below must not depend on it.
    MarloLogsManager::instance()->_DebugLog = false;

    Deliver(Apps({"com.a"}));

    EXPECT_THAT(logSink.Texts(services::LogLevel::Info), testing::Not(testing::Contains(kLoadedLine)));
    EXPECT_TRUE(Interstitial().isLoaded());
}

TEST_F(CrossPromoInterstitialTest, ALaterListStartsAnewButTheClosesGoOnCounting) {
    const std::vector<AppDetails> first = Apps({"com.a", "com.b", "com.c"});
    Deliver(first);
    // Two closes bring the count to 2 and the index to 2, the last entry of the three-app list.
    for (int i = 0; i < 2; ++i) {
        Interstitial().showInterstitial();
        Interstitial().hideInterstitial();
    }
    ExpectOnPanel(first[2]);

    // The index points past the end of the shorter list: it starts at its first entry.
    const std::vector<AppDetails> second = Apps({"com.x", "com.y"});
    Deliver(second);
    EXPECT_TRUE(Interstitial().isLoaded());
    // The allowance is computed afresh from the new list, 2 x 2 = 4, but the two closes made with
    // the first list still count against it.
    EXPECT_EQ(Interstitial().maxCount, 4);
    ExpectOnPanel(second[0]);

    Interstitial().showInterstitial();
    Interstitial().hideInterstitial();
    EXPECT_TRUE(Interstitial().isLoaded());
    ExpectOnPanel(second[1]);
    Interstitial().showInterstitial();
    Interstitial().hideInterstitial();
    // Two closes from the first list and two from this one make four, so com.x and com.y are shown
    // once each instead of twice.
    EXPECT_FALSE(Interstitial().isLoaded());
    EXPECT_THAT(PromotionEvents("Flurry"), ElementsAre("cp_inter_Impr_com.a", "cp_inter_Impr_com.b",
                                                       "cp_inter_Impr_com.x", "cp_inter_Impr_com.y"));

    // Pictures arriving once more make it loaded again, for the rest of the new allowance.
    Deliver(Apps({"com.z"}));
    // Delivery alone makes it loaded again, even after exhaustion. The closes counted so far still
    // stand, so a single further close is enough to unload it.
    EXPECT_TRUE(Interstitial().isLoaded());
    Interstitial().showInterstitial();
    Interstitial().hideInterstitial();
    EXPECT_FALSE(Interstitial().isLoaded());
}

TEST_F(CrossPromoInterstitialTest, GetSpriteForPackageFindsEachEntrysPicture) {
    const std::vector<AppDetails> apps = Apps({"com.a", "com.b", "com.c"});
    Deliver(apps);

    for (const AppDetails& app : apps)
        EXPECT_EQ(Interstitial().getSpriteforPackage(app.packageName), app.icon) << app.packageName;
    EXPECT_EQ(Interstitial().getSpriteforPackage("com.d"), nullptr);
    // The package is compared exactly, upper and lower case included.
    EXPECT_EQ(Interstitial().getSpriteforPackage("COM.A"), nullptr);
    EXPECT_EQ(Interstitial().getSpriteforPackage(""), nullptr);
}

// ---------------------------------------------------------------------------------------------
// One interstitial for the run.

TEST_F(CrossPromoInterstitialTest, ASecondOneRemovesItsOwnObjectAndADestroyedOneStopsListening) {
    CrossPromoInterstitial* first = CrossPromoInterstitial::Instance();
    const std::size_t subscribers = CrossPromotionServerController::_onInterstitialLoaded.SubscriberCount();
    engine::GameObject& object = engine.CreateGameObject("SecondCanvas");
    // A Ref reads as null once its object has been destroyed, so the check after the frame does
    // not touch a dangling reference.
    const engine::Ref<engine::GameObject> second = &object;
    object.AddComponent<CrossPromoInterstitial>();
    engine.Step(kFrame);

    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(CrossPromoInterstitial::Instance(), first);
    // The rejected component must leave no subscription behind, or one delivery would be handled
    // twice.
    EXPECT_EQ(CrossPromotionServerController::_onInterstitialLoaded.SubscriberCount(), subscribers);

    engine.Destroy(*engine.FindIncludingInactive("CrossPromoInterstitialCanvas"));
    engine.Step(kFrame);
    // Exactly one subscription goes away with the surviving component. The delivery that follows
    // raises nothing, which shows that no handler of the destroyed object is left to run.
    EXPECT_EQ(CrossPromotionServerController::_onInterstitialLoaded.SubscriberCount(), subscribers - 1);
    Deliver(Apps({"com.a"}));
    EXPECT_THAT(raised, IsEmpty());
}

}  // namespace
