/*
 * Runs an enemy animal as a state machine over patrol, chase, attack, return and death. Each
 * `Update` first advances the bite timers and lands a due hit, then refreshes what the animal
 * sees, then lets the state act on that, and finally picks the movement clip unless a bite clip is
 * still held. `Enter` prepares most state changes, and `walking_` tells both `Patrol` and `Chase`
 * whether a path they asked for is in force. `TakeDamage` and `OnDead` arrive as messages and can
 * change the state between updates.
 */
#include "platform/kits/ai/EnemyAnimal.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/media/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace ai {
namespace {

constexpr float kArriveWithin = 0.3f;
// A chase halts short of the hero, inside the bite's reach, so it does not push into it.
constexpr float kChaseStopShare = 0.6f;
// Out of reach by this share before a bite gives way to the chase again, so a hero on the edge of
// the range does not flip the animal between the two every frame.
constexpr float kReachSlack = 1.25f;
// A bite starts only once the animal faces the hero this closely.
constexpr float kBiteAngle = 30.0f;
// Colliders of the animal's own hierarchy a line of sight may pass before it counts as blocked.
constexpr int kOwnCollidersPassed = 4;

}  // namespace

// The base class's authored fields are listed here along with the animal's own. The two messages
// are registered under the names that senders use, so renaming either string cuts off its senders.
const engine::ComponentType& EnemyAnimal::StaticType() {
    static const auto type = engine::TypeBuilder<EnemyAnimal>("EnemyAnimal")
                                 .Field("target", &EnemyAnimal::target)
                                 .Field("targetTag", &EnemyAnimal::targetTag)
                                 .Field("walkSpeed", &EnemyAnimal::walkSpeed)
                                 .Field("runSpeed", &EnemyAnimal::runSpeed)
                                 .Field("idleClip", &EnemyAnimal::idleClip)
                                 .Field("walkClip", &EnemyAnimal::walkClip)
                                 .Field("runClip", &EnemyAnimal::runClip)
                                 .Field("seed", &EnemyAnimal::seed)
                                 .Field("waypoints", &EnemyAnimal::waypoints)
                                 .Field("waypointWait", &EnemyAnimal::waypointWait)
                                 .Field("wanderRadius", &EnemyAnimal::wanderRadius)
                                 .Field("sightRange", &EnemyAnimal::sightRange)
                                 .Field("fieldOfView", &EnemyAnimal::fieldOfView)
                                 .Field("hearingRange", &EnemyAnimal::hearingRange)
                                 .Field("eyeHeight", &EnemyAnimal::eyeHeight)
                                 .Field("targetHeight", &EnemyAnimal::targetHeight)
                                 .Field("sightMask", &EnemyAnimal::sightMask)
                                 .Field("senseInterval", &EnemyAnimal::senseInterval)
                                 .Field("loseRange", &EnemyAnimal::loseRange)
                                 .Field("giveUpTime", &EnemyAnimal::giveUpTime)
                                 .Field("attackRange", &EnemyAnimal::attackRange)
                                 .Field("attackInterval", &EnemyAnimal::attackInterval)
                                 .Field("attackHitTime", &EnemyAnimal::attackHitTime)
                                 .Field("attackClipLength", &EnemyAnimal::attackClipLength)
                                 .Field("attackDamage", &EnemyAnimal::attackDamage)
                                 .Field("attackClip", &EnemyAnimal::attackClip)
                                 .Field("repathDistance", &EnemyAnimal::repathDistance)
                                 .Message("OnDead", &EnemyAnimal::OnDead)
                                 .Message("TakeDamage", &EnemyAnimal::TakeDamage)
                                 .Build();
    return type;
}

// The base `Start` comes first because it seeds `Random01`, and `home_` is set before any patrol
// point is chosen around it.
void EnemyAnimal::Start() {
    AnimalAI::Start();
    home_ = transform().position();
    // Looks spread over the interval, so a crowd of animals does not cast its rays in one frame.
    senseLeft_ = Random01() * senseInterval;
    Enter(EnemyState::Patrol);
}

