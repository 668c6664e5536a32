// Ally animals: following the hero at a distance, and breeding when tapped ready: the states the
// tap reads, the baby made between two ready allies, growing up and the parents' cool-down.
#include "platform/kits/ai/AllyAnimal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AnimalRig.h"
#include "platform/media/Animator.h"

namespace aitest {
namespace {

using ai::AllyAnimal;

float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Three deer as a level authors them: two side by side, one far off across the wall.
constexpr const char* kHerd = R"({"objects": [
    {"name": "Herd", "children": [
        {"name": "Doe", "tag": "Ally", "position": [-10, 0, 10], "scale": [1.2, 1.2, 1.2],
         "components": [{"type": "NavMeshAgent"}, {"type": "Animation", "fields": {"clips": ["Idle", "Walk", "Run"]}},
                        {"type": "Animator", "fields": {"controller": "ally_animal"}},
                        {"type": "AllyAnimal", "fields": {"breedCooldown": 6, "growUpTime": 4}}]},
        {"name": "Stag", "tag": "Ally", "position": [-12, 0, 12],
         "components": [{"type": "NavMeshAgent"}, {"type": "Animation", "fields": {"clips": ["Idle", "Walk", "Run"]}},
                        {"type": "AllyAnimal", "fields": {"breedCooldown": 6, "growUpTime": 4}}]},
        {"name": "Stray", "tag": "Ally", "position": [12, 0, -12],
         "components": [{"type": "NavMeshAgent"}, {"type": "AllyAnimal"}]}]}]})";

class AllyAnimalTest : public AnimalRig {
  protected:
    void LoadHerd() {
        BuildLevel();
        LoadObjects(kHerd);
    }

    AllyAnimal& Ally(const std::string& name) const {
        return *engine.Find("Herd/" + name)->GetComponent<AllyAnimal>();
    }
    std::vector<AllyAnimal*> Babies() const {
        std::vector<AllyAnimal*> babies;
        for (AllyAnimal* ally : engine.FindObjectsOfType<AllyAnimal>())
            if (ally->isBaby()) babies.push_back(ally);
        return babies;
    }
    // Moves the hero toward `to` at `speed` each frame until it is there, then `seconds` more.
    void WalkHero(const engine::Vec3& to, float speed, double seconds,
                  const std::function<void()>& everyFrame = {}) {
        RunUntil([] { return false; }, seconds,
                 [&] {
                     const engine::Vec3 at = hero->transform().position();
                     const float step = speed * static_cast<float>(kFrame);
                     PlaceHero(glm::distance(at, to) <= step ? to : at + glm::normalize(to - at) * step);
                     if (everyFrame) everyFrame();
                 });
    }
};

