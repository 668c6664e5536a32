/*
 * Follows an ads configuration from JSON text to the fields of MarloAdsManager. The download tests
 * boot a scene against a loopback server and compare the log, the requests and the applied fields.
 * The ApplyTest cases skip the network and hand a document or a shipped text to the controller,
 * and the start-up tests watch when the manager registers, downloads and gives way to an earlier
 * one. The controller and its populated event are process-wide, so the fixture resets the
 * controller's URLs for each test, and an applied document that raises the event also brings the
 * log lines of the networks it starts.
 */
#include "sdk/ads/AdMediationServerController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Json.h"
#include "sdk/SdkTestFixture.h"
#include "sdk/ads/MarloAdsManager.h"
#include "support/RawAnswerServer.h"

namespace {

using sdktest::Error;
using sdktest::Info;
using sdktest::Line;
using sdktest::PopulatedEventCounter;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Matcher;
using testing::StartsWith;
using namespace std::chrono_literals;

constexpr const char* kEnabledLine = "MarloLogsManager: MarloAdsManager: Ads are enabled From Server Side";
constexpr const char* kDisabledLine = "MarloLogsManager: MarloAdsManager: Ads are Disabled From Server Side";

// An enabling document that names itself through an id no network reads (so no start replaces it
// with a test id), so a test can tell which one landed.
std::string EnablingDocument(const std::string& name) {
    // The first literal ends with the quote that opens the id and the second begins with the one
    // that closes it. The name is pasted in unescaped, so it must hold no quote or backslash. The
    // AdType section has to be there, because without it no populated event is raised and no
    // network starts.
    return R"({"AllEnabled": true, "TestMode": true, "AdIDs": {"FBInterID": ")" + name +
           R"("}, "AdType": {"Interstitial": {"placeholder": {"GamePlayComplete": {"Network": ["Admob"]}}}}})";
}
// Globals of one source file are initialised in order of definition, so this must stay above
// kDownloadCases, whose initialiser reads it through ShippedLines.
const std::string kShipped = EnablingDocument("shipped-app");

// What the networks' starts write on the populated event when the document gives none of their
// ids; `bannerLine` is the AdMob banner's (no banner section: the banner is off).
std::vector<Matcher<Line>> NetworkStartLines(const std::string& bannerLine = "Banner Ad Disbale") {
    // The order matters as much as the texts, since callers compare the log element by element.
    std::vector<Matcher<Line>> lines;
    for (const char* text :
         {"Admob App Id empty", bannerLine.c_str(), "AdmobInterstitial ID Empty", "Admob Rewarded ID Empty",
          "Unity Ads ID Empty", "Iron Source App Id empty", "AppLovin SDK Key empty"})
        lines.push_back(Info(std::string("MarloLogsManager: MarloAdsManager: ") + text));
    return lines;
}

// Ties a document key to the field it fills, so that one loop can check the fields through a
// pointer to member.
struct IdMember {
    std::string_view key;
    std::optional<std::string> MarloAdNetworkIDS::*member;
};
// _VungleAppID is left out because it stays absent even when a document carries its key; the tests
// check it on its own.
const IdMember kIdMembers[] = {
    {"AdmobAppID", &MarloAdNetworkIDS::_admobAppID},
    {"AdmobBannerID", &MarloAdNetworkIDS::_admobBannerID},
    {"AdmobInterstitialID", &MarloAdNetworkIDS::_admobInterstitialID},
    {"AdmobRewardedID", &MarloAdNetworkIDS::_admobRewardedID},
    {"UnityAppID", &MarloAdNetworkIDS::_unityAppID},
    {"FBBannerID", &MarloAdNetworkIDS::_fbBannerID},
    {"FBInterID", &MarloAdNetworkIDS::_fbInterID},
    {"FBRewardedID", &MarloAdNetworkIDS::_fbRewardedID},
    {"ISAPPID", &MarloAdNetworkIDS::_ISAPPID},
    {"AppLovinSDKKey", &MarloAdNetworkIDS::_AppLovinSDKKey},
    {"MopubBannerID", &MarloAdNetworkIDS::_MopubBannerID},
    {"MopubInterstitialID", &MarloAdNetworkIDS::_MopubInterstitialID},
    {"MopubRewardedID", &MarloAdNetworkIDS::_MopubRewardedID},
};

