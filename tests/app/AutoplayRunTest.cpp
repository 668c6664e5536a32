// The autoplay player through the shipped game, headless: it wins every level from a fresh store,
// loses one on purpose, plays all of them in order, replays a run exactly, and plays through
// with every ad network failing. What it proves is read where a person's play leaves it: the
// summary line, the analytics events file and the store.
#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <string>
#include <vector>

#include "platform/services/Json.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using testing_support::ExpectInOrder;

constexpr int kLevels = 8;
constexpr int kCoinsPerEnemy = 250;
const std::vector<std::string> kEveryNetworkFailing = {"vendors.admob.load=fail", "vendors.unity.load=fail",
                                                       "vendors.ironsource.load=fail",
                                                       "vendors.applovin.load=fail"};

// The enemies of each level, as the level scene authors them.
std::vector<int> EnemiesPerLevel() {
    const auto scene = services::JsonValue::Parse(
        testing_support::ReadFile(std::string(POUNCE_CONTENT_DIR) + "/scenes/Level.json"));
    std::vector<int> counts;
    const std::function<void(const services::JsonValue&)> visit = [&](const services::JsonValue& object) {
        if (const auto components = object.Find("components")) {
            for (const services::JsonValue& component : components->Items()) {
                const auto type = component.Find("type");
                if (!type || type->AsString() != "EnemyCounter") continue;
                for (const services::JsonValue& count :
                     component.Find("fields")->Find("NumberOfEnemies")->Items())
                    counts.push_back(static_cast<int>(*count.AsInteger()));
            }
        }
        if (const auto children = object.Find("children")) {
            for (const services::JsonValue& child : children->Items())
                visit(child);
        }
    };
    if (scene) {
        for (const services::JsonValue& object : scene->Find("objects")->Items())
            visit(object);
    }
    return counts;
}

struct Played {
    testing_support::ProcessResult result;
    std::string events;
    std::string store;  // what a later run prints of the store
};

class AutoplayRunTest : public testing::Test {
  protected:
    // An autoplay run in a folder of its own, then a short run that prints the store it left.
    static Played Play(const testing_support::TempDir& dir, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& settings = {}) {
        std::vector<std::string> all = {"analytics.events_file=" + dir.File("events.jsonl")};
        all.insert(all.end(), settings.begin(), settings.end());
        std::vector<std::string> argv = {"--autoplay"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        Played played;
        played.result = testing_support::RunProcess(testing_support::HeadlessRun{
            .seconds = "3600", .storePath = dir.File("progress.db"), .settings = all, .arguments = argv}
                                                        .Argv());
        played.events = testing_support::ReadFile(dir.File("events.jsonl"));
        testing_support::WriteFile(dir.File("store.script"),
                                   "0.1 print store Score\n0.1 print store Unlocked_Levels\n0.1 quit\n");
        played.store =
            testing_support::RunProcess(testing_support::HeadlessRun{.seconds = "1",
                                                                     .storePath = dir.File("progress.db"),
                                                                     .scriptPath = dir.File("store.script")}
                                            .Argv())
                .out;
        return played;
    }

    // The summary lines of a run, in order.
    static std::vector<std::string> Summaries(const std::string& out) {
        static const std::regex line("autoplay: level [^\n]*");
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it)
            found.push_back(it->str());
        return found;
    }

    static int KillsOf(const std::string& summary) {
        std::smatch kills;
        return std::regex_search(summary, kills, std::regex("kills ([0-9]+)")) ? std::stoi(kills[1]) : -1;
    }

    // An event as the analytics events file names it: "level-3-complete".
    static std::string Event(const std::string& what, int level) {
        return "\"event\":\"level-" + std::to_string(level) + "-" + what + "\"";
    }
};

TEST_F(AutoplayRunTest, EveryLevelIsWonFromAFreshStore) {
    const std::vector<int> enemies = EnemiesPerLevel();
    ASSERT_EQ(enemies.size(), static_cast<std::size_t>(kLevels));
    std::vector<testing_support::TempDir> dirs(kLevels);
    std::vector<std::future<Played>> runs;
    for (int level = 1; level <= kLevels; ++level) {
        runs.push_back(std::async(std::launch::async, [&dirs, level] {
            return Play(dirs[level - 1], {"--level", std::to_string(level)});
        }));
    }
    for (int level = 1; level <= kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Played played = runs[level - 1].get();
        EXPECT_EQ(played.result.exitCode, 0) << played.result.err;
        const auto summaries = Summaries(played.result.out);
        ASSERT_EQ(summaries.size(), 1u) << played.result.out;
        const int reward = enemies[level - 1] * kCoinsPerEnemy;
        EXPECT_NE(summaries[0].find("autoplay: level " + std::to_string(level) + " won"), std::string::npos)
            << summaries[0];
        EXPECT_NE(summaries[0].find(", coins 0 -> " + std::to_string(reward) + ","), std::string::npos)
            << summaries[0];
        // The player's kills; a soldier caught in another's fire is no kill of the player's.
        const int kills = KillsOf(summaries[0]);
        EXPECT_GE(kills, 1) << summaries[0];
        EXPECT_LE(kills, enemies[level - 1]) << summaries[0];
        ExpectInOrder(played.events, {Event("play", level), Event("complete", level)});
        // A locked level was opened by a video for each level before it; the win opens the next.
        ExpectInOrder(played.store, {"print store Score = " + std::to_string(reward),
                                     "print store Unlocked_Levels = " + std::to_string(level)});
    }
}

