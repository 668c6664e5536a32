/*
 * Drives an animal that wanders around a home point until the hero comes near, then follows the
 * hero and can breed with another ready ally. Update first settles whether it follows, then lets
 * Court act if it is ready, and only without a mate goes on to Follow or Wander. These three share
 * moving_, which says that a move order of the current kind is under way, so whatever changes the
 * behaviour clears it. A pair is two allies whose mate_ links point at each other, and the links
 * are set and cleared on both sides.
 */
#include "platform/kits/ai/AllyAnimal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"

namespace ai {
namespace {

// Seconds between looks through the list while an ally is ready but has no mate.
constexpr float kMateSearchInterval = 0.5f;
// How far the goal may drift from the last ordered point before a new move is ordered; smaller
// drifts keep the present path.
constexpr float kRepathDistance = 0.75f;
// Past its follow distance by this much before a standing follower sets off again, so it does not
// start and stop at every step the hero takes.
constexpr float kFollowSlack = 1.0f;

// The enabled allies of every engine, for finding mates without a search of the scene.
std::vector<AllyAnimal*>& EnabledAllies() {
    // Holds plain pointers it does not own, so each ally must take itself out when disabled.
    static std::vector<AllyAnimal*> allies;
    return allies;
}

}  // namespace

const engine::ComponentType& AllyAnimal::StaticType() {
    static const auto type = engine::TypeBuilder<AllyAnimal>("AllyAnimal")
                                 .Field("target", &AllyAnimal::target)
                                 .Field("targetTag", &AllyAnimal::targetTag)
                                 .Field("walkSpeed", &AllyAnimal::walkSpeed)
                                 .Field("runSpeed", &AllyAnimal::runSpeed)
                                 .Field("idleClip", &AllyAnimal::idleClip)
                                 .Field("walkClip", &AllyAnimal::walkClip)
                                 .Field("runClip", &AllyAnimal::runClip)
                                 .Field("seed", &AllyAnimal::seed)
                                 .Field("joinDistance", &AllyAnimal::joinDistance)
                                 .Field("followDistance", &AllyAnimal::followDistance)
                                 .Field("catchUpDistance", &AllyAnimal::catchUpDistance)
                                 .Field("leaveDistance", &AllyAnimal::leaveDistance)
                                 .Field("wanderRadius", &AllyAnimal::wanderRadius)
                                 .Field("wanderWait", &AllyAnimal::wanderWait)
                                 .Field("breedDistance", &AllyAnimal::breedDistance)
                                 .Field("breedCooldown", &AllyAnimal::breedCooldown)
                                 .Field("babyScale", &AllyAnimal::babyScale)
                                 .Field("growUpTime", &AllyAnimal::growUpTime)
                                 .Field("babyPrefab", &AllyAnimal::babyPrefab)
                                 .Operation("SetReadyToBreed", &AllyAnimal::SetReadyToBreed)
                                 .Build();
    return type;
}

void AllyAnimal::SetReadyToBreed() {
    // A request made while wandering, still a baby or cooling down is dropped, not remembered for
    // later.
    if (following_ && !ready_ && !baby_ && !isInBreedCooldown()) ready_ = true;
}

void AllyAnimal::Start() {
    AnimalAI::Start();
    // The first centre for wandering; being left behind by the hero moves it.
    home_ = transform().position();
}

void AllyAnimal::OnEnable() {
    EnabledAllies().push_back(this);
}

void AllyAnimal::OnDisable() {
    auto& allies = EnabledAllies();
    allies.erase(std::remove(allies.begin(), allies.end(), this), allies.end());
    // Frees the partner too, so that it can look for another mate.
    DropMate();
    Halt();
    moving_ = false;
}

void AllyAnimal::Update() {
    const float deltaTime = DeltaTime();
    // With no time passed nothing changes: no timer runs and no order is given.
    if (deltaTime <= 0.0f) return;
    // The timer runs only for a baby, as the subtraction is skipped when baby_ is false.
    if (baby_ && (growLeft_ -= deltaTime) <= 0.0f) {
        baby_ = false;
        transform().localScale = adultScale_;
    }
    cooldownLeft_ = std::max(cooldownLeft_ - deltaTime, 0.0f);

    const engine::GameObject* hero = AcquireTarget();
    // Without a hero the distance is infinite, so no finite limit counts as near.
    const float distance = hero != nullptr
                               ? FlatDistance(transform().position(), hero->transform().position())
                               : std::numeric_limits<float>::infinity();
    // With leaveDistance larger than joinDistance, the band between them keeps the present state.
    // With 5 and 15, an ally joins at 5, still follows at 12 and gives up beyond 15.
    if (following_ && (hero == nullptr || distance > leaveDistance)) {
        // Left behind: it settles where it is.
        following_ = false;
        ready_ = false;
        DropMate();
        // Wandering now centres on the place where it was left, so it does not walk back to its
        // old home.
        home_ = transform().position();
        waitLeft_ = wanderWait;
        Halt();
        moving_ = false;
    } else if (!following_ && hero != nullptr && distance <= joinDistance) {
        following_ = true;
        // Wander never sets followedTo_, so its order must not pass for a follow order in Follow.
        moving_ = false;
    }

    if (ready_) {
        Court(deltaTime);
    }
    // Tested again after Court, which may have found, dropped or bred with a mate. A ready ally
    // still without one keeps following meanwhile.
    if (mate_ == nullptr) {
        if (following_) {
            // The hero exists here: following_ without a hero was cleared above.
            Follow(*hero, distance);
        } else {
            Wander(deltaTime);
        }
    }
    SetAnimatorBool("Follow", following_);
    Animate(false);
}

void AllyAnimal::Follow(const engine::GameObject& hero, float distance) {
    const engine::Vec3 at = hero.transform().position();
    if (distance <= followDistance) {
        if (moving_) Halt();
        moving_ = false;
        return;
    }
    // With followDistance 3 a standing ally waits until the hero is more than 4 away, then walks
    // until the distance is 3 or less.
    if (!moving_ && distance <= followDistance + kFollowSlack) return;
    // The hero is still close to where the last order led, so only the speed is adjusted and no
    // new path is asked for.
    if (moving_ && glm::distance(at, followedTo_) <= kRepathDistance) {
        // Speeds up or slows down on the way as it falls behind or catches up.
        if (navigation::NavMeshAgent* agent = agent_.Get())
            agent->speed = distance > catchUpDistance ? runSpeed : walkSpeed;
        return;
    }
    // Toward the hero, halting on the side it comes from.
    moving_ = MoveTo(at, distance > catchUpDistance ? runSpeed : walkSpeed, followDistance);
    followedTo_ = at;
}

void AllyAnimal::Wander(float deltaTime) {
    if (moving_) {
        if (!Arrived(0.3f)) return;
        moving_ = false;
        waitLeft_ = wanderWait;
    }
    if ((waitLeft_ -= deltaTime) > 0.0f) return;
    const float angle = 2.0f * std::numbers::pi_v<float> * Random01();
    // The square root spreads the points evenly over the disc instead of crowding the middle: a
    // draw of 0.25 gives half the radius, and that inner circle holds a quarter of the area.
    const float reach = wanderRadius * std::sqrt(Random01());
    moving_ = MoveTo(home_ + engine::Vec3(std::cos(angle) * reach, 0.0f, std::sin(angle) * reach), walkSpeed);
    // A refused move waits out another full pause before a new point is drawn, instead of trying
    // every frame.
    if (!moving_) waitLeft_ = wanderWait;
}

void AllyAnimal::Court(float deltaTime) {
    AllyAnimal* other = mate_.Get();
    // The pair holds only while both are ready and each names the other; otherwise this side lets
    // go and may search again at once.
    if (other != nullptr && (!other->ready_ || other->mate_.Get() != this)) {
        DropMate();
        other = nullptr;
    }
    if (other == nullptr) {
        if ((mateSearchLeft_ -= deltaTime) > 0.0f) return;
        mateSearchLeft_ = kMateSearchInterval;
        const engine::Engine& engine = gameObject().engine();
        for (AllyAnimal* ally : EnabledAllies()) {
            // The list spans engines, so allies of another engine are passed over. The first free
            // one in the order they were enabled is taken, not the nearest.
            if (ally != this && &ally->gameObject().engine() == &engine && ally->ready_ &&
                ally->mate_ == nullptr) {
                other = ally;
                break;
            }
        }
        if (other == nullptr) return;
        mate_ = other;
        // Linking both sides now keeps the other from pairing with a third ally. Clearing moving_
        // on both makes each order a move to the meeting point.
        other->mate_ = this;
        moving_ = false;
        other->moving_ = false;
    }
    const engine::Vec3 own = transform().position();
    const engine::Vec3 at = other->transform().position();
    // Whichever of the two updates first within range breeds for both; Breed clears both ready
    // flags, so the other does not breed again.
    if (FlatDistance(own, at) <= breedDistance) {
        Breed(*other);
        return;
    }
    // Both make for the point between them: heading straight at each other, the crowd's avoidance
    // would have them dodge rather than meet.
    const engine::Vec3 between = (own + at) * 0.5f;
    if (!moving_ || glm::distance(between, followedTo_) > kRepathDistance) {
        moving_ = MoveTo(between, walkSpeed);
        followedTo_ = between;
    }
}

void AllyAnimal::Breed(AllyAnimal& other) {
    const engine::Vec3 between = (transform().position() + other.transform().position()) * 0.5f;
    // Done before the baby is built, so both adults pay their own cooldown even if building it
    // fails.
    for (AllyAnimal* adult : {this, &other}) {
        adult->ready_ = false;
        adult->mate_ = nullptr;
        adult->cooldownLeft_ = adult->breedCooldown;
        adult->moving_ = false;
    }
    engine::Engine& engine = gameObject().engine();
    engine::Transform* parent = transform().parent();
    // With no prefab named, the baby is made from this ally's own object.
    engine::GameObject* copy = babyPrefab.empty()
                                   ? engine.Instantiate(gameObject(), between, transform().rotation(), parent)
                                   : engine.Instantiate(babyPrefab, between, transform().rotation(), parent);
    if (copy == nullptr) return;  // the engine named what could not be built
    // A prefab without an AllyAnimal on its root object is left as built, with no baby scale or
    // growing up.
    if (AllyAnimal* baby = copy->GetComponent<AllyAnimal>()) baby->BecomeBaby(following_);
}

void AllyAnimal::BecomeBaby(bool following) {
    // The scale it was built with counts as the adult one: 2 with a babyScale of 0.5 shows as 1
    // until growLeft_ runs out, then 2 again. A second call before then would store the small
    // scale as adult.
    adultScale_ = transform().localScale;
    transform().localScale = adultScale_ * babyScale;
    baby_ = true;
    growLeft_ = growUpTime;
    following_ = following;
}

void AllyAnimal::DropMate() {
    // The other's link is cleared only if it points back here; if it already names a third ally,
    // that pair is left alone.
    if (AllyAnimal* other = mate_.Get(); other != nullptr && other->mate_.Get() == this)
        other->mate_ = nullptr;
    mate_ = nullptr;
}

}  // namespace ai