// Lists by member name (numbers for values without one), so a wrong enumerator value shows as such.
std::string Describe(const std::optional<std::vector<AdNetworkName>>& networks) {
    // Keeps a list that was never set apart from an empty one, which reads "[]".
    if (!networks) return "(absent)";
    std::string text = "[";
    // The comma goes before each element but the first, so ADMOB and UNITY give "[ADMOB,UNITY]".
    for (std::size_t i = 0; i < networks->size(); ++i)
        text += (i ? "," : "") + ToString((*networks)[i]);
    return text + "]";
}
// Writes a placement as its name followed by its networks, such as "HomeBtn[ADMOB]". An absent
// list stays nullopt, so it does not compare equal to an empty one.
std::optional<std::vector<std::string>> Describe(const std::optional<std::vector<PlaceHolder>>& placements) {
    if (!placements) return std::nullopt;
    std::vector<std::string> texts;
    for (const PlaceHolder& p : *placements)
        texts.push_back(ToString(p._placeholderName) + Describe(p._adNetworkName));
    return texts;
}

// The empty configuration differs from an applied document with empty sections: its ids hold ""
// instead of being absent, and its network and placement lists are absent instead of empty. The
// ASSERT lines guard the dereferences after them, but a failure there leaves only this helper and
// the calling test runs on.
void ExpectEmptyConfiguration(const MarloAdsManager& manager) {
    EXPECT_FALSE(manager._AllEnabled);
    EXPECT_FALSE(manager._TestMode);
    ASSERT_NE(manager._marloAdNetworkIDS, nullptr);
    for (const IdMember& id : kIdMembers) {
        EXPECT_EQ((*manager._marloAdNetworkIDS).*id.member, std::optional<std::string>("")) << id.key;
    }
    EXPECT_EQ(manager._marloAdNetworkIDS->_VungleAppID, std::nullopt);
    ASSERT_NE(manager._marloAdType, nullptr);
    const auto& banner = manager._marloAdType->_marloBannerMediation;
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->_isEnabled);
    EXPECT_EQ(static_cast<int>(banner->_position), 0);
    EXPECT_EQ(static_cast<int>(banner->_size), 0);
    EXPECT_EQ(Describe(banner->_adNetworkName), "(absent)");
    ASSERT_NE(manager._marloAdType->_marloInterstitialMediation, nullptr);
    EXPECT_EQ(Describe(manager._marloAdType->_marloInterstitialMediation->_placeHolder), std::nullopt);
    ASSERT_NE(manager._marloAdType->_marloRewardedMediation, nullptr);
    EXPECT_EQ(Describe(manager._marloAdType->_marloRewardedMediation->_placeHolder), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Download outcomes, through the manager's first frame against the loopback server.

struct DownloadCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    std::string name;
    // Points the controller at an address that refuses connections, so no request reaches the
    // server and status and body play no part.
    bool refused = false;
    int status = 0;  // 0: no route, the server's own 404
    std::string body;
    // The whole log of the run in order; an extra line fails the case as a missing one does.
    std::vector<Matcher<Line>> lines;
    // An empty string is not the same as nullopt here: it is the id the empty configuration leaves
    // behind.
    std::optional<std::string> appliedName;  // nullopt: nothing applied, no ids record
    bool enabled = false;
    int events = 0;
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the
// struct's raw bytes.
void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes head by value, so it can be extended and returned without changing the caller's list.
std::vector<Matcher<Line>> Concat(std::vector<Matcher<Line>> head, const std::vector<Matcher<Line>>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}
// The shipped document applied, then the networks started by its event.
std::vector<Matcher<Line>> ShippedLines() {
    return Concat({Info("MarloLogsManager: MarloAdsManager: jsonString: " + kShipped), Info(kEnabledLine)},
                  NetworkStartLines());
}
// Follows the status line for an error status, 404 and 500 alike. A refused connection logs its
// own single error instead.
const std::string kNotFoundLine =
    "MarloLogsManager: AdMediationServerController: Package Name: com.test.app.json not Found On Server";

// An error status or a refused connection falls back to the shipped document. A 200 whose body is
// not a JSON object does not: it logs an error and leaves the manager as it was. The id
// "shipped-app" or "server-app" shows which document landed.
const DownloadCase kDownloadCases[] = {
    {"NoRouteIs404", false, 0, "",
     Concat({Error("MarloLogsManager: GameObject: HTTP/1.1 404 Not Found"), Error(kNotFoundLine)},
            ShippedLines()),
     "shipped-app", true, 1},
    {"ErrorStatusBodyIsIgnored", false, 500, EnablingDocument("server-app"),
     Concat({Error("MarloLogsManager: GameObject: HTTP/1.1 500 Internal Server Error"), Error(kNotFoundLine)},
            ShippedLines()),
     "shipped-app", true, 1},
    {"Refused", true, 0, "",
     Concat(
         {testing::AllOf(
             testing::Field(&Line::level, services::LogLevel::Error),
             testing::Field(
                 &Line::text,
                 StartsWith("MarloLogsManager: AdMediationServerController: Couldn't connect to server")))},
         ShippedLines()),
     "shipped-app", true, 1},
    {"MalformedBody",
     false,
     200,
     R"({"AllEnabled": true,)",
     {Info(R"(MarloLogsManager: GameObject: AllDataJson: {"AllEnabled": true,)"),
      Error("MarloLogsManager: GameObject: Error in json response format")},
     std::nullopt,
     false,
     0},
    {"ScalarBody",
     false,
     200,
     "42",
     {Info("MarloLogsManager: GameObject: AllDataJson: 42"),
      Error("MarloLogsManager: GameObject: Error in json response format")},
     std::nullopt,
     false,
     0},
    // A server's text reaches the log with its control characters escaped: one line stays one line.
    {"BodyWithControlCharacters",
     false,
     200,
     "\x1b[2J\nforged",
     {Info("MarloLogsManager: GameObject: AllDataJson: \\x1b[2J\\x0aforged"),
      Error("MarloLogsManager: GameObject: Error in json response format")},
     std::nullopt,
     false,
     0},
    {"GoodBody", false, 200, EnablingDocument("server-app"),
     Concat({Info("MarloLogsManager: GameObject: AllDataJson: " + EnablingDocument("server-app")),
             Info(kEnabledLine)},
            NetworkStartLines()),
     "server-app", true, 1},
    {"GoodBodyDisablingAds",
     false,
     200,
     R"({"AllEnabled": "false", "AdIDs": {"FBInterID": "server-app"}})",
     {Info(
          R"(MarloLogsManager: GameObject: AllDataJson: {"AllEnabled": "false", "AdIDs": {"FBInterID": "server-app"}})"),
      Info(kDisabledLine)},
     "",
     false,
     0},
};

class DownloadOutcomeTest : public sdktest::SdkTest, public testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadOutcomeTest, LinesAndAppliedConfiguration) {
    const DownloadCase& c = GetParam();
    WriteShipped(kShipped);
    // Overrides the address set by the fixture's constructor; as the controller outlives the test,
    // the next fixture sets it again.
    if (c.refused) AdMediationServerController::Instance().baseURL = server.RefusingUrl("/AdsMediation/");
    // With status 0 the path stays unserved and the server answers with its own 404.
    if (c.status != 0) server.Serve(kDocumentPath, c.status, c.body);
    // Has to subscribe before the boot, because the event is raised while the frames run.
    PopulatedEventCounter events;

