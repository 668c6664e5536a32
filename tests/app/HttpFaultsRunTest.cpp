// The pounce executable against the dev backend's faults. Whatever a server does (answer with an
// error, never answer, cut its answer off, send far too much, redirect forever, answer in a broken
// encoding, list hundreds of apps), the run goes on to its end, and each answer takes its own way:
// an error status or no answer at all falls back to the copy that ships with the game, and a body
// is logged as it came and parsed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "AppRunFixture.h"
#include "InProcessBackend.h"
#include "platform/services/ImageDecoder.h"
#include "platform/services/Printable.h"
#include "sdk/crosspromo/CrossPromotionServerController.h"
#include "support/AddressSanitizer.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::SpawnedProcess;
using testing_support::WriteFile;
using namespace std::chrono_literals;

const std::string kPackage = "com.marlogames.pounce";
const std::string kAdsPath = "/AdsMediation/com.marlogames.pounce.json";
const std::string kAnalyticsPath = "/MarloAnalytics/com.marlogames.pounce.json";
const std::string kCataloguePath = "/CrossPromotion/MoreApps.json";
const std::string kIconsLoaded = "MarloLogsManager: CrossPromoClientController: onCrossPromoIconLoaded\n";
const std::string kPicturesLoaded =
    "MarloLogsManager: CrossPromoInterstitial: CrossPromotionServerController__onInterstitialLoaded()\n";
const std::string kRunEnded =
    "MarloLogsManager: MarloAnalyticsManager: MarloAnalytics EVENT: OnApplicationQuit\n";
const fs::path kShippedBackend = apptest::ShippedBackendFolder();
// Far beyond what any run here needs: a run still going by then is stuck.
constexpr auto kRunBound = 12s;

std::string Shipped(const std::string& name) {
    return ReadFile(fs::path(POUNCE_CONTENT_DIR) / "resources" / name);
}

// The shipped copies, as their fallback logs and applies them.
const std::string kAdsShipped = "MarloLogsManager: MarloAdsManager: jsonString: " + Shipped("AdsData.json") +
                                "\nMarloLogsManager: MarloAdsManager: Ads are enabled From Server Side\n";
const std::string kAnalyticsShipped =
    "MarloLogsManager: MarloAnalyticsManager: jsonString: " + Shipped("AnalyticsData.json") +
    "\nMarloLogsManager: MarloAnalyticsManager: Analytics are enabled From Server Side\n";

std::size_t CountOf(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// Every piece is in `text`, a piece listed n times at least n times.
void ExpectPieces(const std::string& text, const std::vector<std::string>& pieces) {
    std::map<std::string, std::size_t> wanted;
    for (const std::string& piece : pieces)
        ++wanted[piece];
    for (const auto& [piece, times] : wanted) {
        EXPECT_GE(CountOf(text, piece), times) << "missing: " << piece << "\nin:\n" << text;
    }
}

void ExpectNone(const ProcessResult& result, const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        EXPECT_EQ(result.out.find(piece), std::string::npos) << "unexpected: " << piece << "\nin:\n"
                                                             << result.out;
        EXPECT_EQ(result.err.find(piece), std::string::npos) << "unexpected: " << piece << "\nin:\n"
                                                             << result.err;
    }
}