TEST_F(AutoplayRunTest, ALevelLostOnPurposeShowsTheFailurePanelAndPaysNothing) {
    const testing_support::TempDir dir;
    // The third level: opened with two videos from the level screen, then lost.
    const Played played = Play(dir, {"--level", "3", "--lose"});
    EXPECT_EQ(played.result.exitCode, 0) << played.result.err;
    const auto summaries = Summaries(played.result.out);
    ASSERT_EQ(summaries.size(), 1u) << played.result.out;
    EXPECT_NE(summaries[0].find("autoplay: level 3 lost"), std::string::npos) << summaries[0];
    EXPECT_NE(summaries[0].find("kills 0, coins 0 -> 0"), std::string::npos) << summaries[0];
    ExpectInOrder(played.events, {Event("play", 3), Event("failed", 3)});
    EXPECT_EQ(played.events.find("-complete\""), std::string::npos);
    ExpectInOrder(played.store, {"print store Score = absent", "print store Unlocked_Levels = 2"});
}

TEST_F(AutoplayRunTest, AllLevelsInOrderUnlockEveryLevelAndPayForEach) {
    const std::vector<int> enemies = EnemiesPerLevel();
    ASSERT_EQ(enemies.size(), static_cast<std::size_t>(kLevels));
    const testing_support::TempDir dir;
    const Played played = Play(dir, {});
    EXPECT_EQ(played.result.exitCode, 0) << played.result.err;
    const auto summaries = Summaries(played.result.out);
    ASSERT_EQ(summaries.size(), static_cast<std::size_t>(kLevels)) << played.result.out;
    int coins = 0;
    std::vector<std::string> events;
    for (int level = 1; level <= kLevels; ++level) {
        const int before = coins;
        coins += enemies[level - 1] * kCoinsPerEnemy;
        EXPECT_NE(summaries[level - 1].find("level " + std::to_string(level) + " won"), std::string::npos)
            << summaries[level - 1];
        EXPECT_NE(summaries[level - 1].find("coins " + std::to_string(before) + " -> " +
                                            std::to_string(coins) + ","),
                  std::string::npos)
            << summaries[level - 1];
        events.insert(events.end(), {Event("play", level), Event("complete", level)});
    }
    ExpectInOrder(played.events, events);
    ExpectInOrder(played.store, {"print store Score = " + std::to_string(coins),
                                 "print store Unlocked_Levels = " + std::to_string(kLevels)});
}

// The same seed and content: the same summary to the world's hash; another seed plays otherwise.
TEST_F(AutoplayRunTest, ARunReplaysExactly) {
    const testing_support::TempDir first, second, other;
    auto a = std::async(std::launch::async, [&] { return Play(first, {"--level", "1"}, {"game.seed=7"}); });
    auto b = std::async(std::launch::async, [&] { return Play(second, {"--level", "1"}, {"game.seed=7"}); });
    auto c = std::async(std::launch::async, [&] { return Play(other, {"--level", "1"}, {"game.seed=8"}); });
    const auto one = Summaries(a.get().result.out);
    const auto two = Summaries(b.get().result.out);
    const auto three = Summaries(c.get().result.out);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one, two);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_NE(one, three);
}

// No ad network fills and no server answers: the heal offer's video never comes, and the player
// plays on without it.
TEST_F(AutoplayRunTest, EveryAdNetworkFailingAndNoServerStillPlaysThrough) {
    const testing_support::TempDir dir;
    const Played played = Play(dir, {"--level", "1"}, kEveryNetworkFailing);
    EXPECT_EQ(played.result.exitCode, 0) << played.result.err;
    const auto summaries = Summaries(played.result.out);
    ASSERT_EQ(summaries.size(), 1u) << played.result.out;
    EXPECT_NE(summaries[0].find("autoplay: level 1 won"), std::string::npos) << summaries[0];
    ExpectInOrder(played.events, {Event("play", 1), Event("complete", 1)});
}

}  // namespace