TEST_F(AllyAnimalTest, JoinsTheHeroWhenItComesNearAndFollowsItAtADistance) {
    LoadHerd();
    AllyAnimal& doe = Ally("Doe");
    const engine::Vec3 home = doe.transform().position();
    RunFor(5.0);
    EXPECT_FALSE(doe.isFollowing());
    EXPECT_LE(Flat(doe.transform().position(), home), doe.wanderRadius + 0.5f);

    const media::Animator& animator = *doe.gameObject().GetComponent<media::Animator>();
    EXPECT_FALSE(animator.GetBool("Follow"));
    PlaceHero({-7.0f, 0.0f, 8.0f});
    RunFor(0.1);
    EXPECT_TRUE(doe.isFollowing());
    EXPECT_TRUE(animator.GetBool("Follow"));

    // A walk, then a sprint away along the floor: it keeps up, running once left behind.
    float farthest = 0.0f;
    bool ran = false;
    const auto watch = [&] {
        farthest = std::max(farthest, Flat(doe.transform().position(), hero->transform().position()));
        ran = ran ||
              (animator.GetFloat("Speed") > 3.0f && animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    };
    WalkHero({-12.0f, 0.0f, -2.0f}, 2.0f, 6.0, watch);
    WalkHero({-16.0f, 0.0f, -16.0f}, 6.0f, 7.0, watch);
    EXPECT_TRUE(ran);
    EXPECT_LT(farthest, 12.0f);
    const float distance = Flat(doe.transform().position(), hero->transform().position());
    EXPECT_GE(distance, doe.followDistance - 0.5f);  // not on the hero's heels
    EXPECT_LE(distance, doe.followDistance + 1.2f);

    // Too far away, or gone: it stays behind.
    PlaceHero({18.0f, 0.0f, 18.0f});
    RunFor(0.1);
    EXPECT_FALSE(doe.isFollowing());
    EXPECT_FALSE(animator.GetBool("Follow"));
    const engine::Vec3 left = doe.transform().position();
    RunFor(3.0);
    EXPECT_LE(Flat(doe.transform().position(), left), doe.wanderRadius + 0.5f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AllyAnimalTest, ATapReadiesOnlyAFollowingAdultOutOfItsCoolDown) {
    LoadHerd();
    PlaceHero({-9.0f, 0.0f, 11.0f});
    RunFor(0.5);
    AllyAnimal& doe = Ally("Doe");
    AllyAnimal& stag = Ally("Stag");
    AllyAnimal& stray = Ally("Stray");
    ASSERT_TRUE(doe.isFollowing() && stag.isFollowing());
    ASSERT_FALSE(stray.isFollowing());

    stray.SetReadyToBreed();
    EXPECT_FALSE(stray.isReadyToBreed());  // not following

    // One ready ally waits, following, for a mate.
    doe.SetReadyToBreed();
    EXPECT_TRUE(doe.isReadyToBreed());
    RunFor(2.0);
    EXPECT_TRUE(Babies().empty());
    EXPECT_TRUE(doe.isReadyToBreed());
    EXPECT_TRUE(doe.isFollowing());

    // A second one: they meet and make one baby between them, a smaller copy that follows too.
    stag.SetReadyToBreed();
    ASSERT_TRUE(RunUntil([&] { return !Babies().empty(); }, 5.0));
    RunFor(0.5);
    const std::vector<AllyAnimal*> babies = Babies();
    ASSERT_EQ(babies.size(), 1u);
    AllyAnimal& baby = *babies.front();
    EXPECT_EQ(baby.gameObject().name(), "Doe(Clone)");
    EXPECT_EQ(baby.gameObject().tag(), "Ally");
    EXPECT_EQ(baby.transform().parent(), doe.transform().parent());
    EXPECT_NEAR(baby.transform().localScale.x, 1.2f * baby.babyScale, 1e-5f);
    EXPECT_TRUE(baby.isFollowing());
    EXPECT_LT(Flat(baby.transform().position(), doe.transform().position()), 3.0f);
    for (AllyAnimal* parent : {&doe, &stag}) {
        EXPECT_FALSE(parent->isReadyToBreed());
        EXPECT_TRUE(parent->isInBreedCooldown());
    }

    // What the tap must leave alone: a baby, and parents cooling down.
    struct Case {
        const char* what;
        AllyAnimal* ally;
    };
    for (const Case& c : {Case{"a baby", &baby}, Case{"a parent cooling down", &doe}}) {
        SCOPED_TRACE(c.what);
        c.ally->SetReadyToBreed();
        EXPECT_FALSE(c.ally->isReadyToBreed());
    }

    // The baby grows to its parent's size; the cool-down ends and the tap works again.
    RunFor(4.0);
    EXPECT_FALSE(baby.isBaby());
    EXPECT_NEAR(baby.transform().localScale.x, 1.2f, 1e-5f);
    ASSERT_TRUE(RunUntil([&] { return !doe.isInBreedCooldown(); }, 3.0));
    doe.SetReadyToBreed();
    EXPECT_TRUE(doe.isReadyToBreed());
    EXPECT_EQ(engine.FindObjectsOfType<AllyAnimal>().size(), 4u);
}

}  // namespace
}  // namespace aitest
