#pragma once
// An ally animal: it idles and wanders near where it stands until the hero comes within
// `joinDistance`, then follows it, keeping `followDistance` away (walking, or running when it has
// fallen behind past `catchUpDistance`), until the hero is gone or further than `leaveDistance`.
//
// Breeding: a tap on a following adult outside its cool-down makes it ready (SetReadyToBreed).
// Two ready allies seek each other; once within `breedDistance` they make a baby between them, a
// copy (Instantiate) of `babyPrefab`, or of the animal itself when that is empty, scaled by
// `babyScale` and following as its parents do, which grows to full size after `growUpTime`. The
// parents are then in their cool-down for `breedCooldown` and cannot be readied again before it
// ends. The Animator's "Follow" flag shows whether it follows.
#include <string>

#include "platform/kits/ai/AnimalAI.h"

namespace ai {

class AllyAnimal final : public AnimalAI {
    POUNCE_COMPONENT(AllyAnimal)

  public:
    // Authored. Distances in metres on the ground plane, times in seconds of game time.
    float joinDistance = 5.0f;
    float followDistance = 3.0f;
    float catchUpDistance = 8.0f;
    float leaveDistance = 40.0f;
    float wanderRadius = 4.0f;  // while not following
    float wanderWait = 3.0f;
    // The crowd keeps agents apart (its separation reaches several radii), so mates meet at a
    // couple of body lengths rather than touching.
    float breedDistance = 3.0f;
    float breedCooldown = 30.0f;
    float babyScale = 0.5f;
    float growUpTime = 60.0f;
    std::string babyPrefab;

    // What the breeding tap reads.
    bool isFollowing() const { return following_; }
    bool isReadyToBreed() const { return ready_; }
    bool isBaby() const { return baby_; }
    bool isInBreedCooldown() const { return cooldownLeft_ > 0.0f; }
    // The tap: readies a following adult out of its cool-down that is not ready yet; else nothing.
    void SetReadyToBreed();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Follow(const engine::GameObject& hero, float distance);
    void Wander(float deltaTime);
    // Finds a ready mate, walks to it, and breeds when near.
    void Court(float deltaTime);
    void Breed(AllyAnimal& other);
    // Made a baby by its parents, right after its copy was built.
    void BecomeBaby(bool following);
    void DropMate();

    engine::Vec3 home_{0.0f};
    engine::Vec3 followedTo_{0.0f};
    engine::Vec3 adultScale_{1.0f};
    engine::Ref<AllyAnimal> mate_;
    bool following_ = false;
    bool ready_ = false;
    bool baby_ = false;
    bool moving_ = false;  // a path asked for by following or wandering
    float waitLeft_ = 0.0f;
    float cooldownLeft_ = 0.0f;
    float growLeft_ = 0.0f;
    float mateSearchLeft_ = 0.0f;
};

}  // namespace ai
