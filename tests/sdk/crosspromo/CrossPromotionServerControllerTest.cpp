/*
 * Runs the cross-promotion fetch against a local HTTP server and checks its requests, log lines
 * and resulting lists. The fetch asks for a group and an enable answer, then for a catalogue, and
 * then downloads the icons and the full-screen pictures of the listed apps side by side. The
 * fixture subscribes to the two static result events, points the settings at the server and counts
 * started requests to tell when a fetch is over. Tests serve their answers first, call Fetch, and
 * then compare the server's targets, the log and the collected lists.
 */
#include "sdk/crosspromo/CrossPromotionServerController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/services/ImageDecoder.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"
#include "sdk/SdkTestFixture.h"
#include "sdk/crosspromo/AppDetails.h"
#include "sdk/crosspromo/PictureBudget.h"
#include "support/RawAnswerServer.h"

namespace {

using sdktest::Info;
using sdktest::Line;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::StartsWith;

const std::string kStore = "https://store.test/apps/details?id=";
const std::string kGroupPath = "/CrossPromotion/GroupsController.php";
const std::string kEnablePath = "/CrossPromotion/EnableController.php";
// Answers are served by path, but the server records targets with their query. The query carries
// this app's own identifier, com.test.app, the same name that must be left out of the catalogue.
const std::string kGroupTarget = kGroupPath + "?unique_identifier=com.test.app";
const std::string kEnableTarget = kEnablePath + "?unique_identifier=com.test.app";
const std::string kCatalogueTarget = "/CrossPromotion/MoreApps.json";
const std::string kController = "MarloLogsManager: CrossPromotionServerController: ";
// Compared letter for letter with the logged line, so its spelling has to stay in step with the
// component's.
const std::string kMismatch = "PackageName Missmatch";
const std::string kDisabled = "Cross Promotion Is Disabled From Server Side";

std::string IconTarget(const std::string& package) {
    return "/CrossPromotion/Icons/" + package + ".png";
}
std::string PictureTarget(const std::string& package) {
    return "/CrossPromotion/Interstitials/" + package + ".jpg";
}

// A picture whose pixels differ from every other one of a different seed.
services::DecodedImage Pattern(uint32_t width, uint32_t height, uint8_t seed) {
    services::DecodedImage image{width, height, {}};
    for (uint32_t i = 0; i < width * height; ++i) {
        // Four bytes per pixel in RGBA order, each wrapping at 256. Seed 1 gives 31, 7, 1, 255 for
        // the first pixel and 32, 10, 1, 255 for the second. The third byte is the seed itself, so
        // pictures of different seeds differ in every pixel.
        image.rgba.push_back(static_cast<uint8_t>(seed * 31 + i));
        image.rgba.push_back(static_cast<uint8_t>(seed * 7 + i * 3));
        image.rgba.push_back(seed);
        image.rgba.push_back(255);
    }
    return image;
}

// Each package's icon and picture have a size of their own, so an entry shows which file it holds.
services::DecodedImage IconOf(int index) {
    // Index 0 gives 5x4 with seed 1, index 2 gives 7x6 with seed 3.
    return Pattern(5 + index, 4 + index, static_cast<uint8_t>(index + 1));
}
services::DecodedImage PictureOf(int index) {
    // Index 0 gives 16x12 with seed 101. The sizes and seeds stay clear of the icons' for the few
    // packages used here, so a picture put in the wrong list is noticed.
    return Pattern(16 + index, 12 + index, static_cast<uint8_t>(index + 101));
}

// Why the decoder refuses the bytes, held to the limits of catalogue pictures.
std::string DecoderText(const std::string& bytes) {
    // Asking the decoder itself for the reason keeps the expected log lines in step with its
    // wording. The limits have to be the ones the downloads use, or a picture refused for its size
    // would decode here and yield the fallback text.
    const auto decoded = services::DecodeImage(bytes, PictureBudget::kPictureLimits);
    const auto* text = std::get_if<std::string>(&decoded);
    return text ? *text : "(it decodes)";
}

std::vector<std::string> PackagesOf(const std::vector<AppDetails>& apps) {
    std::vector<std::string> packages;
    for (const AppDetails& app : apps)
        packages.push_back(app.packageName);
    return packages;
}

std::vector<std::string> WithPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& text : texts)
        if (text.starts_with(prefix)) found.push_back(text);
    return found;
}

// One entry as the downloads make it: the store link, the package and the whole decoded picture,
// pivot at its centre.
void ExpectEntry(const AppDetails& app, const std::string& package, const services::DecodedImage& image,
                 bool lossless) {
    // The trace names the package in any failure below. A failed ASSERT leaves only this helper,
    // which is enough to keep the null pointers from being dereferenced.
    SCOPED_TRACE(package);
    EXPECT_EQ(app.packageName, package);
    EXPECT_EQ(app.url, kStore + package);
    ASSERT_NE(app.icon, nullptr);
    ASSERT_NE(app.icon->texture(), nullptr);
    const ui::Texture2D& texture = *app.icon->texture();
    EXPECT_EQ(texture.width(), image.width);
    EXPECT_EQ(texture.height(), image.height);
    const float width = static_cast<float>(image.width);
    const float height = static_cast<float>(image.height);
    EXPECT_EQ(app.icon->rect(), (ui::Rect{0.0f, 0.0f, width, height}));
    EXPECT_EQ(app.icon->pivot(), engine::Vec2(0.5f, 0.5f));
    // JPEG does not give back the exact pixels, so for full-screen pictures only the size, the
    // rectangle and the pivot are compared.
    if (lossless) {
        EXPECT_EQ(texture.pixels(), image.rgba);
    }
}

