// The level scene's eight map parts, headless. Each run plays a scene of its own in a content
// folder of its own (the shipped content but for its scene list): the shipped map parts and the
// enemies' bullet under a stand-in level controller (the enemy counter and the placing of the
// hero) and a stand-in hero: an upright body tagged "Player" with the game's health, which
// stands where it is put and does nothing. The store chooses the level, as the menu leaves it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/services/Json.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "support/Files.h"
#include "support/HeadlessRun.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using services::JsonValue;

constexpr int kLevels = 8;
const std::string kLevelsPath = "GamePlayObjects/Levels/Level";

std::optional<JsonValue> Child(const JsonValue& object, const std::string& name) {
    for (const JsonValue& child : object.Find("children").value_or(JsonValue()).Items()) {
        if (child.Find("name").value_or(JsonValue()).Text() == name) return child;
    }
    return std::nullopt;
}

// The object at a path of names under `root`.
JsonValue At(const JsonValue& root, const std::vector<std::string>& names) {
    JsonValue at = root;
    for (const std::string& name : names) {
        auto child = Child(at, name);
        if (!child) ADD_FAILURE() << "no object " << name;
        at = child.value_or(JsonValue());
    }
    return at;
}

engine::Vec3 Vector(const JsonValue& object, const char* key) {
    const auto items = object.Find(key).value_or(JsonValue()).Items();
    engine::Vec3 value(0.0f);
    for (std::size_t i = 0; i < items.size() && i < 3; ++i)
        value[static_cast<int>(i)] = static_cast<float>(items[i].AsNumber().value_or(0.0));
    return value;
}

std::string Json(const engine::Vec3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Where a "print PATH" line put the object, each time it was printed.
std::vector<engine::Vec3> Printed(const std::string& out, const std::string& path) {
    std::vector<engine::Vec3> found;
    const std::string head = "print " + path + ": active true, position (";
    for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
        engine::Vec3 p(0.0f);
        if (std::sscanf(out.c_str() + at + head.size(), "%f, %f, %f", &p.x, &p.y, &p.z) == 3)
            found.push_back(p);
    }
    return found;
}

class LevelWorldRunTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        const auto shipped = JsonValue::Parse(
            testing_support::ReadFile(fs::path(POUNCE_CONTENT_DIR) / "scenes" / "Level.json"));
        ASSERT_TRUE(shipped.has_value());
        for (const JsonValue& top : shipped->Find("objects").value_or(JsonValue()).Items()) {
            if (top.Find("name").value_or(JsonValue()).Text() == "GamePlayObjects")
                gameplay_ = new JsonValue(top);
        }
        ASSERT_NE(gameplay_, nullptr);
    }
    static void TearDownTestSuite() {
        delete gameplay_;
        gameplay_ = nullptr;
    }

    static JsonValue Map(int level) { return At(*gameplay_, {"Levels", "Level" + std::to_string(level)}); }

    static std::vector<int64_t> NumberOfEnemies() {
        std::vector<int64_t> counts;
        for (const JsonValue& component :
             At(*gameplay_, {"Scripts"}).Find("components").value_or(JsonValue()).Items()) {
            if (component.Find("type").value_or(JsonValue()).Text() != "EnemyCounter") continue;
            for (const JsonValue& count : component.Find("fields")
                                              .value_or(JsonValue())
                                              .Find("NumberOfEnemies")
                                              .value_or(JsonValue())
                                              .Items())
                counts.push_back(count.AsInteger().value_or(-1));
        }
        return counts;
    }

    // Runs `level` for `seconds` with `extra` objects (JSON, each followed by a comma) in the
    // scene's "GamePlayObjects", following `script`.
    testing_support::ProcessResult Run(int level, const std::string& seconds, const std::string& extra,
                                       const std::string& script) {
        const fs::path content = dir.Path() / "content";
        fs::create_directories(content / "scenes");
        for (const auto& part : fs::directory_iterator(POUNCE_CONTENT_DIR)) {
            if (part.path().filename() != "scenes" && !fs::exists(content / part.path().filename()))
                fs::create_directory_symlink(part.path(), content / part.path().filename());
        }
        std::string starts, maps;
        for (int i = 0; i < kLevels; ++i) {
            starts += std::string(i ? ", " : "") + "\"" + kLevelsPath + std::to_string(i) + "/StartPoint\"";
            maps += std::string(i ? ", " : "") + "\"" + kLevelsPath + std::to_string(i) + "\"";
        }
        std::string counts;
        for (int64_t count : NumberOfEnemies())
            counts += (counts.empty() ? "" : ", ") + std::to_string(count);
        testing_support::WriteFile(content / "scenes" / "BuildList.json", R"({"scenes": ["Level"]})");
        testing_support::WriteFile(content / "scenes" / "Level.json",
                                   R"({"objects": [{"name": "GamePlayObjects", "children": [
              {"name": "Scripts", "components": [
                {"type": "EnemyCounter", "fields": {"NumberOfEnemies": [)" +
                                       counts + R"(]}},
                {"type": "SetPositionOfPlayer", "fields": {"LevelPositions": [)" +
                                       starts + "], \"Levels\": [" + maps +
                                       R"(], "PlayerGorilla": "GamePlayObjects/Player"}}]},
              {"name": "Player", "tag": "Player", "layer": 8, "components": [
                {"type": "Rigidbody", "fields": {"freezeRotationX": true, "freezeRotationY": true,
                                                 "freezeRotationZ": true}},
                {"type": "CapsuleCollider", "fields": {"center": [0, 0.8, 0], "height": 1.6, "radius": 0.4}},
                {"type": "MyPlayerHealth", "fields": {"Health": 100}}]},
              {"name": "HUD", "children": [{"name": "KillScore", "active": false}]},
              )" + extra + At(*gameplay_, {"Levels"}).Dump() +
                                       ", " + At(*gameplay_, {"bullet_enemy"}).Dump() + "]}]}");
        {
            services::CaptureLogSink log;
            auto store = services::SqliteKeyValueStore::Open(dir.File("progress.db"), log);
            store->SetInt("LevelNum", level);
        }
        testing_support::WriteFile(dir.File("run.script"), script);
        const testing_support::HeadlessRun run{
            .seconds = seconds, .storePath = dir.File("progress.db"), .scriptPath = dir.File("run.script")};
        std::vector<std::string> argv = run.Argv();
        argv.insert(argv.end(), {"--content", content.string()});
        return testing_support::RunProcess(argv);
    }

    testing_support::TempDir dir;
    static inline JsonValue* gameplay_ = nullptr;
};

// Only the chosen map part is switched on, the hero is put on its start point and lands on the
// ground under it (the terrain, the landing pad or the tower's deck), the counter starts from what
// the part holds, and its soldiers find the navigation mesh and go on their rounds.
TEST_F(LevelWorldRunTest, EachLevelPlacesTheHeroOnItsMapPartWhereItsSoldiersWalk) {
    const std::vector<int64_t> counts = NumberOfEnemies();
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(kLevels));
    for (int level = 0; level < kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string map = kLevelsPath + std::to_string(level);
        const std::size_t placed = At(Map(level), {"Enemies"}).Find("children").value_or(JsonValue()).Size();
        EXPECT_EQ(static_cast<int64_t>(placed), counts[static_cast<std::size_t>(level)]);

        std::string script =
            "0 print Player\n3 print Player\n0.3 print StartPoint\n"
            "0.3 print GamePlayObjects/Scripts EnemyCounter TotalEnemies\n";
        for (int other = 0; other < kLevels; ++other)
            script += "0.3 print " + kLevelsPath + std::to_string(other) + "\n";
        for (const char* time : {"0.5", "5"})
            script += std::string(time) + " print " + map + "/Enemies/Enemy0\n";
        const auto result = Run(level, "5.5", "", script);

        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "") << "nothing of the map part fails to load or find the mesh";
        for (int other = 0; other < kLevels; ++other) {
            EXPECT_NE(result.out.find("print " + kLevelsPath + std::to_string(other) + ": active " +
                                      (other == level ? "true" : "false")),
                      std::string::npos)
                << other;
        }
        const auto hero = Printed(result.out, "Player");
        const auto start = Printed(result.out, "StartPoint");
        ASSERT_EQ(hero.size(), 2u);
        ASSERT_EQ(start.size(), 1u);
        EXPECT_LT(glm::distance(hero[0], start[0]), 0.01f);
        // The start point is a tenth above the ground: the hero drops onto it and stays.
        EXPECT_LT(std::hypot(hero[1].x - start[0].x, hero[1].z - start[0].z), 0.05f);
        EXPECT_NEAR(hero[1].y, start[0].y - 0.1f, 0.05f) << "standing on the ground under its start";
        EXPECT_LT(glm::distance(start[0], Vector(At(Map(level), {"StartPoint"}), "position")), 0.01f);
        EXPECT_NE(result.out.find("EnemyCounter.TotalEnemies = " + std::to_string(placed)),
                  std::string::npos);

        const auto soldier = Printed(result.out, map + "/Enemies/Enemy0");
        ASSERT_EQ(soldier.size(), 2u) << result.out;
        const engine::Vec3 walked = soldier[1] - soldier[0];
        EXPECT_GT(std::hypot(walked.x, walked.z), 1.0f) << "it walks its round";
        EXPECT_LT(std::abs(walked.y), 2.0f) << "on the ground, neither falling nor flying";
    }
}

// In the village: a body tagged "Player" walks up to one house's door from outside and another's
// from inside, and each door swings away from it (a positive angle turns the leaf's free edge
// from the front into the house) while a third stays shut; one with the game's health walks over
// a health pack, which goes, while a coin it passes by stays; a gun that takes three seconds to
// turn to a pickup truck fires the hero's bullet at it and breaks it into its front and rear,
// left standing on their own, while the rest of it goes.
TEST_F(LevelWorldRunTest, DoorsSwingAwayPickupsGoAndACarBreaksUnderTheHerosBullet) {
    constexpr int kVillage = 1;
    const std::string buildings = kLevelsPath + std::to_string(kVillage) + "/Buildings/";
    std::string extra;
    // A body tagged "Player" that walks from `from` to `to`, with `more` components.
    const auto walker = [&](const std::string& name, const engine::Vec3& from, const engine::Vec3& to,
                            const std::string& more) {
        extra += R"({"name": ")" + name + "Goal\", \"position\": " + Json(to) + "},\n";
        extra += R"({"name": ")" + name + R"(", "tag": "Player", "position": )" + Json(from) +
                 R"(, "components": [
                   {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                   {"type": "BoxCollider", "fields": {"size": [0.6, 1.8, 0.6], "center": [0, 0.9, 0]}},
                   {"type": "NavMeshAgent", "fields": {"speed": 2}},
                   {"type": "EnemyAnimal", "fields": {"targetTag": "Nobody", "waypointWait": 60,
                     "waypoints": ["GamePlayObjects/)" +
                 name + "Goal\"]}}" + more + "]},\n";
    };
    // Metres in front of a house's door (negative: inside).
    const auto beforeDoor = [&](const std::string& house, float metres) {
        const JsonValue building = At(Map(kVillage), {"Buildings", house});
        const float yaw = glm::radians(Vector(building, "rotation").y);
        const engine::Vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
        return Vector(building, "position") +
               forward * (Vector(At(building, {"Door"}), "position").z + metres);
    };
    walker("Visitor", beforeDoor("house_cottage0", 5.0f), beforeDoor("house_cottage0", 0.8f), "");
    walker("Resident", beforeDoor("house_cottage3", -2.2f), beforeDoor("house_cottage3", -0.9f), "");
    const std::string pickups = kLevelsPath + std::to_string(kVillage) + "/Pickups/";
    const engine::Vec3 pack = Vector(At(Map(kVillage), {"Pickups", "health_pack0"}), "position");
    walker("Collector", pack + engine::Vec3(0.0f, 0.0f, -5.0f), pack + engine::Vec3(0.0f, 0.0f, 3.0f),
           R"(, {"type": "MyPlayerHealth"})");

    const std::string truck = kLevelsPath + std::to_string(kVillage) + "/Cars/car_pickup0";
    const engine::Vec3 car = Vector(At(Map(kVillage), {"Cars", "car_pickup0"}), "position");
    extra += R"({"name": "bullet_normal 1", "active": false, "layer": 12, "components": [
                 {"type": "Bullet"}, {"type": "MyBulletDamage", "fields": {"Damage": 25}},
                 {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
                 {"type": "SphereCollider", "fields": {"radius": 0.1, "isTrigger": true}}]},
               {"name": "Marksman", "position": )" +
             Json(car + engine::Vec3(-8.0f, 1.0f, 0.0f)) + R"(, "components": [
                 {"type": "Gun", "fields": {"bulletTemplate": "GamePlayObjects/bullet_normal 1", "fireRate": 2,
                   "spread": 0, "infiniteAmmo": true, "bulletSpeed": 40}},
                 {"type": "ShooterAI", "fields": {"target": ")" +
             truck + R"(", "range": 20, "aimHeight": 0.6, "turnSpeed": 30, "aimTolerance": 3}}]},
)";
    const auto result = Run(kVillage, "7", extra, R"(
0.5 print )" + truck + R"(
6 print )" + buildings + R"(house_cottage0/Door/Trigger SimpleDoor currentAngle
6 print )" + buildings + R"(house_cottage3/Door/Trigger SimpleDoor currentAngle
6 print )" + buildings + R"(house_large1/Door/Trigger SimpleDoor currentAngle
6 print )" + pickups + R"(health_pack0
6 print )" + pickups + R"(coin1
6 print FrontPart
6 print RearPart
6 print )" + truck + R"(
)");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    testing_support::ExpectInOrder(
        result.out,
        {"print " + truck + ": active true",
         "print " + buildings + "house_cottage0/Door/Trigger SimpleDoor.currentAngle = (0, 90, 0)",
         "print " + buildings + "house_cottage3/Door/Trigger SimpleDoor.currentAngle = (0, -90, 0)",
         "print " + buildings + "house_large1/Door/Trigger SimpleDoor.currentAngle = (0, 0, 0)",
         "print " + pickups + "health_pack0: active false", "print " + pickups + "coin1: active true"});
    const auto front = Printed(result.out, "FrontPart");
    const auto rear = Printed(result.out, "RearPart");
    ASSERT_EQ(front.size(), 1u) << result.out << result.err;
    ASSERT_EQ(rear.size(), 1u);
    EXPECT_LT(glm::distance(front[0], car), 3.0f) << "where the truck stood";
    EXPECT_GT(glm::distance(front[0], rear[0]), 1.5f) << "the halves stay apart";
    EXPECT_NE(result.err.find("no object at '" + truck + "'"), std::string::npos) << result.err;
}

