/*
 * Gives the animals built on it their hero lookup, agent walking, animation and per-animal random
 * numbers. A subclass's frame goes through `AcquireTarget`, then `MoveTo` or `Halt`, then
 * `Animate`, which reads back the velocity the agent really has rather than the speed asked for.
 * Agent, animator and clip player are each optional: a call that needs a missing one does nothing
 * or returns a harmless answer. `Start` seeds the random state, so a subclass calls it before
 * drawing from `Random01`.
 */
#include "platform/kits/ai/AnimalAI.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/navigation/NavMeshAgent.h"

namespace ai {
namespace {

constexpr double kSearchInterval = 1.0;
constexpr float kStillSpeed = 0.1f;  // the animators' own idle threshold

bool IsHero(const engine::GameObject& object, std::string_view tag) {
    return object.activeInHierarchy() && object.CompareTag(tag);
}

// Walks the scene's objects in order until one matches, a cost that grows with the scene, which is
// why `AcquireTarget` spaces its searches out.
engine::GameObject* FindTagged(const engine::Scene* scene, std::string_view tag) {
    if (scene == nullptr) return nullptr;
    for (const auto& object : scene->objects()) {
        if (IsHero(*object, tag)) return object.get();
    }
    return nullptr;
}

// FNV-1a, so that animals authored alike still choose differently.
uint64_t HashOf(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

}  // namespace

engine::GameObject* AnimalAI::CurrentTarget() const {
    engine::GameObject* hero = target.Get();
    return hero != nullptr && IsHero(*hero, targetTag) ? hero : nullptr;
}

void AnimalAI::Awake() {
    FindParts();
}

// Again at the first frame: code that builds an animal may add its parts after this component.
void AnimalAI::Start() {
    FindParts();
    // The game's generator (seeded once a run) makes each run's choices its own; the same game
    // seed replays them.
    random_ = HashOf(gameObject().name()) ^ (static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 32) ^
              engine::Random::NextBits();
}

// Fills only the references still empty, so the second call from `Start` keeps what `Awake` found.
void AnimalAI::FindParts() {
    if (!agent_) agent_ = gameObject().GetComponent<navigation::NavMeshAgent>();
    if (!animator_) animator_ = gameObject().GetComponent<media::Animator>();
    if (!animation_) animation_ = gameObject().GetComponent<media::Animation>();
}

// A held hero is checked afresh on each call and returned without waiting; only the scene search
// is throttled. After a search at 9.7 s, a hero lost at 10.0 s is not searched for before 10.7 s.
// Until then `target` is left alone, so the same hero switched back on is picked up at once.
engine::GameObject* AnimalAI::AcquireTarget() {
    if (engine::GameObject* hero = CurrentTarget()) return hero;
    const engine::Engine& engine = gameObject().engine();
    if (engine.clock().time < nextSearch_) return nullptr;
    nextSearch_ = engine.clock().time + kSearchInterval;
    // The persistent scene goes first, so a hero kept there wins over one in the active scene.
    engine::GameObject* found = FindTagged(&engine.persistentScene(), targetTag);
    if (found == nullptr) found = FindTagged(engine.activeScene(), targetTag);
    target = found;
    return found;
}

bool AnimalAI::MoveTo(const engine::Vec3& point, float speed, float stoppingDistance) {
    navigation::NavMeshAgent* agent = agent_.Get();
    if (agent == nullptr || !agent->isActiveAndEnabled()) return false;
    agent->speed = speed;
    agent->stoppingDistance = stoppingDistance;
    agent->isStopped = false;
    return agent->SetDestination(point);
}

void AnimalAI::Halt() {
    navigation::NavMeshAgent* agent = agent_.Get();
    if (agent != nullptr && agent->isActiveAndEnabled() && agent->hasPath()) agent->ResetPath();
}

// Without a usable agent the answer is true, so a caller waiting for the walk to end is not held
// up forever.
bool AnimalAI::Arrived(float within) const {
    const navigation::NavMeshAgent* agent = agent_.Get();
    if (agent == nullptr || !agent->isActiveAndEnabled()) return true;
    // Asked before `hasPath`, since a path still being computed could otherwise pass for one
    // already walked.
    if (agent->pathPending()) return false;
    return !agent->hasPath() || agent->remainingDistance() <= within;
}

void AnimalAI::Animate(bool holdClip) {
    const navigation::NavMeshAgent* agent = agent_.Get();
    const engine::Vec3 velocity = agent != nullptr ? agent->velocity() : engine::kVec3Zero;
    const float speed = std::hypot(velocity.x, velocity.z);
    if (media::Animator* animator = animator_.Get()) animator->SetFloat("Speed", speed);
    if (holdClip) return;
    // Halfway between walking and running is where a gait changes.
    const float runFrom = (walkSpeed + runSpeed) / 2;
    // With the default speeds of 1.8 and 4.5 the run clip starts at 3.15 m/s.
    PlayClip(speed <= kStillSpeed ? idleClip : speed < runFrom ? walkClip : runClip);
}

void AnimalAI::PlayClip(const std::string& clip) {
    media::Animation* animation = animation_.Get();
    // Playing only on a change lets this be called every frame without restarting the clip.
    if (animation != nullptr && animation->playing() != clip) animation->Play(clip);
}

void AnimalAI::SetAnimatorTrigger(const char* name) {
    if (media::Animator* animator = animator_.Get()) animator->SetTrigger(name);
}

void AnimalAI::SetAnimatorBool(const char* name, bool value) {
    if (media::Animator* animator = animator_.Get()) animator->SetBool(name, value);
}

void AnimalAI::FaceToward(const engine::Vec3& point, float deltaTime) {
    engine::Transform& own = transform();
    const engine::Vec3 to = point - own.position();
    // Within a millimetre on the ground plane there is no usable direction to turn to.
    if (to.x * to.x + to.z * to.z < 1.0e-6f) return;
    const navigation::NavMeshAgent* agent = agent_.Get();
    const float angularSpeed =
        agent != nullptr ? agent->angularSpeed : navigation::NavMeshAgent::kDefaultAngularSpeed;
    const engine::Vec3 forward = own.forward();
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    // `remainder` picks the shorter way round: from a yaw of 170 to one of -170 the difference of
    // -340 becomes a turn of 20 degrees.
    const float turn = std::remainder(glm::degrees(std::atan2(to.x, to.z)) - yaw, 360.0f);
    const float maxTurn = angularSpeed * deltaTime;
    own.SetRotation(
        engine::QuatFromEuler(engine::Vec3(0.0f, yaw + std::clamp(turn, -maxTurn, maxTurn), 0.0f)));
}

float AnimalAI::Random01() {
    random_ = random_ * 6364136223846793005ull + 1442695040888963407ull;
    // The top 24 bits fit a float exactly, so the quotient cannot round up to 1.
    return static_cast<float>(random_ >> 40) / static_cast<float>(1ull << 24);
}

float AnimalAI::FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float AnimalAI::DeltaTime() const {
    return static_cast<float>(gameObject().engine().clock().deltaTime);
}

}  // namespace ai
