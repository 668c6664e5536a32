// The folder the dev backend ships with: the game's documents on all three servers, and art that
// decodes for every app the catalogue promotes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "InProcessBackend.h"
#include "platform/services/ImageDecoder.h"
#include "platform/services/Json.h"

namespace {

// Asks a running backend over HTTP, so a test covers a route and the document behind it together.
// Each test gets a backend of its own from the fixture. One helper turns a transport error or a
// status other than 200 into a test failure; the other passes what was fetched to the image
// decoder. The tests then compare parsed JSON, plain texts and picture sizes.
const std::string kPackage = "com.marlogames.pounce";

class DevBackendContentTest : public testing::Test {
  protected:
    // ADD_FAILURE marks the test failed without leaving it, which a function with a return value
    // needs: the fatal ASSERT macros only compile where the return type is void.
    std::string Body(const std::string& target) {
        httplib::Client client("127.0.0.1", backend_.Port());
        const auto result = client.Get(target.c_str());
        if (!result || result->status != 200) {
            ADD_FAILURE() << target << " was not served";
            return "";
        }
        return result->body;
    }
    services::DecodedImage Image(const std::string& target) {
        auto decoded = services::DecodeImage(Body(target));
        if (const auto* error = std::get_if<std::string>(&decoded)) {
            ADD_FAILURE() << target << ": " << *error;
            return {};
        }
        return std::get<services::DecodedImage>(decoded);
    }

    apptest::InProcessBackend backend_;
};

TEST_F(DevBackendContentTest, TheGameIsConfiguredOnEveryServer) {
    const auto ads = services::JsonValue::Parse(Body("/AdsMediation/" + kPackage + ".json"));
    ASSERT_TRUE(ads);
    EXPECT_TRUE(ads->Has("AllEnabled"));
    EXPECT_TRUE(ads->Has("AdType"));
    const auto analytics = services::JsonValue::Parse(Body("/MarloAnalytics/" + kPackage + ".json"));
    ASSERT_TRUE(analytics);
    EXPECT_TRUE(analytics->Has("AnalyticsEnabled"));
    EXPECT_EQ(Body("/CrossPromotion/GroupsController.php?unique_identifier=" + kPackage), "Group2");
    EXPECT_EQ(Body("/CrossPromotion/EnableController.php?unique_identifier=" + kPackage), "1");
}

TEST_F(DevBackendContentTest, TheCatalogueListsTheGameAmongAppsWithArt) {
    const auto catalogue = services::JsonValue::Parse(Body("/CrossPromotion/MoreApps.json"));
    ASSERT_TRUE(catalogue);
    // A set keeps an app that stands in several groups once, so its art is fetched and decoded
    // once.
    std::set<std::string> promoted;
    for (int group = 1; group <= 5; ++group) {
        const auto list = catalogue->Find("Group" + std::to_string(group));
        ASSERT_TRUE(list && list->IsArray()) << group;
        for (const auto& item : list->Items())
            promoted.insert(item.Text());
    }
    std::set<std::string> ours;
    for (const auto& item : catalogue->Find("Group2")->Items())
        ours.insert(item.Text());
    EXPECT_TRUE(ours.contains(kPackage));  // the game must skip itself
    // The game counts among the four, so at least three others are left for it to promote.
    EXPECT_GE(ours.size(), 4u);

    // No art is asked of the game itself; every other listed app needs both pictures.
    promoted.erase(kPackage);
    for (const std::string& package : promoted) {
        SCOPED_TRACE(package);
        const auto icon = Image("/CrossPromotion/Icons/" + package + ".png");
        EXPECT_EQ(icon.width, 128u);
        EXPECT_EQ(icon.height, 128u);
        const auto picture = Image("/CrossPromotion/Interstitials/" + package + ".jpg");
        EXPECT_GT(picture.height, picture.width);
    }
}

}  // namespace