// `switchedOff_` starts false, so the first enabling, before `Start` has set `home_`, does not
// send the animal walking.
void EnemyAnimal::OnEnable() {
    // Switched on again: back to the patrol from wherever it stands.
    if (std::exchange(switchedOff_, false) && state_ != EnemyState::Dead) Enter(EnemyState::Return);
}

void EnemyAnimal::OnDisable() {
    switchedOff_ = true;
    Stop();
}

// A bite under way ends with its clip: the hero's melee check reads the clip being played.
void EnemyAnimal::Stop() {
    Halt();
    // Calls off a bite whose jaws have not closed yet. `nextBite_` keeps its value, so halting
    // does not shorten the wait for the next bite.
    hitLeft_ = -1.0f;
    clipLeft_ = 0.0f;
    if (animation_ && animation_->playing() == attackClip) PlayClip(idleClip);
}

void EnemyAnimal::OnDead() {
    if (state_ == EnemyState::Dead) return;
    Stop();
    SetAnimatorBool("Dead", true);
    state_ = EnemyState::Dead;
    seesTarget_ = false;
}

// Keeps no health: the amount is ignored and the hit serves only as an alarm. An animal already
// chasing or attacking carries on as it was.
void EnemyAnimal::TakeDamage(int /*amount*/) {
    if (state_ == EnemyState::Dead || !isActiveAndEnabled()) return;
    SetAnimatorTrigger("Hit");
    engine::GameObject* hero = AcquireTarget();
    if (hero == nullptr || state_ == EnemyState::Chase || state_ == EnemyState::Attack) return;
    // Hurt from out of sight: it turns on the hero as though it had seen it.
    lastSeen_ = hero->transform().position();
    // Grants the full `giveUpTime` for the hunt, during which `Chase` runs to `lastSeen_` if the
    // hero stays unseen.
    unseenFor_ = 0.0f;
    Enter(EnemyState::Chase);
}

void EnemyAnimal::Enter(EnemyState state) {
    // Set before the switch because `PatrolPoint` reads it: without waypoints, a returning animal
    // heads for `home_` and not for a random spot.
    state_ = state;
    switch (state) {
        case EnemyState::Patrol:
            // Not walking and with no wait left, `Patrol` chooses a destination on its next call.
            walking_ = false;
            waitLeft_ = 0.0f;
            break;
        case EnemyState::Return:
            // It looks again, unhurried, only after a reaction time.
            seesTarget_ = false;
            // Together with the cleared flag this keeps the animal from resuming the chase on the
            // very next frame.
            senseLeft_ = senseInterval;
            walking_ = MoveTo(PatrolPoint(), walkSpeed);
            break;
        case EnemyState::Chase:
            walking_ = false;  // planned on the first chasing frame
            break;
        case EnemyState::Attack:
            Halt();
            break;
        case EnemyState::Dead:
            break;
    }
}