// The last level: the hero holds the watchtower while the soldiers come at it in waves. The first
// walks in from beyond its guns' reach while the next still waits out there; once in reach its
// shots hurt the hero, and none of the soldiers' own bullets hurts a soldier as it leaves the gun.
TEST_F(LevelWorldRunTest, TheTowersAttackersComeInWavesAndHurtOnlyTheHero) {
    constexpr int kYard = 7;
    const std::string soldiers = kLevelsPath + std::to_string(kYard) + "/Enemies/Enemy";
    std::string script;
    for (const char* time : {"0.5", "12"}) {
        for (int soldier : {0, 2})
            script += std::string(time) + " print " + soldiers + std::to_string(soldier) + "\n";
    }
    for (int soldier : {0, 1})
        script += "24 print " + soldiers + std::to_string(soldier) + " MyEnemyDamage Health\n";
    script += "24 print Player MyPlayerHealth Health\n";
    const auto result = Run(kYard, "24.5", "", script);
    EXPECT_EQ(result.exitCode, 0) << result.err;

    const auto flat = [](const engine::Vec3& a, const engine::Vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    };
    const engine::Vec3 start = Vector(At(Map(kYard), {"StartPoint"}), "position");
    const auto first = Printed(result.out, soldiers + "0");
    const auto next = Printed(result.out, soldiers + "2");
    ASSERT_EQ(first.size(), 2u) << result.out;
    ASSERT_EQ(next.size(), 2u);
    EXPECT_GT(flat(first[0], start), 45.0f) << "out of its gun's reach at first";
    EXPECT_LT(flat(first[1], start), flat(first[0], start) - 10.0f) << "the first wave comes";
    EXPECT_LT(flat(next[1], next[0]), 0.5f) << "the next one waits";

    for (int soldier : {0, 1})
        EXPECT_NE(
            result.out.find("print " + soldiers + std::to_string(soldier) + " MyEnemyDamage.Health = 100"),
            std::string::npos)
            << result.out;
    const std::string heroHealth = "print Player MyPlayerHealth.Health = ";
    const std::size_t at = result.out.find(heroHealth);
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(std::stof(result.out.substr(at + heroHealth.size())), 100.0f) << "the soldiers' shots land";
}

}  // namespace