// The fixture's client, counting the requests started, so that a test can tell when the fetch
// has nothing left to do.
class CountingHttp final : public services::HttpClient {
  public:
    // Keeps a reference only, so the wrapped client has to outlive this object.
    explicit CountingHttp(services::HttpClient& inner) : inner_(inner) {}
    std::shared_ptr<services::HttpRequest> Get(std::string url) override {
        // Counted before the request is passed on. The number never goes down, so it still shows a
        // request that was started and finished between two looks, which InFlight() would miss.
        ++started;
        return inner_.Get(std::move(url));
    }
    void DeliverCompleted() override { inner_.DeliverCompleted(); }
    std::size_t InFlight() const override { return inner_.InFlight(); }
    bool WaitForCompletion(std::chrono::milliseconds timeout) override {
        return inner_.WaitForCompletion(timeout);
    }
    int started = 0;

  private:
    services::HttpClient& inner_;
};

class CrossPromotionServerControllerTest : public sdktest::SdkTest {
  protected:
    CrossPromotionServerControllerTest() {
        // The counting client has to be in the service set before a controller is created, or its
        // requests would go out uncounted and RunUntilIdle could stop too early.
        serviceSet.http = &countingHttp_;
        settings.Set("crosspromo.base_url", server.Url("/CrossPromotion/"));
        settings.Set("crosspromo.store_base_url", kStore);
        // The lists are copied, so they keep their pictures alive after the raise. The memory
        // limit test depends on this.
        iconsId_ = CrossPromotionServerController::_onCrossPromoIconLoaded.Add(
            [this](const std::vector<AppDetails>& apps) { iconLists.push_back(apps); });
        picturesId_ = CrossPromotionServerController::_onInterstitialLoaded.Add(
            [this](const std::vector<AppDetails>& apps) { pictureLists.push_back(apps); });
    }
    ~CrossPromotionServerControllerTest() override {
        // The events are static and the listeners capture this, so they must be removed before the
        // fixture goes away.
        CrossPromotionServerController::_onCrossPromoIconLoaded.Remove(iconsId_);
        CrossPromotionServerController::_onInterstitialLoaded.Remove(picturesId_);
    }

    void ServeAnswers(const std::string& group, const std::string& enabled) {
        server.Serve(kGroupPath, 200, group, "text/html");
        server.Serve(kEnablePath, 200, enabled, "text/html");
    }
    void ServeCatalogue(const std::string& json) { server.Serve(kCatalogueTarget, 200, json); }
    // The icon and the picture of each package, as IconOf(i) and PictureOf(i).
    void ServePictures(const std::vector<std::string>& packages) {
        for (std::size_t i = 0; i < packages.size(); ++i) {
            const int index = static_cast<int>(i);
            server.Serve(IconTarget(packages[i]), 200, services::EncodePng(IconOf(index)), "image/png");
            // Icons are PNG and can be compared pixel by pixel; full-screen pictures are JPEG and
            // cannot.
            server.Serve(PictureTarget(packages[i]), 200, services::EncodeJpeg(PictureOf(index)),
                         "image/jpeg");
        }
    }
    // A group, switched on, listing `packages`, with all their files.
    void ServeCatalogueOf(const std::vector<std::string>& packages) {
        ServeAnswers("Group2", "1");
        std::string list;
        // Builds the inside of a JSON array: com.a and com.b become "com.a", "com.b" with their
        // quotes. The names are not escaped, so they must not contain quotes or backslashes.
        for (const std::string& package : packages)
            list += (list.empty() ? "\"" : ", \"") + package + "\"";
        // Group1 lists a different app, so reading the wrong group would show up as com.other in
        // the requests.
        ServeCatalogue(R"({"Group1": ["com.other"], "Group2": [)" + list + R"(], "Group3": []})");
        ServePictures(packages);
    }

    // The component on a new object with the logger: enabling it starts the fetch, and frames run
    // until every request of it has been answered and handled.
    CrossPromotionServerController& Fetch(bool debugLog = true) {
        engine::GameObject& object = engine.CreateGameObject("AdsManager");
        // The logger and its switch come before the controller, whose fetch starts as soon as it
        // is added. The other way round, the first lines could miss the setting.
        object.AddComponent<MarloLogsManager>()._DebugLog = debugLog;
        CrossPromotionServerController& controller = object.AddComponent<CrossPromotionServerController>();
        RunUntilIdle();
        return controller;
    }
    // Frames until nothing is in flight and a frame has passed in which no routine, resuming on
    // an answer handled the frame before, asked for another file.
    void RunUntilIdle() {
        using namespace std::chrono_literals;
        // One deadline covers all rounds of the loop, so a fetch that keeps asking for files
        // cannot stretch the wait without end.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            if (!StepWhileInFlight(deadline)) return;
            // An answer handled in the last frame may let a routine ask for its next file only in
            // the coming one. Both checks are needed: an unchanged count shows that nothing new
            // was started, and an empty InFlight() that nothing is still out.
            const int started = countingHttp_.started;
            engine.Step(kFrame);
            if (countingHttp_.started == started && http.InFlight() == 0) return;
        }
    }

    std::vector<std::string> Texts() const { return logSink.Texts(services::LogLevel::Info); }
    // Picks out one folder's requests in their own order. The two downloads interleave freely, so
    // the order across both folders cannot be tested.
    std::vector<std::string> PictureTargets(const std::string& folder) const {
        return WithPrefix(server.Targets(), "/CrossPromotion/" + folder + "/");
    }

    std::vector<std::vector<AppDetails>> iconLists;
    std::vector<std::vector<AppDetails>> pictureLists;

  private:
    CountingHttp countingHttp_{http};
    engine::Event<>::Id iconsId_ = 0;
    engine::Event<>::Id picturesId_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The group answer: one of five names, compared exactly.