    BootAndDownload();

    EXPECT_THAT(logSink.Lines(), ElementsAreArray(c.lines));
    // The file name is the package identifier "com.test.app" plus ".json", and it is set even when
    // the connection is refused.
    EXPECT_EQ(AdMediationServerController::Instance().packagesURL, "com.test.app.json");
    // One request for each case that reaches the server, so a failed download is not tried again.
    EXPECT_EQ(server.Targets(),
              c.refused ? std::vector<std::string>{} : std::vector<std::string>{kDocumentPath});
    const MarloAdsManager* manager = MarloAdsManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->_AllEnabled, c.enabled);
    EXPECT_EQ(events.count(), c.events);
    // For GoodBodyDisablingAds the expected id is "" although the body names "server-app": a
    // disabling document wipes the ids instead of applying its own.
    if (c.appliedName) {
        ASSERT_NE(manager->_marloAdNetworkIDS, nullptr);
        EXPECT_EQ(manager->_marloAdNetworkIDS->_fbInterID, c.appliedName);
    } else {
        EXPECT_EQ(manager->_marloAdNetworkIDS, nullptr);
        EXPECT_EQ(manager->_marloAdType, nullptr);
        EXPECT_FALSE(manager->_TestMode);
    }
}

// Uses the case's name in place of the running index GoogleTest would append.
INSTANTIATE_TEST_SUITE_P(AdMediationServerController, DownloadOutcomeTest, testing::ValuesIn(kDownloadCases),
                         [](const testing::TestParamInfo<DownloadCase>& info) { return info.param.name; });

// A status line no HTTP library would write: its control characters are escaped in the log too.
using DownloadStatusLineTest = sdktest::SdkTest;