void EnemyAnimal::Update() {
    if (state_ == EnemyState::Dead) return;
    const float deltaTime = DeltaTime();
    // No game time has passed, as in a pause, so timers, senses and movement all stay put.
    if (deltaTime <= 0.0f) return;

    nextBite_ -= deltaTime;
    clipLeft_ -= deltaTime;
    engine::GameObject* hero = AcquireTarget();
    // Runs in whatever state the animal is by now, since a change to chase or return does not
    // cancel a bite; `Stop` does. The hit lands once, on the frame the timer drops below zero, and
    // only if the hero is still within 1.8 * 1.25 = 2.25 m at the default range. A hero that has
    // stepped further away escapes it.
    if (hitLeft_ >= 0.0f) {
        hitLeft_ -= deltaTime;
        if (hitLeft_ < 0.0f && hero != nullptr &&
            FlatDistance(transform().position(), hero->transform().position()) <= attackRange * kReachSlack) {
            hero->transform().root().gameObject().SendMessage("TakeDamage", attackDamage);
            ++bites_;
        }
    }

    senseLeft_ -= deltaTime;
    // `seesTarget_` must never stay true without a hero, because the code below dereferences
    // `hero` on the strength of it.
    if (hero == nullptr) {
        seesTarget_ = false;
    } else if (senseLeft_ <= 0.0f) {
        // Carries the overshoot into the next interval: at -0.05 with an interval of 0.2 the next
        // look is 0.15 s away. After a very long frame the clamp leaves one look due on the next
        // frame instead of a backlog.
        senseLeft_ = std::max(senseLeft_ + senseInterval, 0.0f);
        seesTarget_ = Sees(*hero, state_ == EnemyState::Chase || state_ == EnemyState::Attack);
    }
    // The answer of the last look holds until the next one, so `lastSeen_` goes on following the
    // hero for up to `senseInterval` after it slips behind cover.
    if (seesTarget_) {
        lastSeen_ = hero->transform().position();
        unseenFor_ = 0.0f;
    } else {
        unseenFor_ += deltaTime;
    }

    switch (state_) {
        case EnemyState::Patrol:
        case EnemyState::Return:
            if (seesTarget_) {
                Enter(EnemyState::Chase);
                // Called in the same frame, so the path is asked for without a frame's delay.
                Chase(*hero);
            } else {
                Patrol(deltaTime);
            }
            break;
        case EnemyState::Chase:
        case EnemyState::Attack: {
            const float distance =
                hero != nullptr ? FlatDistance(transform().position(), hero->transform().position()) : 0.0f;
            // The hero test comes first, which makes the placeholder distance of 0 harmless and
            // everything below free to dereference `hero`.
            if (hero == nullptr || unseenFor_ >= giveUpTime || distance > loseRange) {
                Enter(EnemyState::Return);
                break;
            }
            // With the defaults an attack begins at 1.8 m and gives way to the chase only beyond
            // 2.25 m; between the two the current state stays.
            if (state_ == EnemyState::Chase && distance <= attackRange) {
                Enter(EnemyState::Attack);
            } else if (state_ == EnemyState::Attack && distance > attackRange * kReachSlack) {
                Enter(EnemyState::Chase);
            }
            if (state_ == EnemyState::Chase) {
                Chase(*hero);
            } else {
                Attack(*hero, deltaTime);
            }
            break;
        }
        case EnemyState::Dead:
            break;
    }
    // While the bite clip has time left only the animator's speed is updated, so the walking or
    // standing clip does not cut the bite short.
    Animate(clipLeft_ > 0.0f);
}

// An alert animal, one already chasing or attacking, looks out to `loseRange` and in all
// directions; otherwise `sightRange` and the view cone apply. In both cases the line of sight has
// the last word.
bool EnemyAnimal::Sees(engine::GameObject& hero, bool alert) const {
    const engine::Vec3 own = transform().position();
    const engine::Vec3 at = hero.transform().position();
    const float distance = FlatDistance(own, at);
    if (distance > (alert ? loseRange : sightRange)) return false;
    // Within `hearingRange` the cone is skipped, which also keeps a hero at distance zero out of
    // the division below.
    if (!alert && distance > hearingRange) {
        const engine::Vec3 forward = transform().forward();
        const engine::Vec2 facing = glm::normalize(engine::Vec2(forward.x, forward.z));
        const engine::Vec2 toHero = engine::Vec2(at.x - own.x, at.z - own.z) / distance;
        // Compares cosines: a `fieldOfView` of 120 degrees allows 60 to either side, so the dot
        // product must reach 0.5.
        if (glm::dot(facing, toHero) < std::cos(glm::radians(fieldOfView / 2))) return false;
    }
    const physics::PhysicsWorld* world = physics::PhysicsWorld::Of(gameObject().engine());
    if (world == nullptr) return true;  // nothing stands in the way
    const engine::Vec3 eye = own + engine::Vec3(0.0f, eyeHeight, 0.0f);
    const engine::Vec3 toAim = at + engine::Vec3(0.0f, targetHeight, 0.0f) - eye;
    const float length = glm::length(toAim);
    if (length < 1.0e-3f) return true;
    const engine::Vec3 direction = toAim / length;
    const engine::GameObject* ownRoot = &transform().root().gameObject();
    const engine::GameObject* heroRoot = &hero.transform().root().gameObject();
    float travelled = 0.0f;
    // Each pass casts over what remains of the line. The hero's own collider or no hit at all
    // means seen, a foreign one means blocked, and one of the animal's own is stepped over: a hit
    // at 0.3 m restarts the ray at 0.31 m, the extra centimetre clearing the surface just struck.
    // After the fourth own collider the hero counts as unseen.
    for (int passed = 0; passed < kOwnCollidersPassed; ++passed) {
        const auto hit = world->Raycast(eye + direction * travelled, direction, length - travelled,
                                        physics::LayerMask{sightMask});
        if (!hit) return true;
        const engine::GameObject* root = &hit->collider->transform().root().gameObject();
        if (root == heroRoot) return true;
        if (root != ownRoot) return false;
        travelled += hit->distance + 0.01f;
    }
    return false;
}