// The text, ASCII, as UTF-16 little-endian behind its byte-order mark.
std::string Utf16WithBom(std::string_view ascii) {
    std::string bytes = "\xff\xfe";
    for (const char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

struct GameRun {
    ProcessResult result;
    bool ended = false;  // within kRunBound; else it was killed
    std::chrono::duration<double> wall{};
};

class HttpFaultsRunTest : public apptest::AppRunFixture {
  protected:
    GameRun RunGame(double seconds, const std::vector<std::string>& settings = {}) {
        testing_support::HeadlessRun run = Headless(seconds);
        run.settings.insert(run.settings.end(), settings.begin(), settings.end());
        const auto start = std::chrono::steady_clock::now();
        SpawnedProcess game(run.Argv());
        const auto result = game.WaitFor(kRunBound);
        return {result.value_or(ProcessResult{}), result.has_value(),
                std::chrono::steady_clock::now() - start};
    }

    // How often the backend has answered `path`.
    std::size_t Requests(const std::string& path) {
        std::size_t count = 0;
        for (const std::string& line : Backend().Log())
            count += line.starts_with(path + " -> ");
        return count;
    }
};

// ---------------------------------------------------------------------------------------------
// One fault on each server, and the way each outcome takes.

struct FaultCase {
    std::string name;
    std::vector<std::string> faults;
    std::vector<std::string> outPieces;
    std::vector<std::string> errPieces;
    std::vector<std::string> absent;  // from both streams
    std::size_t adsRequests;          // how often the ads configuration was asked for
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Not UTF-8 (no 0xFF byte ever is) inside a JSON string; no line break, so the log keeps it whole.
const std::string kBrokenUtf8 = "{\"AllEnabled\":\"tr\xff\xc3ue\"}";
const std::string kUtf16Analytics = Utf16WithBom(R"({"AnalyticsEnabled":true,"DebugMode":true})");

std::vector<FaultCase> FaultCases() {
    const std::string adsServer = "MarloLogsManager: AdMediationServerController: ";
    const std::string analyticsServer = "MarloLogsManager: MarloAnalyticsServerController: ";
    const std::string promotion = "MarloLogsManager: CrossPromotionServerController: ";
    const std::string notFound = "Package Name: com.marlogames.pounce.json not Found On Server\n";
    const std::string status503 = "MarloLogsManager: GameObject: HTTP/1.1 503 Service Unavailable\n";
    return {
        {"ErrorStatus",
         {kAdsPath + "=status:503", kAnalyticsPath + "=status:503",
          "/CrossPromotion/GroupsController.php=status:503"},
         {kAdsShipped, kAnalyticsShipped, "\nHTTP/1.1 503 Service Unavailable\n", kRunEnded},
         {status503, status503, adsServer + notFound, analyticsServer + notFound},
         {"AllDataJson: ", "AllJsonData: ", kIconsLoaded, kPicturesLoaded},
         1},
        {"AnswerCutOff",
         {kAdsPath + "=close", kAnalyticsPath + "=close",
          "/CrossPromotion/Icons/com.marlogames.wolfpack.png=close"},
         {kAdsShipped, kAnalyticsShipped,
          promotion + "Load Cross Promo Icon Error: Transferred a partial file", kIconsLoaded,
          kPicturesLoaded, kRunEnded},
         {adsServer + "Transferred a partial file", analyticsServer + "Transferred a partial file"},
         {"AllDataJson: ", "AllJsonData: ", "not Found On Server"},
         1},
        {"RedirectLoop",
         {kAdsPath + "=redirect:" + kAdsPath, kAnalyticsPath + "=redirect:" + kAnalyticsPath,
          "/CrossPromotion/Interstitials/com.marlogames.eaglestrike.jpg=redirect:"
          "/CrossPromotion/Interstitials/com.marlogames.eaglestrike.jpg"},
         {kAdsShipped, kAnalyticsShipped,
          promotion + "LoadInterstitials: Number of redirects hit maximum amount", kIconsLoaded,
          kPicturesLoaded, kRunEnded},
         {adsServer + "Number of redirects hit maximum amount: Maximum (10) redirects followed\n",
          analyticsServer + "Number of redirects hit maximum amount: Maximum (10) redirects followed\n"},
         {"AllDataJson: ", "AllJsonData: ", "not Found On Server"},
         11},  // the first request and ten redirects followed
        {"BrokenEncoding",
         {kAdsPath + "=body:" + kBrokenUtf8, kAnalyticsPath + "=body:" + kUtf16Analytics,
          kCataloguePath +
              "=body:" + Utf16WithBom(ReadFile(kShippedBackend / "CrossPromotion/MoreApps.json"))},
         // Logged as they came, but for what is no UTF-8 or a control character (each NUL of the
         // UTF-16 text among them), written as \xNN.
         {"MarloLogsManager: GameObject: AllDataJson: {\"AllEnabled\":\"tr\\xff\\xc3ue\"}\n",
          "MarloLogsManager: GameObject: AllJsonData: " + services::Printable(kUtf16Analytics) + "\n",
          "\nError in json response format\n"},
         {"MarloLogsManager: GameObject: Error in json response format\n",
          "MarloLogsManager: GameObject: Error in json response format\n"},
         // Nothing applied, and no shipped copy either.
         {"From Server Side", "jsonString: ", kIconsLoaded, kPicturesLoaded},
         1},
    };
}

class HttpFaultOutcomeTest : public HttpFaultsRunTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(HttpFaultOutcomeTest, TheRunGoesOnAndEachOutcomeTakesItsWay) {
    const FaultCase& c = GetParam();
    StartBackend(c.faults);
    const GameRun run = RunGame(2);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ExpectPieces(run.result.out, c.outPieces);
    ExpectPieces(run.result.err, c.errPieces);
    ExpectNone(run.result, c.absent);
    EXPECT_EQ(Requests(kAdsPath), c.adsRequests);
}

INSTANTIATE_TEST_SUITE_P(HttpFaultsRun, HttpFaultOutcomeTest, testing::ValuesIn(FaultCases()),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A server that takes the request and never answers.

TEST_F(HttpFaultsRunTest, AServerThatNeverAnswersHoldsUpNoFrameOnADeviceAndStopsAWaitingRun) {
    StartBackend({kAdsPath + "=hang"});

    // Paced as on a device: the run ends on time with every other server's outcome, and the
    // hanging request's outcome never comes.
    const GameRun paced = RunGame(2, {"headless.wait_for_transfers=false"});
    ASSERT_TRUE(paced.ended) << "a paced run of 2 s still ran after " << kRunBound.count() << " s";
    EXPECT_EQ(paced.result.exitCode, 0) << paced.result.err;
    // Paced, it lasts about its seconds on the wall clock (startup aside; no tighter than that).
    EXPECT_GE(paced.wall, 1.5s);
    ExpectPieces(paced.result.out,
                 {"MarloLogsManager: GameObject: AllJsonData: ", kIconsLoaded, kPicturesLoaded, kRunEnded});
    ExpectNone(paced.result, {"AllDataJson: ", "AdMediationServerController",
                              "MarloAdsManager: jsonString: ", "headless: a transfer got no outcome"});

    // Waiting for transfers, the run gives up after its bound and says so.
    const GameRun waiting = RunGame(2, {"headless.max_wait_seconds=0.5"});
    ASSERT_TRUE(waiting.ended);
    EXPECT_EQ(waiting.result.exitCode, 3) << waiting.result.err;
    ExpectPieces(waiting.result.err, {"headless: a transfer got no outcome within 0.5"});
    ExpectNone(waiting.result, {"AllDataJson: ", "AdMediationServerController"});

    // Both requests reached the backend and were still held when the runs ended.
    EXPECT_EQ(Requests(kAdsPath), 0u);
    Backend().Stop();
    EXPECT_EQ(Requests(kAdsPath), 2u);
}

// ---------------------------------------------------------------------------------------------
// A server that sends a byte now and then: each transfer ends at its bounds as one without an
// answer, and the shipped copies serve, whether frames are paced on the wall clock or wait.

TEST_F(HttpFaultsRunTest, ATricklingServerEndsAtTheTransferBoundsAndTheShippedCopiesServe) {
    StartBackend({kAdsPath + "=trickle:200", kAnalyticsPath + "=trickle:200"});
    const std::string adsServer = "MarloLogsManager: AdMediationServerController: ";
    const std::string analyticsServer = "MarloLogsManager: MarloAnalyticsServerController: ";

    const std::string tooSlow =
        "Timeout was reached: Operation too slow. Less than 100 bytes/sec transferred the last 1 seconds\n";
    const GameRun paced = RunGame(4, {"headless.wait_for_transfers=false", "http.low_speed_seconds=1",
                                      "http.low_speed_bytes_per_second=100"});
    ASSERT_TRUE(paced.ended);
    EXPECT_EQ(paced.result.exitCode, 0) << paced.result.err;
    ExpectPieces(paced.result.out,
                 {kAdsShipped, kAnalyticsShipped, kIconsLoaded, kPicturesLoaded, kRunEnded});
    ExpectPieces(paced.result.err, {adsServer + tooSlow, analyticsServer + tooSlow});
    ExpectNone(paced.result, {"AllDataJson: ", "AllJsonData: "});

    // Waiting for transfers, the transfer's own bound comes before the run's.
    const GameRun waiting = RunGame(2, {"http.timeout_seconds=1"});
    ASSERT_TRUE(waiting.ended);
    EXPECT_EQ(waiting.result.exitCode, 0) << waiting.result.err;
    ExpectPieces(waiting.result.out, {kAdsShipped, kAnalyticsShipped, kRunEnded});
    ExpectPieces(waiting.result.err, {adsServer + "Timeout was reached: Operation timed out after ",
                                      analyticsServer + "Timeout was reached: Operation timed out after "});
    ExpectNone(waiting.result, {"AllDataJson: ", "AllJsonData: ", "headless: a transfer got no outcome"});
}

// ---------------------------------------------------------------------------------------------
// A body far over the client's limit is refused as it comes, without being held.

TEST_F(HttpFaultsRunTest, AHugeBodyIsRefusedAtTheLimitAndTheShippedCopyServes) {
    constexpr long kBodyMiB = 100;
    StartBackend({});
    const GameRun plain = RunGame(2);
    ASSERT_TRUE(plain.ended);
    ASSERT_EQ(plain.result.exitCode, 0) << plain.result.err;

    StartBackend({kAdsPath + "=big:" + std::to_string(kBodyMiB)});
    const GameRun big = RunGame(2);
    ASSERT_TRUE(big.ended);
    ASSERT_EQ(big.result.exitCode, 0) << big.result.err;
    ExpectPieces(
        big.result.err,
        {"MarloLogsManager: AdMediationServerController: Body exceeds the size limit of 67108864 bytes\n"});
    ExpectPieces(big.result.out, {kAdsShipped, kIconsLoaded, kPicturesLoaded, kRunEnded});
    ExpectNone(big.result, {"AllDataJson: "});
#ifndef POUNCE_TEST_ASAN  // the sanitizer's shadow and quarantine say nothing of the game's own memory
    constexpr long kLimitKiB = 64 * 1024;  // the client's body limit
    // At most the limit on top of what a run takes anyway, and under the body itself: the run holds
    // at most the limit's worth of it before the refusal.
    EXPECT_LT(big.result.peakRssKb, plain.result.peakRssKb + kLimitKiB)
        << "peak " << big.result.peakRssKb << " KiB against " << plain.result.peakRssKb << " KiB without";
    EXPECT_LT(big.result.peakRssKb, kBodyMiB * 1024);
#endif
}

// ---------------------------------------------------------------------------------------------
// Hundreds of promoted apps, each with an icon and a picture.

class ManyAppsBackend {
  public:
    ManyAppsBackend(const fs::path& root, int apps) {
        services::DecodedImage image{2, 2, std::vector<uint8_t>(16, 0x80)};
        const std::string png = services::EncodePng(image);
        const std::string jpeg = services::EncodeJpeg(image);
        std::string list = "\"" + kPackage + "\"";  // the game's own entry, skipped
        for (int i = 0; i < apps; ++i) {
            const std::string package = "com.example.app" + std::to_string(i);
            packages_.push_back(package);
            list += ",\"" + package + "\"";
            WriteFile(root / "CrossPromotion/Icons" / (package + ".png"), png);
            WriteFile(root / "CrossPromotion/Interstitials" / (package + ".jpg"), jpeg);
        }
        WriteFile(root / "CrossPromotion/MoreApps.json",
                  "{\"Group2\": [" + list + "], \"Group1\": [\"com.example.other\"]}");
        WriteFile(root / "CrossPromotion/groups.json", "{\"" + kPackage + "\": \"Group2\"}");
        WriteFile(root / "CrossPromotion/enabled.json", "{\"" + kPackage + "\": true}");
        for (const char* document :
             {"AdsMediation/com.marlogames.pounce.json", "MarloAnalytics/com.marlogames.pounce.json"})
            WriteFile(root / document, ReadFile(kShippedBackend / document));
    }
    const std::vector<std::string>& Packages() const { return packages_; }

  private:
    std::vector<std::string> packages_;
};

// Past the catalogue's limit, the apps are dropped with one line in each list, never fetched.
TEST_F(HttpFaultsRunTest, HundredsOfPromotedAppsAreCutToTheLimitAndBothListsRaised) {
    constexpr std::size_t kLimit = CrossPromotionServerController::kMaxCatalogueApps;
    const ManyAppsBackend apps(Folder() / "backend", 300);
    StartBackend({}, Folder() / "backend");
    const GameRun run = RunGame(4);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::string& out = run.result.out;
    const std::string promotion = "MarloLogsManager: CrossPromotionServerController: ";
    EXPECT_EQ(CountOf(out, "icon Loading start For Package .... "), kLimit);
    EXPECT_EQ(CountOf(out, "interstitial Loading start For Package .... "), kLimit);
    EXPECT_EQ(CountOf(out, promotion + "Load Cross Promo Icon Error: 300 apps listed, only the first 32 are "
                                       "loaded\n"),
              1u);
    EXPECT_EQ(CountOf(out, promotion + "LoadInterstitials: 300 apps listed, only the first 32 are loaded\n"),
              1u);
    EXPECT_EQ(CountOf(out, kIconsLoaded), 1u);
    EXPECT_EQ(CountOf(out, kPicturesLoaded), 1u);
    ExpectNone(run.result, {"com.example.other"});
    for (std::size_t i = 0; i < apps.Packages().size(); ++i) {
        const std::string& package = apps.Packages()[i];
        SCOPED_TRACE(package);
        const std::size_t times = i < kLimit ? 1 : 0;
        EXPECT_EQ(Requests("/CrossPromotion/Icons/" + package + ".png"), times);
        EXPECT_EQ(Requests("/CrossPromotion/Interstitials/" + package + ".jpg"), times);
    }
    EXPECT_EQ(Requests("/CrossPromotion/Icons/" + kPackage + ".png"), 0u);
}

}  // namespace