TEST_F(DownloadStatusLineTest, ControlCharactersOfTheStatusLineAreLoggedEscaped) {
    WriteShipped(kShipped);
    // The bytes go out as written. Content-Length: 0 tells the client that the answer ends with
    // the headers, so it does not wait for a body.
    const testing_support::RawAnswerServer raw("HTTP/1.1 503 Busy\x1b[2J\x07\r\nContent-Length: 0\r\n\r\n");
    AdMediationServerController::Instance().baseURL = raw.Url("/AdsMediation/");

    BootAndDownload();

    // The doubled backslashes stand for single ones in the log, which holds the four visible
    // characters of each escape and not the control byte. The 503 then takes the same fallback as
    // any other error status in the table above.
    EXPECT_THAT(
        logSink.Lines(),
        ElementsAreArray(Concat(
            {Error("MarloLogsManager: GameObject: HTTP/1.1 503 Busy\\x1b[2J\\x07"), Error(kNotFoundLine)},
            ShippedLines())));
}

// ---------------------------------------------------------------------------------------------
// Parsing and applying, called directly on a manager that has had no frame (so it downloads nothing).

class ApplyTest : public sdktest::SdkTest {
  protected:
    // Lets the rows of a table share one manager: without it a row would see the fields and log
    // lines of the row before. It leaves both records null, so Banner, Interstitials and Rewardeds
    // must not be called until an Apply has set them.
    void Reset() {
        manager._AllEnabled = false;
        manager._TestMode = false;
        manager._marloAdNetworkIDS = nullptr;
        manager._marloAdType = nullptr;
        logSink.Clear();
    }

    // A document that does not parse fails the test here, before it is dereferenced, but the
    // ASSERT returns only from this helper.
    void Apply(std::string_view json) {
        const auto document = services::JsonValue::Parse(json);
        ASSERT_TRUE(document) << "the test's own document must parse: " << json;
        AdMediationServerController::Instance().populateMarloAdsParamsFromResponse(*document, manager);
    }

    // Dereferences the ad type record without a check, so it needs an earlier Apply whose document
    // had an AdType or disabled the ads.
    const MarloBannerMediation& Banner() const { return *manager._marloAdType->_marloBannerMediation; }
    std::optional<std::vector<std::string>> Interstitials() const {
        return Describe(manager._marloAdType->_marloInterstitialMediation->_placeHolder);
    }
    std::optional<std::vector<std::string>> Rewardeds() const {
        return Describe(manager._marloAdType->_marloRewardedMediation->_placeHolder);
    }

    // The base fixture is complete before this initialiser runs, so the engine and the installed
    // services are ready for it.
    MarloAdsManager& manager = MakeManager();
};

TEST_F(ApplyTest, AllEnabledReadsTrueUnlessFalseEmptyOrMissing) {
    struct Case {
        std::string allEnabled;  // the member as written, or "" for none
        bool enabled;
    };
    // Text is compared without regard to case or surrounding spaces, so " false " disables. The
    // number 0 and the word "yes" both enable, as neither is false, empty or missing.
    const Case cases[] = {
        {R"("AllEnabled": true,)", true},
        {R"("AllEnabled": "true",)", true},
        {R"("AllEnabled": "TRUE",)", true},
        {R"("AllEnabled": " True ",)", true},
        {R"("AllEnabled": 0,)", true},
        {R"("AllEnabled": "yes",)", true},
        {R"("AllEnabled": false,)", false},
        {R"("AllEnabled": "FALSE",)", false},
        {R"("AllEnabled": " false ",)", false},
        {R"("AllEnabled": "",)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allEnabled);
        Reset();
        // Leftovers of an earlier document, which a disabling one must wipe.
        manager._TestMode = true;
        // No document fills _VungleAppID, so finding it absent afterwards shows that the earlier
        // value did not survive.
        manager._marloAdNetworkIDS = std::make_shared<MarloAdNetworkIDS>();
        manager._marloAdNetworkIDS->_VungleAppID = "old";
        PopulatedEventCounter events;

        // Each allEnabled text brings its own trailing comma, so the row with "" still gives valid
        // JSON that starts at TestMode.
        Apply("{" + c.allEnabled +
              R"( "TestMode": true, "AdIDs": {"FBInterID": "a"},
                 "AdType": {"BanerAd": {"Enabled": true, "Network": ["Admob"]}}})");

        if (c.enabled) {
            // This document switches the banner on, so the AdMob start gets as far as looking for
            // the banner id and logs it as empty, instead of reporting the banner as off.
            EXPECT_THAT(logSink.Lines(), ElementsAreArray(Concat({Info(kEnabledLine)},
                                                                 NetworkStartLines("AdmobBanner Id empty"))));
            EXPECT_TRUE(manager._AllEnabled);
            EXPECT_EQ(manager._marloAdNetworkIDS->_fbInterID, "a");
            EXPECT_TRUE(Banner()._isEnabled);
            EXPECT_EQ(events.count(), 1);
        } else {
            EXPECT_THAT(logSink.Lines(), ElementsAre(Info(kDisabledLine)));
            ExpectEmptyConfiguration(manager);
            EXPECT_EQ(events.count(), 0);
        }
    }
}

