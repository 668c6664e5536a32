#pragma once
// What the package's animals share: the hero they react to, walking and running on their
// NavMeshAgent, and showing it on the object's Animator ("Speed", metres per second) and legacy
// Animation (a standing, walking or running clip). The hero is the `target` field while it is
// present, active and still carries `targetTag`; otherwise the first such object of the loaded
// scenes, looked for at most once a second. An animal without an agent stands where it is.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace media {
class Animation;
class Animator;
}  // namespace media

namespace navigation {
class NavMeshAgent;
}

namespace ai {

class AnimalAI : public engine::Component {
  public:
    // Authored.
    engine::Ref<engine::GameObject> target;
    std::string targetTag = "Player";
    float walkSpeed = 1.8f;  // under the animators' walk-to-run threshold of 3 m/s
    float runSpeed = 4.5f;   // a sprinting hero (6 m/s) gets away, a walking one does not
    std::string idleClip = "Idle";
    std::string walkClip = "Walk";
    std::string runClip = "Run";
    int seed = 0;  // with the object's name and the game's seed, the animal's own random choices

    // The hero as this animal knows it at the moment: null when it is gone.
    engine::GameObject* CurrentTarget() const;

    void Awake() override;
    void Start() override;

  protected:
    // The hero, looked for again when the one held is gone.
    engine::GameObject* AcquireTarget();
    // Asks the agent for a path at `speed`, halting within `stoppingDistance`; false without an
    // agent on a mesh.
    bool MoveTo(const engine::Vec3& point, float speed, float stoppingDistance = 0.0f);
    // Drops the path: the agent slows to a stop.
    void Halt();
    // Whether the path asked for has been walked (or could not be had).
    bool Arrived(float within) const;
    // The animator's "Speed" from the agent's motion; unless `holdClip`, the clip of that motion.
    void Animate(bool holdClip);
    void PlayClip(const std::string& clip);
    void SetAnimatorTrigger(const char* name);
    void SetAnimatorBool(const char* name, bool value);
    // Turns about y toward `point` at the agent's angular speed (the agent turns only while moving).
    void FaceToward(const engine::Vec3& point, float deltaTime);
    // Uniform in [0, 1).
    float Random01();

    static float FlatDistance(const engine::Vec3& a, const engine::Vec3& b);
    float DeltaTime() const;

    engine::Ref<navigation::NavMeshAgent> agent_;
    engine::Ref<media::Animator> animator_;
    engine::Ref<media::Animation> animation_;

  private:
    void FindParts();

    double nextSearch_ = 0.0;
    uint64_t random_ = 0;
};

}  // namespace ai