struct GroupCase {
    std::string name;
    // Sent as the body of the group answer exactly as written, white space and line breaks
    // included.
    std::string body;
    bool accepted;
};
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupAnswerTest : public CrossPromotionServerControllerTest,
                        public testing::WithParamInterface<GroupCase> {};

TEST_P(GroupAnswerTest, OnlyTheFiveNamesAsTheyAreGoOnToTheCatalogue) {
    const GroupCase& c = GetParam();
    ServeAnswers(c.body, "1");
    // All five groups are present but empty, so an accepted name ends the fetch right after the
    // catalogue request and no picture traffic gets into the comparison.
    ServeCatalogue(R"({"Group1": [], "Group2": [], "Group3": [], "Group4": [], "Group5": []})");

    // The step's lines bypass the SDK logger, so its switch does not matter.
    const CrossPromotionServerController& controller = Fetch(/*debugLog=*/false);

    if (c.accepted) {
        EXPECT_THAT(server.Targets(), ElementsAre(kGroupTarget, kEnableTarget, kCatalogueTarget));
        EXPECT_THAT(logSink.Lines(), IsEmpty());
        EXPECT_EQ(controller.group, c.body);
    } else {
        // The enable request is there even for a refused name, because it goes out before the
        // group answer is judged. Only the catalogue request is held back.
        EXPECT_THAT(server.Targets(), ElementsAre(kGroupTarget, kEnableTarget));
        EXPECT_THAT(logSink.Lines(), ElementsAre(Info(kMismatch)));
    }
    EXPECT_THAT(iconLists, IsEmpty());
    EXPECT_THAT(pictureLists, IsEmpty());
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores. The cases with a line break or a space show that the answer is not
// trimmed before it is compared.
INSTANTIATE_TEST_SUITE_P(CrossPromotion, GroupAnswerTest,
                         testing::ValuesIn(std::vector<GroupCase>{
                             {"Group1", "Group1", true},
                             {"Group2", "Group2", true},
                             {"Group3", "Group3", true},
                             {"Group4", "Group4", true},
                             {"Group5", "Group5", true},
                             {"Group6", "Group6", false},
                             {"TrailingLineBreak", "Group1\n", false},
                             {"TrailingCrLf", "Group2\r\n", false},
                             {"LeadingSpace", " Group2", false},
                             {"LowerCase", "group1", false},
                             {"UpperCase", "GROUP3", false},
                             {"Empty", "", false},
                             {"Quoted", "\"Group2\"", false},
                         }),
                         [](const testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The enable answer: "1" and nothing else; its own status is not looked at.

struct EnableCase {
    std::string name;
    int status;  // 0: nothing served, the server's own 404
    std::string body;
    bool enabled;
};
void PrintTo(const EnableCase& c, std::ostream* os) {
    *os << c.name;
}

class EnableAnswerTest : public CrossPromotionServerControllerTest,
                         public testing::WithParamInterface<EnableCase> {};

TEST_P(EnableAnswerTest, OnlyTheTextOneSwitchesTheCatalogueOn) {
    const EnableCase& c = GetParam();
    server.Serve(kGroupPath, 200, "Group2", "text/html");
    // Status 0 leaves the path unserved, so the request gets the server's own 404.
    if (c.status != 0) server.Serve(kEnablePath, c.status, c.body, "text/html");
    ServeCatalogue(R"({"Group2": []})");

    const CrossPromotionServerController& controller = Fetch(/*debugLog=*/false);

    if (c.enabled) {
        EXPECT_THAT(server.Targets(), ElementsAre(kGroupTarget, kEnableTarget, kCatalogueTarget));
        EXPECT_THAT(logSink.Lines(), IsEmpty());
    } else {
        EXPECT_THAT(server.Targets(), ElementsAre(kGroupTarget, kEnableTarget));
        EXPECT_THAT(logSink.Lines(), ElementsAre(Info(kDisabled)));
    }
    // The body is kept as it came, so "1\n" is stored with its line break even though it does not
    // count as enabled.
    EXPECT_EQ(controller.IsEnabled, c.status == 0 ? "" : c.body);
}

// The 500 case carries the body "1" and still switches the catalogue on, so the body alone
// decides. "01" and "true" stay off because the text is compared and not read as a number or a
// truth value.
INSTANTIATE_TEST_SUITE_P(CrossPromotion, EnableAnswerTest,
                         testing::ValuesIn(std::vector<EnableCase>{
                             {"One", 200, "1", true},
                             {"OneWithAnErrorStatus", 500, "1", true},
                             {"Zero", 200, "0", false},
                             {"True", 200, "true", false},
                             {"Empty", 200, "", false},
                             {"OneAndLineBreak", 200, "1\n", false},
                             {"SpaceAndOne", 200, " 1", false},
                             {"ZeroOne", 200, "01", false},
                             {"NotServed", 0, "", false},
                         }),
                         [](const testing::TestParamInfo<EnableCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A group request that fails stops the fetch with its error text, whatever the enable answer.

class GroupErrorStatusTest : public CrossPromotionServerControllerTest,
                             public testing::WithParamInterface<bool> {};

TEST_P(GroupErrorStatusTest, StopsWithItsErrorTextWhateverTheOtherAnswers) {
    // Served with 404, the body is still a valid group name, so going on to the catalogue would
    // mean that the status had been ignored. Without it, the server's own 404 must lead to the
    // same line.
    if (GetParam()) server.Serve(kGroupPath, 404, "Group2", "text/html");
    server.Serve(kEnablePath, 200, "0", "text/html");  // would log the switch-off if it were read
    ServeCatalogue(R"({"Group2": []})");

    Fetch(/*debugLog=*/false);

    // Both requests go out before the group answer is looked at.
    EXPECT_THAT(server.Targets(), ElementsAre(kGroupTarget, kEnableTarget));
    // Exactly one line: the "0" of the enable answer would have added the switch-off text.
    EXPECT_THAT(logSink.Lines(), ElementsAre(Info("HTTP/1.1 404 Not Found")));
    EXPECT_THAT(iconLists, IsEmpty());
    EXPECT_THAT(pictureLists, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(CrossPromotion, GroupErrorStatusTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "ServedWith404" : "NotServed";
                         });

TEST_F(CrossPromotionServerControllerTest, GroupRequestWithoutAnswerStopsWithTheClientsErrorText) {
    struct Case {
        std::string name;
        std::string baseUrl;
        // Only the start is given, because the client may add details of its own after it.
        std::string errorStart;
    };
    const Case cases[] = {
        {"Refused", testing_support::LoopbackServer::RefusingUrl("/CrossPromotion/"),
         "Couldn't connect to server"},
        // A server address that is no address at all (a broken setting) fails the same way.
        {"NotAnAddress", "http://not an address/CrossPromotion/", "URL using bad/illegal format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the address set by the fixture. Each round creates a new controller, which has
        // to pick up the current setting for its own fetch.
        settings.Set("crosspromo.base_url", c.baseUrl);
        // Both cases share one log, so it is emptied for the line count below to cover this case
        // alone.
        logSink.Clear();

        Fetch(/*debugLog=*/false);

        const std::vector<Line> lines = logSink.Lines();
        // The enable request goes to the same unreachable address and fails too, but only the
        // failure of the group request is reported.
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0].level, services::LogLevel::Info);
        EXPECT_THAT(lines[0].text, StartsWith(c.errorStart));
    }
    // Both addresses lead away from the fixture's server, so it must not have seen a single
    // request.
    EXPECT_THAT(server.Targets(), IsEmpty());
    EXPECT_THAT(iconLists, IsEmpty());
    EXPECT_THAT(pictureLists, IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The catalogue: failures stop with one line on the information log and raise nothing.

struct CatalogueCase {
    std::string name;
    // Body serves the text with 200, NotFound leaves the path unserved, and Refused redirects to
    // an address where nothing accepts the connection.
    enum class Serve { Body, NotFound, Refused } serve;
    std::string body;
    std::vector<std::string> lines;  // exact; a line ending in "*" is a prefix
};
void PrintTo(const CatalogueCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueFailureTest : public CrossPromotionServerControllerTest,
                             public testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueFailureTest, NoPictureIsAskedForAndNoListHandedOver) {
    const CatalogueCase& c = GetParam();
    ServeAnswers("Group2", "1");
    // The pictures are there to be fetched, so a fetch that wrongly went on would succeed and
    // produce lists instead of failing for a different reason.
    ServePictures({"com.a", "com.b"});
    if (c.serve == CatalogueCase::Serve::Body) ServeCatalogue(c.body);
    if (c.serve == CatalogueCase::Serve::Refused) {
        // The group and enable answers must arrive from the same base address, so only the
        // catalogue can be made unreachable. The redirect does this, and the server still records
        // the original catalogue request.
        server.Redirect(kCatalogueTarget, testing_support::LoopbackServer::RefusingUrl("/MoreApps.json"));
    }

    Fetch(/*debugLog=*/false);

    EXPECT_THAT(server.Targets(), ElementsAre(kGroupTarget, kEnableTarget, kCatalogueTarget));
    const std::vector<Line> lines = logSink.Lines();
    // The counts must agree before the loop indexes c.lines by the position in the log. For the
    // cases without lines this is the whole check: nothing may be logged.
    ASSERT_EQ(lines.size(), c.lines.size()) << testing::PrintToString(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, services::LogLevel::Info);
        // "Couldn't connect to server*" is compared as a prefix without its star; the other lines
        // must match in full.
        if (c.lines[i].ends_with('*')) {
            EXPECT_THAT(lines[i].text, StartsWith(c.lines[i].substr(0, c.lines[i].size() - 1)));
        } else {
            EXPECT_EQ(lines[i].text, c.lines[i]);
        }
    }
    EXPECT_THAT(iconLists, IsEmpty());
    EXPECT_THAT(pictureLists, IsEmpty());
}

using CatalogueServe = CatalogueCase::Serve;
// JSON text that is valid but not an object gets the same line as broken JSON. A group that is
// missing, empty or lists only this app ends the fetch silently, and "group2" does not stand in
// for "Group2" because keys are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    CrossPromotion, CatalogueFailureTest,
    testing::ValuesIn(std::vector<CatalogueCase>{
        {"NotFound", CatalogueServe::NotFound, "", {"HTTP/1.1 404 Not Found"}},
        {"Refused", CatalogueServe::Refused, "", {"Couldn't connect to server*"}},
        {"NotJson", CatalogueServe::Body, "<html>Group2: com.a</html>", {"Error in json response format"}},
        {"CutShortJson",
         CatalogueServe::Body,
         R"({"Group2": ["com.a", "com.b")",
         {"Error in json response format"}},
        {"JsonText", CatalogueServe::Body, R"("Group2")", {"Error in json response format"}},
        {"GroupMissing", CatalogueServe::Body, R"({"Group1": ["com.a"], "group2": ["com.b"]})", {}},
        {"GroupListsNothing", CatalogueServe::Body, R"({"Group2": []})", {}},
        {"GroupListsOnlyThisApp", CatalogueServe::Body, R"({"Group2": ["com.test.app"]})", {}},
    }),
    [](const testing::TestParamInfo<CatalogueCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The two downloads.

TEST_F(CrossPromotionServerControllerTest, BothListsHoldEveryAppInCatalogueOrder) {
    // Deliberately not in alphabetical order, so a list sorted by name would differ from the
    // catalogue's order.
    const std::vector<std::string> packages = {"com.c.third", "com.a.first", "com.b.second"};
    ServeCatalogueOf(packages);

    Fetch();

    ASSERT_EQ(iconLists.size(), 1u);
    ASSERT_EQ(pictureLists.size(), 1u);
    ASSERT_THAT(PackagesOf(iconLists[0]), ElementsAreArray(packages));
    ASSERT_THAT(PackagesOf(pictureLists[0]), ElementsAreArray(packages));
    for (int i = 0; i < 3; ++i) {
        // The index ties each package to its own files, so a picture attached to the wrong entry
        // fails on its size.
        ExpectEntry(iconLists[0][i], packages[i], IconOf(i), /*lossless=*/true);
        ExpectEntry(pictureLists[0][i], packages[i], PictureOf(i), /*lossless=*/false);
    }
    // Every entry keeps a picture of its own.
    std::vector<const ui::Texture2D*> textures;
    for (const auto* list : {&iconLists[0], &pictureLists[0]})
        for (const AppDetails& app : *list)
            textures.push_back(app.icon->texture().get());
    std::sort(textures.begin(), textures.end());
    // Sorting puts equal pointers side by side, so finding no adjacent pair proves that the six
    // entries hold six different textures.
    EXPECT_EQ(std::adjacent_find(textures.begin(), textures.end()), textures.end());

    // Group, then enable, then the catalogue; each download in catalogue order.
    const std::vector<std::string> targets = server.Targets();
    // Three requests lead up to the downloads, followed by three icons and three full-screen
    // pictures.
    ASSERT_EQ(targets.size(), 9u) << testing::PrintToString(targets);
    EXPECT_THAT(std::vector<std::string>(targets.begin(), targets.begin() + 3),
                ElementsAre(kGroupTarget, kEnableTarget, kCatalogueTarget));
    EXPECT_THAT(PictureTargets("Icons"),
                ElementsAre(IconTarget(packages[0]), IconTarget(packages[1]), IconTarget(packages[2])));
    EXPECT_THAT(
        PictureTargets("Interstitials"),
        ElementsAre(PictureTarget(packages[0]), PictureTarget(packages[1]), PictureTarget(packages[2])));

    // Each download announces each package through the SDK logger; nothing else is written.
    const std::vector<std::string> texts = Texts();
    EXPECT_THAT(WithPrefix(texts, kController + "icon "),
                ElementsAre(kController + "icon Loading start For Package .... com.c.third",
                            kController + "icon Loading start For Package .... com.a.first",
                            kController + "icon Loading start For Package .... com.b.second"));
    EXPECT_THAT(WithPrefix(texts, kController + "interstitial "),
                ElementsAre(kController + "interstitial Loading start For Package .... com.c.third",
                            kController + "interstitial Loading start For Package .... com.a.first",
                            kController + "interstitial Loading start For Package .... com.b.second"));
    // Three announcements for each download and nothing more, so a fetch that goes well writes no
    // other line.
    EXPECT_EQ(texts.size(), 6u) << testing::PrintToString(texts);
}

TEST_F(CrossPromotionServerControllerTest, DownloadLinesFollowTheLoggerSwitch) {
    ServeCatalogueOf({"com.a"});

    Fetch(/*debugLog=*/false);

    // Unlike the lines of the group, enable and catalogue steps, the announcements go through the
    // SDK logger and disappear with its switch. The lists must arrive all the same.
    EXPECT_THAT(logSink.Lines(), IsEmpty());
    ASSERT_EQ(iconLists.size(), 1u);
    ASSERT_EQ(pictureLists.size(), 1u);
}

TEST_F(CrossPromotionServerControllerTest, ThisAppIsLeftOutWhereverItStands) {
    // This app stands first, in the middle and last, so dropping only one occurrence or only a
    // leading one would be noticed.
    ServeCatalogueOf({"com.test.app", "com.a", "com.test.app", "com.b", "com.test.app"});

    Fetch();

    ASSERT_EQ(iconLists.size(), 1u);
    ASSERT_EQ(pictureLists.size(), 1u);
    EXPECT_THAT(PackagesOf(iconLists[0]), ElementsAre("com.a", "com.b"));
    EXPECT_THAT(PackagesOf(pictureLists[0]), ElementsAre("com.a", "com.b"));
    EXPECT_THAT(PictureTargets("Icons"), ElementsAre(IconTarget("com.a"), IconTarget("com.b")));
    EXPECT_THAT(PictureTargets("Interstitials"), ElementsAre(PictureTarget("com.a"), PictureTarget("com.b")));
    // The app is skipped before its announcement, so its name must not appear in the log either.
    for (const std::string& text : Texts())
        EXPECT_EQ(text.find("com.test.app"), std::string::npos) << text;
}

TEST_F(CrossPromotionServerControllerTest, EveryEnableFetchesAgain) {
    ServeCatalogueOf({"com.a"});
    CrossPromotionServerController& controller = Fetch();

    // Switching the component off and on again stands for a second enable, which must repeat the
    // whole sequence from the group request instead of reusing the first result.
    controller.SetEnabled(false);
    controller.SetEnabled(true);
    RunUntilIdle();

    const std::vector<std::string> targets = server.Targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), kGroupTarget), 2);
    EXPECT_EQ(iconLists.size(), 2u);
    EXPECT_EQ(pictureLists.size(), 2u);
}

// The icons and the pictures go side by side, each download one file at a time.
class ConcurrencyProbe {
  public:
    // Runs on the server's handler threads; kind is 0 for icons and 1 for full-screen pictures, so
    // 1 - kind is the other one. The request is counted and marked as seen before the wait, so
    // whichever kind comes second finds the first still in flight and sets met_.
    void Enter(int kind) {
        // A unique_lock, because the wait below has to release the mutex for the other kind to get
        // in.
        std::unique_lock lock(mutex_);
        ++inFlight_[kind];
        maxInFlight_[kind] = std::max(maxInFlight_[kind], inFlight_[kind]);
        seen_[kind] = true;
        changed_.notify_all();
        // The first request of each kind waits for the other kind's first one: downloads that
        // ran one after the other never meet here.
        changed_.wait_for(lock, std::chrono::seconds(3), [&] { return seen_[1 - kind]; });
        if (inFlight_[0] > 0 && inFlight_[1] > 0) met_ = true;
    }
    void Leave(int kind) {
        // Long enough for a second request of the same kind to arrive, if one had been sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard lock(mutex_);
        --inFlight_[kind];
    }
    int MaxInFlight(int kind) const {
        // Locked because the test thread reads what the handler threads write.
        std::lock_guard lock(mutex_);
        return maxInFlight_[kind];
    }
    bool Met() const {
        std::lock_guard lock(mutex_);
        return met_;
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // The arrays are indexed by kind, and mutex_ guards them together with met_.
    int inFlight_[2] = {0, 0};
    int maxInFlight_[2] = {0, 0};
    bool seen_[2] = {false, false};
    bool met_ = false;
};

TEST_F(CrossPromotionServerControllerTest, TheTwoDownloadsRunSideBySideOneFileAtATimeEach) {
    const std::vector<std::string> packages = {"com.a", "com.b", "com.c"};
    ServeCatalogueOf(packages);
    ConcurrencyProbe probe;
    for (std::size_t i = 0; i < packages.size(); ++i) {
        const int index = static_cast<int>(i);
        const std::string icon = services::EncodePng(IconOf(index));
        const std::string picture = services::EncodeJpeg(PictureOf(index));
        // Replaces the plain answer served above for the same target. The probe is captured by
        // reference, which holds because Fetch returns only once the requests are finished.
        server.Route(IconTarget(packages[i]), [&probe, icon](const httplib::Request&, httplib::Response& r) {
            probe.Enter(0);
            r.set_content(icon, "image/png");
            // The answer is sent after the handler returns, so this request is already counted out
            // when the client gets the file and asks for the next. A maximum above 1 can therefore
            // only come from requests that truly overlapped.
            probe.Leave(0);
        });
        server.Route(PictureTarget(packages[i]),
                     [&probe, picture](const httplib::Request&, httplib::Response& r) {
                         probe.Enter(1);
                         r.set_content(picture, "image/jpeg");
                         probe.Leave(1);
                     });
    }

    Fetch();

    EXPECT_TRUE(probe.Met());
    EXPECT_EQ(probe.MaxInFlight(0), 1);
    EXPECT_EQ(probe.MaxInFlight(1), 1);
    ASSERT_EQ(iconLists.size(), 1u);
    EXPECT_THAT(PackagesOf(iconLists[0]), ElementsAreArray(packages));
    ASSERT_EQ(pictureLists.size(), 1u);
    EXPECT_THAT(PackagesOf(pictureLists[0]), ElementsAreArray(packages));
}

// ---------------------------------------------------------------------------------------------
// A file that does not download or does not decode is left out of its list, with one line.

struct BadFileCase {
    std::string name;
    bool icon;          // which of the two files of "com.b" is bad
    std::string bytes;  // served with 200; empty: not served at all (404)
};
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

std::string TruncatedPng() {
    // Made from the files of index 1, the place of com.b in the catalogue, so apart from the cut
    // it is exactly the file com.b should have.
    const std::string png = services::EncodePng(IconOf(1));
    return png.substr(0, png.size() / 2);
}
std::string TruncatedJpeg() {
    const std::string jpeg = services::EncodeJpeg(PictureOf(1));
    return jpeg.substr(0, jpeg.size() / 3);
}
std::string RandomBytes() {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated and the
    // decoder's refusal stays the same.
    std::mt19937 random(20240611);
    std::string bytes(4096, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}
// A PNG header that claims a picture of 100000 x 100000 pixels.
std::string OversizedPng() {
    std::string png = services::EncodePng(IconOf(1));
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first one.
    const std::string huge("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8);
    // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type,
    // so the width and height stand at offset 16 as four bytes each. Replacing eight bytes by
    // eight keeps the file's length.
    png.replace(16, 8, huge);
    return png;
}

// Plain grey pictures, as big as a test of the memory limits needs.
std::string GreyPng(uint32_t width, uint32_t height) {
    // Widening the first factor makes the whole product a size_t, so large sizes do not overflow
    // 32 bits. A 2000x2000 picture takes 16,000,000 bytes here and shrinks to a small file, since
    // all its pixels are alike.
    return services::EncodePng({width, height, std::vector<uint8_t>(std::size_t{width} * height * 4, 0x80)});
}
std::string GreyJpeg(uint32_t width, uint32_t height) {
    return services::EncodeJpeg({width, height, std::vector<uint8_t>(std::size_t{width} * height * 4, 0x80)});
}

class BadFileTest : public CrossPromotionServerControllerTest,
                    public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, TheOtherEntriesGoOnInOrder) {
    const BadFileCase& c = GetParam();
    const std::vector<std::string> packages = {"com.a", "com.b", "com.c"};
    ServeCatalogueOf(packages);
    const std::string target = c.icon ? IconTarget("com.b") : PictureTarget("com.b");
    if (c.bytes.empty()) {
        // Served over the good file that ServeCatalogueOf has just set up for the same target.
        server.Serve(target, 404, "", "text/plain");
    } else {
        // The content type is image/png even for the broken JPEG files; the expected line rests on
        // what the decoder says about the bytes.
        server.Serve(target, 200, c.bytes, "image/png");
    }

    Fetch();

    const std::string reason = c.bytes.empty() ? "HTTP/1.1 404 Not Found" : DecoderText(c.bytes);
    const std::string errorLine =
        kController + (c.icon ? "Load Cross Promo Icon Error: " : "LoadInterstitials: ") + reason;
    const std::string kind = c.icon ? "icon " : "interstitial ";
    const std::vector<std::string> none;
    const std::vector<std::string> justThat = {errorLine};
    // The error belongs to one list only, so the other list's error prefix must not occur at all.
    EXPECT_EQ(WithPrefix(Texts(), kController + "Load Cross Promo Icon Error: "), c.icon ? justThat : none);
    EXPECT_EQ(WithPrefix(Texts(), kController + "LoadInterstitials: "), c.icon ? none : justThat);
    // The line stands after the bad package's announcement and before the next one's.
    std::vector<std::string> ownLines;
    // The other download writes its announcements in between, so they are filtered out before the
    // order is checked.
    for (const std::string& text : Texts())
        if (text.starts_with(kController + kind) || text == errorLine) ownLines.push_back(text);
    EXPECT_THAT(ownLines, ElementsAre(kController + kind + "Loading start For Package .... com.a",
                                      kController + kind + "Loading start For Package .... com.b", errorLine,
                                      kController + kind + "Loading start For Package .... com.c"));

    ASSERT_EQ(iconLists.size(), 1u);
    ASSERT_EQ(pictureLists.size(), 1u);
    const auto& shorter = c.icon ? iconLists[0] : pictureLists[0];
    const auto& whole = c.icon ? pictureLists[0] : iconLists[0];
    EXPECT_THAT(PackagesOf(shorter), ElementsAre("com.a", "com.c"));
    EXPECT_THAT(PackagesOf(whole), ElementsAreArray(packages));
    ASSERT_EQ(shorter.size(), 2u);
    // Entry 1 must hold the files of index 2. If the dropped com.b had left its place behind,
    // com.c would carry the wrong picture or the wrong name.
    ExpectEntry(shorter[1], "com.c", c.icon ? IconOf(2) : PictureOf(2), c.icon);
}

// Each kind of damage is tried on icons, pictures or both. The last two files are intact and fail
// on size alone: 2049 x 2048 is 4,196,352 pixels, while the 2000x2000 picture used further down,
// at 4,000,000, is accepted.
INSTANTIATE_TEST_SUITE_P(CrossPromotion, BadFileTest,
                         testing::ValuesIn(std::vector<BadFileCase>{
                             {"IconNotFound", true, ""},
                             {"PictureNotFound", false, ""},
                             {"IconOfRandomBytes", true, RandomBytes()},
                             {"PictureOfRandomBytes", false, RandomBytes()},
                             {"IconCutShort", true, TruncatedPng()},
                             {"PictureCutShort", false, TruncatedJpeg()},
                             {"IconClaimingAHugeSize", true, OversizedPng()},
                             {"IconThatIsText", true, "<html>not here</html>"},
                             // Small files, huge pictures: refused from their headers.
                             {"IconWiderThanTheLimit", true, GreyPng(4097, 1)},
                             {"PictureOverThePixelLimit", false, GreyJpeg(2049, 2048)},
                         }),
                         [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// What the servers send reaches the log with its control characters escaped: one line stays one.

bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Plain char may be signed, and a byte from 0x80 up would then be negative and count as a
        // control character.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

TEST_F(CrossPromotionServerControllerTest, PackageNamesFromTheCatalogueAreLoggedEscaped) {
    ServeAnswers("Group2", "1");
    // In the raw string the escapes are JSON's own, so the parser turns them into a real escape
    // character and a real line break. What follows the break imitates an announcement, which
    // would look like a separate line if it were written unescaped.
    ServeCatalogue(R"({"Group2": ["com.evil\u001b[2J\nicon Loading start For Package .... com.fake"]})");

    Fetch();

    const std::string shown = "com.evil\\x1b[2J\\x0aicon Loading start For Package .... com.fake";
    // One element is expected: the imitation must stay inside the line that carries it.
    EXPECT_THAT(WithPrefix(Texts(), kController + "icon "),
                ElementsAre(kController + "icon Loading start For Package .... " + shown));
    EXPECT_THAT(WithPrefix(Texts(), kController + "interstitial "),
                ElementsAre(kController + "interstitial Loading start For Package .... " + shown));
    // No files are served for this package, so the error lines of the failed downloads pass
    // through this check as well.
    for (const std::string& text : Texts())
        EXPECT_FALSE(HasControlCharacter(text)) << text;
}

TEST_F(CrossPromotionServerControllerTest, AGroupStatusLineIsLoggedEscaped) {
    // This server sends the given bytes as they are, which allows control characters in the status
    // line itself. The zero length ends the answer without a body.
    const testing_support::RawAnswerServer raw(
        "HTTP/1.1 404 Gone\x1b]0;pwned\x07\r\nContent-Length: 0\r\n\r\n");
    settings.Set("crosspromo.base_url", raw.Url("/CrossPromotion/"));

    Fetch(/*debugLog=*/false);

    // The status text ends up in the error line, where the escape and bell characters must appear
    // as \x1b and \x07. The enable request gets the same answer but adds no line.
    EXPECT_THAT(logSink.Lines(), ElementsAre(Info("HTTP/1.1 404 Gone\\x1b]0;pwned\\x07")));
}

// ---------------------------------------------------------------------------------------------
// What a catalogue may cost: how many apps, and how much memory their pictures take together.

TEST_F(CrossPromotionServerControllerTest, AppsPastTheLimitAreDroppedWithOneLineInEachList) {
    constexpr std::size_t kLimit = CrossPromotionServerController::kMaxCatalogueApps;
    std::vector<std::string> packages;
    for (std::size_t i = 0; i < kLimit + 3; ++i)
        packages.push_back("com.app" + std::to_string(i));
    // Files are served for all the packages, the three past the limit included, so their absence
    // from the lists cannot come from a failed download.
    ServeCatalogueOf(packages);

    Fetch();

    const std::vector<std::string> loaded(packages.begin(), packages.begin() + kLimit);
    ASSERT_EQ(iconLists.size(), 1u);
    ASSERT_EQ(pictureLists.size(), 1u);
    EXPECT_THAT(PackagesOf(iconLists[0]), ElementsAreArray(loaded));
    EXPECT_THAT(PackagesOf(pictureLists[0]), ElementsAreArray(loaded));
    // The packages past the limit are not even asked for.
    EXPECT_EQ(PictureTargets("Icons").size(), kLimit);
    EXPECT_EQ(PictureTargets("Interstitials").size(), kLimit);
    // The numbers are written out, 32 + 3 = 35, so a change of kMaxCatalogueApps needs a change
    // here.
    const std::string dropped = "35 apps listed, only the first 32 are loaded";
    EXPECT_THAT(WithPrefix(Texts(), kController + "Load Cross Promo Icon Error: "),
                ElementsAre(kController + "Load Cross Promo Icon Error: " + dropped));
    EXPECT_THAT(WithPrefix(Texts(), kController + "LoadInterstitials: "),
                ElementsAre(kController + "LoadInterstitials: " + dropped));
    // Said before the first download starts.
    EXPECT_THAT(Texts()[0], testing::EndsWith(dropped));
}

// The icons and the pictures of one controller share one total; a picture that would take it over
// is left out of its list with the list's line, and a picture still held by an earlier list counts
// until that list is let go of.
TEST_F(CrossPromotionServerControllerTest, PicturesHeldTogetherStayUnderOneTotal) {
    // 16,000,000 bytes decoded each: four fit under 64 MiB with the icons, a fifth does not.
    const std::vector<std::string> packages = {"com.a", "com.b", "com.c", "com.d", "com.e"};
    ServeCatalogueOf(packages);
    // Four of these take 64,000,000 bytes and the five icons, 220 pixels in all, another 880. That
    // stays under 67,108,864, while a fifth picture would bring the total to 80,000,880.
    const std::string big = GreyJpeg(2000, 2000);
    for (const std::string& package : packages)
        server.Serve(PictureTarget(package), 200, big, "image/jpeg");

    CrossPromotionServerController& controller = Fetch();

    ASSERT_EQ(pictureLists.size(), 1u);
    EXPECT_THAT(PackagesOf(pictureLists[0]), ElementsAre("com.a", "com.b", "com.c", "com.d"));
    ASSERT_EQ(iconLists.size(), 1u);
    // The refused picture does not affect the icons, although both draw on the same total: all
    // five are still delivered.
    EXPECT_THAT(PackagesOf(iconLists[0]), ElementsAreArray(packages));
    const std::vector<std::string> over = WithPrefix(Texts(), kController + "LoadInterstitials: ");
    ASSERT_EQ(over.size(), 1u);
    // The total between the two checked ends of the line is left open, because it depends on how
    // many icons have been loaded by then.
    EXPECT_THAT(over[0], StartsWith(kController + "LoadInterstitials: picture of 2000x2000 would take the "
                                                  "pictures held to "));
    EXPECT_THAT(over[0], testing::EndsWith(" bytes, over the limit of 67108864"));

    // The first lists still hold their pictures: the next fetch finds no room for any.
    controller.SetEnabled(false);
    controller.SetEnabled(true);
    RunUntilIdle();
    ASSERT_EQ(pictureLists.size(), 1u);
    // One line from the first fetch and one for each of the five pictures of the second. With
    // nothing loaded no list is raised, so pictureLists still holds just the first one.
    EXPECT_EQ(WithPrefix(Texts(), kController + "LoadInterstitials: ").size(), 6u);

    // Let go of, their room comes back.
    pictureLists.clear();
    // The fixture's copies keep the sprites alive, so both collections have to be emptied before
    // the next fetch can find room.
    iconLists.clear();
    controller.SetEnabled(false);
    controller.SetEnabled(true);
    RunUntilIdle();
    ASSERT_EQ(pictureLists.size(), 1u);
    // The same four fit again, which shows that the room was really given back and that the
    // refusals before did not use up any of it.
    EXPECT_THAT(PackagesOf(pictureLists[0]), ElementsAre("com.a", "com.b", "com.c", "com.d"));
}

TEST_F(CrossPromotionServerControllerTest, NoListIsHandedOverWhenEveryFileFails) {
    ServeAnswers("Group2", "1");
    ServeCatalogue(R"({"Group2": ["com.a", "com.b"]})");
    // Each list fails in two ways: one of its files is served damaged and the other is not served
    // at all. Both must count as failures for the list to end up empty.
    server.Serve(IconTarget("com.b"), 200, RandomBytes(), "image/png");
    server.Serve(PictureTarget("com.a"), 200, TruncatedJpeg(), "image/jpeg");

    Fetch();

    // An empty list is not raised at all, so listeners are not called with nothing to show; the
    // two lines per list are the only trace of the fetch's outcome.
    EXPECT_THAT(iconLists, IsEmpty());
    EXPECT_THAT(pictureLists, IsEmpty());
    EXPECT_EQ(WithPrefix(Texts(), kController + "Load Cross Promo Icon Error: ").size(), 2u);
    EXPECT_EQ(WithPrefix(Texts(), kController + "LoadInterstitials: ").size(), 2u);
}

}  // namespace