// A present TestMode is read by the same rules as AllEnabled, so 0 gives true and "" gives false;
// a missing one keeps the value from before.
TEST_F(ApplyTest, TestModeIsSetOnlyWhenPresent) {
    struct Case {
        std::string testMode;
        bool previous;
        bool expected;
    };
    const Case cases[] = {
        {R"("TestMode": true,)", false, true},
        {R"("TestMode": "FALSE",)", true, false},
        {R"("TestMode": 0,)", false, true},
        {R"("TestMode": "",)", true, false},
        {"", true, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testMode + (c.previous ? " after true" : " after false"));
        Reset();
        // Must come after Reset, which sets the field to false.
        manager._TestMode = c.previous;
        Apply(R"({"AllEnabled": true, )" + c.testMode + R"( "AdIDs": {}, "AdType": {}})");
        EXPECT_EQ(manager._TestMode, c.expected);
    }
}

TEST_F(ApplyTest, EachIdFillsItsFieldAndAMissingOneStaysAbsent) {
    std::string ids;
    // Every entry ends with a comma, and the VungleAppID member added below closes the list
    // without one. AdmobAppID, for example, is given the value "v-AdmobAppID".
    for (const IdMember& id : kIdMembers)
        ids += "\"" + std::string(id.key) + "\": \"v-" + std::string(id.key) + "\", ";
    Apply(R"({"AllEnabled": true, "AdIDs": {)" + ids + R"("VungleAppID": "v-Vungle"}, "AdType": {}})");
    for (const IdMember& id : kIdMembers) {
        EXPECT_EQ((*manager._marloAdNetworkIDS).*id.member, "v-" + std::string(id.key)) << id.key;
    }
    EXPECT_EQ(manager._marloAdNetworkIDS->_VungleAppID, std::nullopt);

    // Applied without a Reset in between: the ids of the first document must vanish, which shows
    // that a new ids section replaces the record as a whole. An id written as "" is kept as an
    // empty string, distinct from an absent one.
    Apply(R"({"AllEnabled": true, "AdIDs": {"UnityAppID": ""}, "AdType": {}})");
    for (const IdMember& id : kIdMembers) {
        const auto expected = id.key == "UnityAppID" ? std::optional<std::string>("") : std::nullopt;
        EXPECT_EQ((*manager._marloAdNetworkIDS).*id.member, expected) << id.key;
    }
}

TEST_F(ApplyTest, MissingAdIdsLogsAnErrorKeepsTheIdsAndAppliesTheRest) {
    for (const bool hadIds : {true, false}) {
        SCOPED_TRACE(hadIds ? "with an earlier ids record" : "without ids");
        Reset();
        const auto previous = hadIds ? std::make_shared<MarloAdNetworkIDS>() : nullptr;
        manager._marloAdNetworkIDS = previous;
        PopulatedEventCounter events;

        Apply(R"({"AllEnabled": true,
                  "AdType": {"Interstitial": {"placeholder": {"HomeBtn": {"Network": ["Admob"]}}}}})");

        // The error does not stop the work: the network lines after it show that the event was
        // still raised. An ids record without values and no record at all lead to the same lines.
        EXPECT_THAT(
            logSink.Lines(),
            ElementsAreArray(Concat(
                {Info(kEnabledLine),
                 Error("MarloLogsManager: AdMediationServerController: Error in json response format")},
                NetworkStartLines())));
        // Compares pointers, so the record must be the very same object and not an equal copy.
        EXPECT_EQ(manager._marloAdNetworkIDS, previous);
        EXPECT_TRUE(manager._AllEnabled);
        EXPECT_EQ(Interstitials(), std::vector<std::string>{"HomeBtn[ADMOB]"});
        EXPECT_EQ(events.count(), 1);
    }
}

