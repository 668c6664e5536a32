/*
 * Checks how a ScopedVendors object makes a VendorSet current for its own lifetime, and what the
 * getters do when a vendor is not wired. The first test nests two scopes and watches GetFlurry and
 * CurrentActivity switch and switch back. The second runs the listed getters with no set installed
 * and again with an empty one. Lack of an activity is reported as a null pointer, while an unwired
 * vendor ends the program with a message.
 */
#include "platform/vendors/Vendors.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vendors/AnalyticsRecorder.h"
#include "platform/vendors/SimulatedFlurry.h"

namespace {

TEST(VendorsTest, ScopesNestAndRestoreTheOuterSet) {
    vendors::AnalyticsRecorder recorder;
    vendors::SimulatedFlurry outerFlurry(recorder);
    vendors::SimulatedFlurry innerFlurry(recorder);
    vendors::android::Activity activity("com.example.pounce");
    vendors::VendorSet outer{.flurry = &outerFlurry, .activity = &activity};
    // Leaves activity null, so the inner scope shows that a set replaces the outer one whole,
    // without falling back to its members.
    vendors::VendorSet inner{.flurry = &innerFlurry};

    EXPECT_EQ(vendors::CurrentActivity(), nullptr) << "no set installed";
    {
        vendors::ScopedVendors outerScope(outer);
        EXPECT_EQ(&vendors::GetFlurry(), &outerFlurry);
        EXPECT_EQ(vendors::CurrentActivity(), &activity);
        {
            vendors::ScopedVendors innerScope(inner);
            EXPECT_EQ(&vendors::GetFlurry(), &innerFlurry);
            EXPECT_EQ(vendors::CurrentActivity(), nullptr) << "the inner set runs without an activity";
        }
        EXPECT_EQ(&vendors::GetFlurry(), &outerFlurry);
        EXPECT_EQ(vendors::CurrentActivity(), &activity);
    }
    EXPECT_EQ(vendors::CurrentActivity(), nullptr);
}

TEST(VendorsDeathTest, AnUnwiredVendorStopsTheProgramNamingIt) {
    const struct {
        std::function<void()> use;
        const char* message;
    } cases[] = {
        {[] { vendors::GetFlurry(); }, "vendors: Flurry was used but is not wired"},
        {[] { vendors::GetEngineAnalytics(); }, "vendors: the engine's analytics was used but is not wired"},
        {[] { vendors::GetAdMob(); }, "vendors: AdMob was used but is not wired"},
        {[] { vendors::GetUnityAds(); }, "vendors: Unity Ads was used but is not wired"},
        {[] { vendors::GetIronSource(); }, "vendors: IronSource was used but is not wired"},
        {[] { vendors::GetAppLovin(); }, "vendors: AppLovin was used but is not wired"},
        {[] { vendors::GetAlertBoxes(); }, "vendors: the alert boxes was used but is not wired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The call dies in a child process, so the loop goes on; the message is searched for in
        // the child's error output.
        EXPECT_DEATH(c.use(), c.message) << "no set installed";
        vendors::VendorSet empty;
        vendors::ScopedVendors scope(empty);
        EXPECT_DEATH(c.use(), c.message) << "an empty set installed";
    }
}

}  // namespace
