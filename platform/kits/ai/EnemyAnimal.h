#pragma once
// An enemy animal: it patrols its waypoints (or wanders around where it woke), notices the hero
// within its sight (range, field of view and a clear line of sight on `sightMask`'s layers, or
// close by at any angle), chases it around obstacles at a run, and bites in melee range: each
// bite plays the legacy clip `attackClip` ("Attack"), sets the Animator's "Attack" trigger and,
// `attackHitTime` into the clip, sends "TakeDamage" with `attackDamage` to the hero's root. It
// gives up when the hero has been out of sight for `giveUpTime`, beyond `loseRange`, or is gone
// (destroyed, inactive or untagged), and walks back to its patrol. Hurt ("TakeDamage"), it hunts
// the hero even unseen. "OnDead" (sent to a dying
// object's components) ends it: it halts, sets the Animator's "Dead" and does nothing more;
// disabling it halts it too, and its bite clip gives way to the standing one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kits/ai/AnimalAI.h"

namespace ai {

enum class EnemyState : int { Patrol = 0, Chase = 1, Attack = 2, Return = 3, Dead = 4 };

class EnemyAnimal final : public AnimalAI {
    POUNCE_COMPONENT(EnemyAnimal)

  public:
    // Authored. Ranges in metres on the ground plane, times in seconds of game time.
    std::vector<engine::Ref<engine::GameObject>> waypoints;  // walked in order, round and round
    float waypointWait = 2.0f;                               // pause at each waypoint
    float wanderRadius = 8.0f;                               // without waypoints
    float sightRange = 15.0f;
    float fieldOfView = 120.0f;  // the whole cone, degrees
    float hearingRange = 3.0f;   // noticed at any angle within this, still only in sight
    float eyeHeight = 0.6f;
    float targetHeight = 1.0f;         // where on the hero the line of sight aims
    uint32_t sightMask = 0xFFFFFFFFu;  // layers that block (and show) the hero
    float senseInterval = 0.2f;        // between looks, as a real animal's reaction time
    float loseRange = 25.0f;           // past this a chase ends at once
    float giveUpTime = 4.0f;           // out of sight this long ends a chase
    float attackRange = 1.8f;          // from the animal's centre to the hero's
    float attackInterval = 1.5f;       // between the starts of two bites
    float attackHitTime = 0.35f;       // into the clip, when the jaws close
    float attackClipLength = 0.8f;     // how long the bite clip stays on
    int attackDamage = 5;              // per bite, as "TakeDamage" carries it
    std::string attackClip = "Attack";
    float repathDistance = 0.75f;  // how far the hero moves before the chase re-plans

    EnemyState state() const { return state_; }
    bool seesTarget() const { return seesTarget_; }
    int bites() const { return bites_; }  // bites landed since waking

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDead();
    // What hurts it (a contact's "TakeDamage") sets the Animator's "Hit" and sets it on the hero.
    void TakeDamage(int amount);

  private:
    void Enter(EnemyState state);
    void Stop();
    bool Sees(engine::GameObject& hero, bool alert) const;
    void Patrol(float deltaTime);
    void Chase(const engine::GameObject& hero);
    void Attack(engine::GameObject& hero, float deltaTime);
    engine::Vec3 PatrolPoint();

    EnemyState state_ = EnemyState::Patrol;
    engine::Vec3 home_{0.0f};
    engine::Vec3 wanderPoint_{0.0f};
    engine::Vec3 lastSeen_{0.0f};
    engine::Vec3 chasedTo_{0.0f};
    std::size_t waypoint_ = 0;
    bool walking_ = false;  // on the way to the patrol point, rather than waiting there
    bool seesTarget_ = false;
    bool switchedOff_ = false;
    float waitLeft_ = 0.0f;
    float senseLeft_ = 0.0f;
    float unseenFor_ = 0.0f;
    float nextBite_ = 0.0f;
    float clipLeft_ = 0.0f;
    float hitLeft_ = -1.0f;  // negative: no bite on its way
    int bites_ = 0;
};

}  // namespace ai