// The counterpart of missing AdIDs: here the new ids are applied and no error is logged, but
// without an AdType the event stays silent and no network starts.
TEST_F(ApplyTest, MissingAdTypeKeepsThePlacementsAndRaisesNoEvent) {
    const auto previous = std::make_shared<MarloAdType>();
    manager._marloAdType = previous;
    PopulatedEventCounter events;

    Apply(R"({"AllEnabled": true, "AdIDs": {"AdmobAppID": "new"}})");

    EXPECT_THAT(logSink.Lines(), ElementsAre(Info(kEnabledLine)));
    EXPECT_TRUE(manager._AllEnabled);
    EXPECT_EQ(manager._marloAdNetworkIDS->_admobAppID, "new");
    EXPECT_EQ(manager._marloAdType, previous);
    EXPECT_EQ(events.count(), 0);
}

TEST_F(ApplyTest, PlacementsKeepDocumentOrderAndUnknownKeysBecomeNone) {
    // Placement names must match exactly, so "mainmenuplay" and "Location 1" become NONE yet keep
    // their place. A Network that is missing or not an array, or a placement that is a bare
    // number, gives an empty network list and the entry stays.
    const std::string placements = R"({"placeholder": {
        "GamePlayComplete": {"Network": ["Admob", "Unity"]},
        "Bogus": {"Network": ["MarloAds"]},
        "MainMenuPlay": {"Network": []},
        "mainmenuplay": {},
        "RewardedLocation3": {"Network": "Admob"},
        "HomeBtn": 5,
        "Location 1": {"Network": ["Applovin"]}}})";
    const std::vector<std::string> expected{
        "GamePlayComplete[ADMOB,UNITY]", "NONE[MARLOADS]", "MainMenuPlay[]", "NONE[]",
        "RewardedLocation3[]",           "HomeBtn[]",      "NONE[APPLOVIN]"};

    Apply(R"({"AllEnabled": true, "AdIDs": {}, "AdType": {"Interstitial": )" + placements + "}}");
    EXPECT_EQ(Interstitials(), expected);
    // A section missing from the document gives an empty list, not an absent one.
    EXPECT_EQ(Rewardeds(), std::vector<std::string>{});

    // The second document replaces the whole ad type record, so the interstitials of the first one
    // are gone afterwards.
    Apply(R"({"AllEnabled": true, "AdIDs": {}, "AdType": {"Rewarded": )" + placements + "}}");
    EXPECT_EQ(Rewardeds(), expected);
    EXPECT_EQ(Interstitials(), std::vector<std::string>{});
}

TEST_F(ApplyTest, UnknownNetworkNamesBecomeNoneInPlace) {
    // The first seven names are known and the last seven are not, numbers and null included.
    // Unlike the switches, names are neither trimmed nor matched without case: "Applovin" is
    // known, "AppLovin" is not. Unknown entries keep their slot, so the fourteen inputs give
    // fourteen outputs.
    const std::string networks =
        R"(["Admob", "Unity", "MarloAds", "Applovin", "Facebook", "IronSource", "Mopub",
            "Vungle", "admob", " Admob", "", 7, null, "AppLovin"])";
    const std::string expected =
        "[ADMOB,UNITY,MARLOADS,APPLOVIN,FACEBOOK,IRONSOURCE,MOPUB,NONE,NONE,NONE,NONE,NONE,NONE,NONE]";

    // The same list goes into the banner and into a rewarded placement, to show that both read
    // network names alike.
    Apply(R"({"AllEnabled": true, "AdIDs": {}, "AdType": {"BanerAd": {"Network": )" + networks +
          R"(}, "Rewarded": {"placeholder": {"LvlRetryRewarded": {"Network": )" + networks + "}}}}}");

    EXPECT_EQ(Describe(Banner()._adNetworkName), expected);
    EXPECT_EQ(Rewardeds(), std::vector<std::string>{"LvlRetryRewarded" + expected});
}

