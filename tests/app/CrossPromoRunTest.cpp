// The pounce executable end to end for cross promotion, against the dev backend: the catalogue of
// the shipped backend folder, the rotating icon seen through its clicks, the full-screen promotion
// from shown to exhausted, and the store links opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AppRunFixture.h"
#include "platform/services/Json.h"
#include "support/Files.h"
#include "support/Process.h"

namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;
using testing_support::ProcessResult;
using testing_support::ReadFile;

const std::string kPackage = "com.marlogames.pounce";
const std::string kStore = "https://play.google.com/store/apps/details?id=";
const std::string kPanel = "CrossPromoCanvas/CrossPromoPanel";
const std::string kIcon = kPanel + "/IconButton";
const std::string kInterstitial = "CrossPromoInterstitialCanvas";
const std::string kInstall = kInterstitial + "/InterstitialPanel/InstallButton";
const std::string kClose = kInterstitial + "/InterstitialPanel/CloseButton";

// The apps the shipped backend promotes to this game, in catalogue order, without the game itself.
std::vector<std::string> PromotedApps() {
    const std::string folder = std::string(POUNCE_CONTENT_DIR) + "/backend/CrossPromotion/";
    const auto groups = services::JsonValue::Parse(ReadFile(folder + "groups.json"));
    const auto catalogue = services::JsonValue::Parse(ReadFile(folder + "MoreApps.json"));
    if (!groups || !catalogue || !groups->Has(kPackage)) return {};
    std::vector<std::string> apps;
    const auto list = catalogue->Find(groups->Find(kPackage)->Text());
    if (!list) return {};
    for (const services::JsonValue& entry : list->Items())
        if (entry.Text() != kPackage) apps.push_back(entry.Text());
    return apps;
}

// One line of a script, as the headless runner reads it.
std::string At(double time, const std::string& action) {
    std::ostringstream line;
    line << time << " " << action << "\n";
    return line.str();
}
std::string Press(double time, const std::string& path) {
    return At(time, "press " + path);
}
std::string CallInterstitial(double time, const std::string& operation) {
    return At(time, "call " + kInterstitial + " CrossPromoInterstitial " + operation);
}

class CrossPromoRunTest : public apptest::AppRunFixture {
  protected:
    // The promotion events the simulated Flurry was told, in order.
    std::vector<std::string> PromotionEvents(const std::string& prefix) const {
        std::vector<std::string> events;
        for (const apptest::RecordedEvent& event : Events())
            if (event.service == "Flurry" && event.name.starts_with(prefix)) events.push_back(event.name);
        return events;
    }
};

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : testing_support::Lines(text))
        if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
}

TEST_F(CrossPromoRunTest, IconRotatesAndTheInterstitialRunsFromShownToExhausted) {
    const std::vector<std::string> apps = PromotedApps();
    ASSERT_GE(apps.size(), 2u) << "the shipped backend promotes too few apps to this game";
    const std::size_t count = apps.size();
    StartBackend();

    // The catalogue arrives within the first second (the headless clock waits for transfers);
    // the icon is then pressed once in each 5-second turn, one turn past the end of the list.
    std::string script;
    std::vector<std::string> iconClicks;
    for (std::size_t turn = 0; turn <= count; ++turn) {
        script += Press(turn == 0 ? 1.0 : 5.0 * turn + 1.5, kIcon);
        iconClicks.push_back("cp_icon_clk_" + apps[turn % count]);
    }
    // The full-screen promotion: the first close by its install button, the second by its close
    // control, the others by call, until every app was closed twice; then a show does nothing.
    // A press of a button on the hidden panel finds nothing, which tells that it was closed.
    script += CallInterstitial(2.0, "showInterstitial");
    script += CallInterstitial(2.1, "OnClick");
    script += Press(2.2, kInstall);  // closed: fails
    script += CallInterstitial(2.3, "showInterstitial");
    script += Press(2.4, kClose);
    double time = 2.5;
    for (std::size_t close = 3; close <= 2 * count; ++close, time += 0.2) {
        script += CallInterstitial(time, "showInterstitial");
        script += CallInterstitial(time + 0.1, "hideInterstitial");
    }
    script += CallInterstitial(time, "showInterstitial");  // exhausted: nothing
    script += Press(time + 0.1, kClose);                   // not shown: fails
    // The hide control takes the icon away for good.
    const double hideAt = 5.0 * static_cast<double>(count) + 3.0;
    script += Press(hideAt, kPanel + "/HideButton");
    script += Press(hideAt + 0.5, kIcon);  // hidden: fails

    const ProcessResult result = Run(Headless(hideAt + 1.0, script));

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(PromotionEvents("cp_icon_clk_"), ElementsAreArray(iconClicks));
    std::vector<std::string> impressions;
    for (std::size_t close = 0; close < 2 * count; ++close)
        impressions.push_back("cp_inter_Impr_" + apps[close % count]);
    EXPECT_THAT(PromotionEvents("cp_inter_Impr_"), ElementsAreArray(impressions));
    EXPECT_THAT(PromotionEvents("cp_inter_clk_"), ElementsAreArray({"cp_inter_clk_" + apps[0]}));

    // Every click opened the store page of its app, in the order of the clicks: the first icon
    // (at 1 s), the install button (at 2.1 s), then the other icon clicks.
    std::vector<std::string> opened = {"UrlOpener: opened " + kStore + apps[0],
                                       "UrlOpener: opened " + kStore + apps[0]};
    for (std::size_t turn = 1; turn <= count; ++turn)
        opened.push_back("UrlOpener: opened " + kStore + apps[turn % count]);
    EXPECT_THAT(LinesStartingWith(result.out, "UrlOpener: "), ElementsAreArray(opened)) << result.out;

    // Each hidden button was not there to be pressed; nothing else of the script failed.
    const std::vector<std::string> failures = LinesStartingWith(result.err, "script line ");
    ASSERT_EQ(failures.size(), 3u) << result.err;
    EXPECT_THAT(failures[0], testing::EndsWith("no active object at '" + kInstall + "'"));
    EXPECT_THAT(failures[1], testing::EndsWith("no active object at '" + kClose + "'"));
    EXPECT_THAT(failures[2], testing::EndsWith("no active object at '" + kIcon + "'"));
    EXPECT_EQ(result.err.find("Load Cross Promo Icon Error"), std::string::npos);
    EXPECT_EQ(result.out.find("LoadInterstitials: "), std::string::npos) << result.out;
}

TEST_F(CrossPromoRunTest, SwitchedOffOnTheServerNothingOfThePromotionAppears) {
    StartBackend({"/CrossPromotion/EnableController.php=body:0"});
    const std::string script = Press(1.0, kIcon) + CallInterstitial(1.5, "showInterstitial") +
                               Press(1.6, kInterstitial + "/InterstitialPanel/CloseButton") +
                               Press(6.5, kIcon);

    const ProcessResult result = Run(Headless(7.0, script));

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(LinesStartingWith(result.out, "Cross Promotion Is Disabled From Server Side"),
                ElementsAreArray({"Cross Promotion Is Disabled From Server Side"}));
    EXPECT_THAT(LinesStartingWith(result.out, "MarloLogsManager: CrossPromotionServerController: "),
                IsEmpty());
    EXPECT_THAT(PromotionEvents("cp_"), IsEmpty());
    EXPECT_THAT(LinesStartingWith(result.out, "UrlOpener: "), IsEmpty());
    EXPECT_EQ(LinesStartingWith(result.err, "script line ").size(), 3u) << result.err;
}

}  // namespace
