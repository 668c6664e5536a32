// The native alert box through the maker's plugin, the rate-us link and the component that keeps
// its object across scene loads.
#include "sdk/support/MarloNativeAlert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/SdkTestFixture.h"
#include "sdk/support/MarloAllPluginsDonotDestroy.h"
#include "sdk/support/MarloNativePopupExample.h"
#include "sdk/support/MarloNativeRateUs.h"

namespace {

using MarloNativePopup::MarloNativeAlert;
using MarloNativePopup::MarloNativeAlertAndroid;
using sdktest::Error;
using sdktest::Info;
using testing::ElementsAre;
using testing::IsEmpty;

using NativeAlertTest = sdktest::SdkTest;

// Runs all entries against one list of boxes, so each check also shows that the earlier boxes were
// left as they were and that the call added exactly one.
TEST_F(NativeAlertTest, EveryEntryShowsItsMessageThroughAFreshPluginObject) {
    MarloNativePopup_Example& example =
        engine.CreateGameObject("Popup").AddComponent<MarloNativePopup_Example>();
    const struct {
        const char* name;
        std::function<void()> call;
        std::string message;
    } entries[] = {
        {"MarloNativeAlert", [] { MarloNativeAlert::showAlertBox("Rewarded video not available"); },
         "Rewarded video not available"},
        {"MarloNativeAlertAndroid", [] { MarloNativeAlertAndroid::showAlertBox("second"); }, "second"},
        {"empty message", [] { MarloNativeAlertAndroid::showAlertBox(""); }, ""},
        {"MarloNativePopup_Example", [&] { example.showPopup(); },
         "This is a test message from the native popup."},
    };
    // The expected list grows with the loop. After the third entry it holds "Rewarded video not
    // available", "second" and "", so an empty message counts as a box too.
    std::vector<std::string> shown;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        const auto previous =
            MarloNativeAlertAndroid::marloPopup;  // held, so a new one cannot reuse its place
        entry.call();
        shown.push_back(entry.message);
        EXPECT_THAT(TakeLines(), ElementsAre(Info("NativeAlert: " + entry.message)));
        EXPECT_EQ(alertBoxes.shown(), shown);
        // Checked apart from the comparison below, because a pointer reset to null would also
        // differ from a previous object.
        EXPECT_NE(MarloNativeAlertAndroid::marloPopup, nullptr);
        EXPECT_NE(MarloNativeAlertAndroid::marloPopup, previous);
    }
    // The call does not wait for the player: every box is still open, the latest on top.
    EXPECT_EQ(alertBoxes.open(), shown);
}

// The missing activity must be noticed before anything is created: the error line quotes the
// message that was lost, no box is recorded and the shared plugin pointer stays null.
TEST_F(NativeAlertTest, WithoutAnActivityItWritesAnErrorAndReturns) {
    vendorSet.activity = nullptr;
    MarloNativeAlert::showAlertBox("Rewarded video not available, Try again later.");
    EXPECT_THAT(TakeLines(), ElementsAre(Error("MarloNativeAlertAndroid: no activity to show the alert "
                                               "\"Rewarded video not available, Try again later.\"")));
    EXPECT_THAT(alertBoxes.shown(), IsEmpty());
    EXPECT_EQ(MarloNativeAlertAndroid::marloPopup, nullptr);
}

// The package id changes between two calls. A link built once and reused would give the first
// address twice.
TEST_F(NativeAlertTest, RateUsOpensTheStorePageOfThePackageReadAtTheCall) {
    MarloNativeRateUs::openNativeRateUs();
    app.packageId = "com.marlogames.other";
    MarloNativeRateUs::openNativeRateUs();
    EXPECT_THAT(urlOpener.Opened(),
                ElementsAre("market://details?id=com.test.app", "market://details?id=com.marlogames.other"));
}

TEST_F(NativeAlertTest, ThePersistentHolderKeepsItsObjectWithItsChildrenAcrossASceneLoad) {
    engine.SetBuildList({{"Splash",
                          [](engine::Engine& e) {
                              engine::GameObject& plugins = e.CreateGameObject("Plugins");
                              // The component sits on the parent alone. "Child" has none of its
                              // own and can be kept just by hanging below "Plugins", while "Plain"
                              // stands outside and must go with the scene.
                              plugins.AddComponent<MarloAllPluginsDonotDestroy>();
                              e.CreateGameObject("Child", &plugins.transform());
                              e.CreateGameObject("Plain");
                          }},
                         {"Menu", [](engine::Engine& e) { e.CreateGameObject("MenuObject"); }}});
    engine.LoadScene(0);
    engine.Step(kFrame);
    // A checked reference, so after the load it can tell a surviving object from one that ended.
    const engine::Ref<engine::GameObject> plugins = engine.Find("Plugins");
    ASSERT_TRUE(plugins);

    engine.LoadScene("Menu");
    engine.Step(kFrame);

    ASSERT_TRUE(plugins) << "the object ended with its scene";
    // The same object must be found, not a new one of the same name.
    EXPECT_EQ(engine.Find("Plugins"), plugins.Get());
    EXPECT_EQ(&plugins->scene(), &engine.persistentScene());
    // The path lookup shows that the child is still attached to its parent, not merely alive.
    EXPECT_NE(engine.Find("Plugins/Child"), nullptr);
    // Proves that the load really replaced the old scene; otherwise the survival of "Plugins"
    // would mean nothing.
    EXPECT_EQ(engine.Find("Plain"), nullptr);
    EXPECT_NE(engine.Find("MenuObject"), nullptr);
}

}  // namespace