TEST_F(ApplyTest, BannerSwitchPositionSizeAndNetworks) {
    struct Case {
        std::string banner;
        bool enabled;
        BannerPosition position;
        std::string networks;
    };
    // A position that is missing, unknown or in the wrong case falls back to Top, so "Bottom"
    // gives Top while "BottomCentre" gives Bottom. A missing Enabled means off, but 0 means on, as
    // for AllEnabled.
    const Case cases[] = {
        {R"({"Enabled": true, "Position": "TopCentre", "Size": "Banner", "Network": ["Unity", "Admob"]})",
         true, BannerPosition::Top, "[UNITY,ADMOB]"},
        {R"({"Enabled": "TRUE", "Position": "BottomCentre", "Size": "SmartBanner"})", true,
         BannerPosition::Bottom, "[]"},
        {R"({"Enabled": false, "Position": "TopLeft", "Size": "Leaderboard"})", false,
         BannerPosition::TopLeft, "[]"},
        {R"({"Enabled": "false", "Position": "TopRight", "Size": "MediumRectangle"})", false,
         BannerPosition::TopRight, "[]"},
        {R"({"Enabled": 0, "Position": "BottomLeft", "Size": "IABBanner"})", true, BannerPosition::BottomLeft,
         "[]"},
        {R"({"Position": "BottomRight", "Size": "nonsense"})", false, BannerPosition::BottomRight, "[]"},
        {R"({"Position": "Center"})", false, BannerPosition::Top, "[]"},
        {R"({"Position": "Bottom"})", false, BannerPosition::Top, "[]"},
        {R"({"Position": "bottomcentre"})", false, BannerPosition::Top, "[]"},
        {R"({"Network": "Admob"})", false, BannerPosition::Top, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        Apply(R"({"AllEnabled": true, "AdIDs": {}, "AdType": {"BanerAd": )" + c.banner + "}}");
        EXPECT_EQ(Banner()._isEnabled, c.enabled);
        EXPECT_EQ(ToString(Banner()._position), ToString(c.position));
        // The same for every row: whatever Size the document names, the banner comes out as
        // BannerSize::Banner.
        EXPECT_EQ(ToString(Banner()._size), ToString(BannerSize::Banner));
        EXPECT_EQ(Describe(Banner()._adNetworkName), c.networks);
    }
}

TEST_F(ApplyTest, MissingSectionsBehaveAsEmptyObjects) {
    // Three depths of leaving things out: no sections, empty sections, and empty placeholder
    // objects.
    const std::string adTypes[] = {
        "{}",
        R"({"BanerAd": {}, "Interstitial": {}, "Rewarded": {}})",
        R"({"Interstitial": {"placeholder": {}}, "Rewarded": {"placeholder": {}}})",
    };
    for (const std::string& adType : adTypes) {
        SCOPED_TRACE(adType);
        Reset();
        // Made anew in each round, so the count starts at zero and the subscription of the round
        // before is gone.
        PopulatedEventCounter events;
        Apply(R"({"AllEnabled": true, "AdIDs": {}, "AdType": )" + adType + "}");
        ASSERT_NE(manager._marloAdType, nullptr);
        ASSERT_NE(manager._marloAdType->_marloBannerMediation, nullptr);
        EXPECT_FALSE(Banner()._isEnabled);
        EXPECT_EQ(ToString(Banner()._position), "Top");
        EXPECT_EQ(ToString(Banner()._size), "Banner");
        EXPECT_EQ(Describe(Banner()._adNetworkName), "[]");
        ASSERT_NE(manager._marloAdType->_marloInterstitialMediation, nullptr);
        ASSERT_NE(manager._marloAdType->_marloRewardedMediation, nullptr);
        EXPECT_EQ(Interstitials(), std::vector<std::string>{});
        EXPECT_EQ(Rewardeds(), std::vector<std::string>{});
        // An empty AdType is enough to raise the event; only a missing one holds it back.
        EXPECT_EQ(events.count(), 1);
    }
}

TEST_F(ApplyTest, AShippedTextThatIsNoDocumentAppliesTheEmptyConfiguration) {
    // "42" and the quoted word are valid JSON but not objects, and they are treated like text that
    // does not parse.
    const std::string texts[] = {"not json", "", R"({"AllEnabled": true)", "42", R"("AllEnabled")"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Reset();
        // Set to true beforehand, so that the false values found later can only come from the
        // empty configuration being applied. A bad download, by contrast, leaves the manager
        // untouched.
        manager._AllEnabled = true;
        manager._TestMode = true;
        PopulatedEventCounter events;

        AdMediationServerController::Instance().populateMarloAdsParamsFromFile(text, manager);

        // Only the text itself is logged: neither the enabled nor the disabled line appears, and
        // no error.
        EXPECT_THAT(logSink.Lines(),
                    ElementsAre(Info("MarloLogsManager: MarloAdsManager: jsonString: " + text)));
        ExpectEmptyConfiguration(manager);
        EXPECT_EQ(events.count(), 0);
    }
}

TEST_F(ApplyTest, TheShippedResourceIsReadAndAMissingOneIsTakenAsEmpty) {
    // No resource has been written yet, so the text is read as empty and handled like any other
    // text that is no document.
    manager.ReadJsonAdsDataFromFile();
    EXPECT_THAT(TakeLines(), ElementsAre(Info("MarloLogsManager: MarloAdsManager: jsonString: ")));
    ExpectEmptyConfiguration(manager);

    WriteShipped(kShipped);
    // Subscribes after the first read, so it counts only the event of the second.
    PopulatedEventCounter events;
    manager.ReadJsonAdsDataFromFile();
    EXPECT_THAT(TakeLines(), ElementsAreArray(ShippedLines()));
    EXPECT_TRUE(manager._AllEnabled);
    EXPECT_TRUE(manager._TestMode);
    EXPECT_EQ(manager._marloAdNetworkIDS->_fbInterID, "shipped-app");
    EXPECT_EQ(Interstitials(), std::vector<std::string>{"GamePlayComplete[ADMOB]"});
    EXPECT_EQ(events.count(), 1);
}

TEST_F(ApplyTest, TheManagerIsSubscribedExactlyWhileEnabled) {
    auto& event = AdMediationServerController::onPopulateMarloAdsParmsCallback;
    // The fixture's manager is the only subscriber, so the count follows its state alone.
    // Switching off either the component or its game object must unsubscribe it, and switching
    // back on must add it once, not twice.
    EXPECT_EQ(event.SubscriberCount(), 1u);
    manager.SetEnabled(false);
    EXPECT_EQ(event.SubscriberCount(), 0u);
    manager.SetEnabled(true);
    EXPECT_EQ(event.SubscriberCount(), 1u);
    manager.gameObject().SetActive(false);
    EXPECT_EQ(event.SubscriberCount(), 0u);
    manager.gameObject().SetActive(true);
    EXPECT_EQ(event.SubscriberCount(), 1u);

    engine.Destroy(manager);
    // The check comes after a frame, so the subscription has to be gone by the end of the frame
    // that follows Destroy.
    engine.Step(kFrame);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

// ---------------------------------------------------------------------------------------------
// The manager's start-up.

using MarloAdsManagerStartupTest = sdktest::SdkTest;

TEST_F(MarloAdsManagerStartupTest, AwakeRegistersTheManagerAndKeepsItsObjectButDownloadsNothing) {
    MarloAdsManager& manager = MakeManager();
    // Being in the persistent scene is what lets the manager outlive the load of a later scene.
    EXPECT_EQ(&manager.gameObject().scene(), &engine.persistentScene());
    EXPECT_EQ(MarloAdsManager::Instance(), &manager);
    EXPECT_EQ(http.InFlight(), 0u);
    // The fixture clears this name and starting a download fills it in, so an empty one shows that
    // none was started.
    EXPECT_TRUE(AdMediationServerController::Instance().packagesURL.empty());
}

TEST_F(MarloAdsManagerStartupTest, TheFirstFrameStartsExactlyOneDownload) {
    WriteShipped(kShipped);
    UseScenes();
    engine.LoadScene(0);
    engine.Step(kFrame);
    // The request reaches the server without any further frame.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waits without stepping the engine, to show that the transfer runs in the background once the
    // first frame has started it. The deadline keeps a request that never arrives from hanging the
    // test.
    while (server.Targets().empty() && std::chrono::steady_clock::now() < deadline)
        http.WaitForCompletion(10ms);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{kDocumentPath});

    StepUntilTransfersHandled();
    // Gives a second request time to show up before the targets are compared again.
    engine.RunFor(0.5);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{kDocumentPath});
    EXPECT_EQ(http.InFlight(), 0u);
}