// An entry whose object is gone falls through to the choice made without waypoints, so one empty
// reference does not stall the patrol.
engine::Vec3 EnemyAnimal::PatrolPoint() {
    if (!waypoints.empty()) {
        if (const engine::GameObject* point = waypoints[waypoint_ % waypoints.size()].Get())
            return point->transform().position();
    }
    if (state_ == EnemyState::Return) return home_;
    const float angle = 2.0f * std::numbers::pi_v<float> * Random01();
    // The square root spreads the points evenly over the disc instead of crowding them at its
    // centre: a draw of 0.25 gives half the radius, 4 m of the default 8.
    const float reach = wanderRadius * std::sqrt(Random01());
    return home_ + engine::Vec3(std::cos(angle) * reach, 0.0f, std::sin(angle) * reach);
}

void EnemyAnimal::Patrol(float deltaTime) {
    if (walking_) {
        if (!Arrived(kArriveWithin)) return;
        walking_ = false;
        waitLeft_ = waypointWait;
        // Advances on arrival only, so an animal drawn off by a chase returns to the waypoint it
        // had been heading for.
        if (!waypoints.empty()) waypoint_ = (waypoint_ + 1) % waypoints.size();
        // Ends a return as well. Assigned directly because `Enter` would wipe out the wait just
        // set.
        state_ = EnemyState::Patrol;
        return;
    }
    waitLeft_ -= deltaTime;
    if (waitLeft_ > 0.0f) return;
    // If no path could be had, `walking_` stays false and the next frame tries again.
    walking_ = MoveTo(PatrolPoint(), walkSpeed);
}

void EnemyAnimal::Chase(const engine::GameObject& hero) {
    // Out of sight the goal stands still, so the animal runs to where it last saw the hero and
    // stays there until `giveUpTime` runs out.
    const engine::Vec3 goal = seesTarget_ ? hero.transform().position() : lastSeen_;
    // Plans again only once the goal has moved more than `repathDistance` from the last one,
    // sparing a path request every frame.
    if (walking_ && glm::distance(goal, chasedTo_) <= repathDistance) return;
    // Stops at 1.8 * 0.6 = 1.08 m with the default range, well inside the distance at which
    // `Update` switches to the attack.
    walking_ = MoveTo(goal, runSpeed, attackRange * kChaseStopShare);
    chasedTo_ = goal;
}

void EnemyAnimal::Attack(engine::GameObject& hero, float deltaTime) {
    const engine::Vec3 at = hero.transform().position();
    // The agent is halted here and no longer turns the animal, so it is turned by hand, even
    // between bites.
    FaceToward(at, deltaTime);
    if (nextBite_ > 0.0f) return;
    const engine::Vec3 own = transform().position();
    const engine::Vec3 forward = transform().forward();
    const engine::Vec2 toHero(at.x - own.x, at.z - own.z);
    // A hero straight above or below gives no direction to normalize, so the facing test is passed
    // over. Otherwise a hero more than 30 degrees off delays the bite without using it up: the
    // timer is untouched, and the bite comes as soon as the turn is far enough.
    if (glm::dot(toHero, toHero) > 1.0e-6f &&
        glm::dot(glm::normalize(engine::Vec2(forward.x, forward.z)), glm::normalize(toHero)) <
            std::cos(glm::radians(kBiteAngle)))
        return;
    // All three timers count from the bite's start: by default the jaws close at 0.35 s, the clip
    // is held until 0.8 s and the next bite may start at 1.5 s. A hit time longer than the
    // interval would be overwritten by the next bite before landing.
    nextBite_ = attackInterval;
    clipLeft_ = attackClipLength;
    hitLeft_ = attackHitTime;
    PlayClip(attackClip);
    SetAnimatorTrigger("Attack");
}

}  // namespace ai