TEST_F(MarloAdsManagerStartupTest, ASecondManagerInALaterSceneStepsAside) {
    WriteShipped(kShipped);
    // The second manager comes without a logger, on another object of the same name.
    UseScenes([](engine::Engine& e) { e.CreateGameObject("AdsManager").AddComponent<MarloAdsManager>(); });
    BootAndDownload();
    const engine::Ref<MarloAdsManager> first = MarloAdsManager::Instance();
    ASSERT_TRUE(first);
    // Drops the lines of the first boot, so the empty log expected at the end speaks for the Menu
    // scene alone.
    logSink.Clear();

    engine.LoadScene("Menu");
    StepUntilTransfersHandled();
    engine.RunFor(0.2);

    EXPECT_EQ(MarloAdsManager::Instance(), first.Get());
    // The second manager must be gone altogether, not just passed over by Instance.
    EXPECT_EQ(engine.FindObjectsOfType<MarloAdsManager>(), std::vector<MarloAdsManager*>{first.Get()});
    // A subscription left behind by the second manager would raise this to 2 and start the
    // networks twice on the next event.
    EXPECT_EQ(AdMediationServerController::onPopulateMarloAdsParmsCallback.SubscriberCount(), 1u);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{kDocumentPath});
    EXPECT_THAT(logSink.Lines(), IsEmpty());
    EXPECT_TRUE(first->_AllEnabled);
}

}  // namespace
