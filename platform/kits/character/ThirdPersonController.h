#pragma once
// The hero's locomotion on a capsule body: the move input (stick, WASD, arrows) read relative to
// the main camera's yaw, acceleration toward walk, sprint or crouch speed, turning toward where it
// goes (or, strafing, toward where the camera looks), gravity, slopes up to `slopeLimit`, jumps.
// It writes the animator on its object: "Speed" (how fast it got along the ground, m/s),
// "Sprint", "Grounded", and the triggers "Jump" and "Die". Each physics step it asks the camera
// (a CharacterCamera on the main camera's object) for the state that fits: a trigger volume's
// custom state while one is in force and the hero is not strafing, else "Crouch", "Aim" or
// "Default"; each frame it passes the look and zoom input on.
//
// It has health of its own for the messages of hazards: "TakeDamage" (an integer amount) and
// "ActivateRagdoll", a fall: the capsule is let go about its tilt axes and topples with the push
// it had, input is ignored, and after `ragdollDuration` a living hero stands up where it lies.
// While fallen, "OnRagdollCollisionEnter" impacts harder than `ragdollImpactThreshold` m/s hurt.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}
namespace media {
class Animator;
}
namespace physics {
class CapsuleCollider;
class Rigidbody;
}  // namespace physics
namespace render {
class Camera;
}

namespace kits::character {

class CharacterCamera;
class RagdollCollision;

class ThirdPersonController final : public engine::Component {
    POUNCE_COMPONENT(ThirdPersonController)

  public:
    // Authored tuning. Speeds in m/s, acceleration in m/s^2, angles in degrees.
    float walkSpeed = 2.5f;
    float sprintSpeed = 6.0f;
    float crouchSpeed = 1.2f;
    float acceleration = 30.0f;
    float airControl = 0.25f;  // share of the acceleration while in the air
    float turnSpeed = 720.0f;  // degrees per second
    float jumpHeight = 1.0f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;       // the highest ledge walked up without a jump, m
    float groundDistance = 0.25f;  // below the capsule's foot that still counts as standing
    float lookSensitivity = 0.1f;  // look input (reference units) to the camera's units
    int maxHealth = 100;
    float ragdollDuration = 2.5f;                 // seconds fallen before a living hero stands up
    float ragdollImpactThreshold = 8.0f;          // m/s
    engine::Ref<engine::GameObject> ragdollRoot;  // what the camera follows while fallen; optional

    // Input switch: while false the hero stands and takes no input.
    bool lockMovement = false;

    // State, read by the game and the camera.
    int currentHealth = 100;
    bool isGrounded = false;
    bool isSprinting = false;  // the sprint input is held and the hero moves
    bool isCrouching = false;  // toggled with C
    bool isStrafing = false;   // toggled with Tab: the hero faces the camera's way
    bool isDead = false;
    bool isRagdolled = false;
    float groundSpeed = 0.0f;  // m/s along the ground over the last physics step: the animator's "Speed"

    // A trigger volume's camera request, set through SetCustomCameraState.
    std::string customCameraState;
    std::string customLookAtPoint;
    bool changeCameraState = false;
    bool smoothCameraState = true;
    bool keepDirection = true;  // keep moving the way the input meant when the camera cuts

    // The shared hero: the last one awake, or the first found in the running engine.
    static ThirdPersonController* Instance();

    // A custom camera request; an empty state name ends it.
    void SetCustomCameraState(const std::string& state, const std::string& point, bool smooth, bool keep);

    void TakeDamage(int amount);
    void ActivateRagdoll();
    void OnRagdollCollisionEnter(const RagdollCollision& collision);

    // The camera this controller talks to, found on the main camera's object; null without one.
    CharacterCamera* characterCamera();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void ReadInput();
    void CheckGround();
    void Move(float dt);
    void Turn(const engine::Vec3& moveDirection, float dt);
    void StepUp(const engine::Vec3& direction);
    void RequestCameraState();
    void StandUp();
    void Die();
    // The camera's yaw basis: its forward and right flattened on the ground.
    float CameraYaw();
    render::Camera* mainCamera();

    physics::Rigidbody* body_ = nullptr;
    physics::CapsuleCollider* capsule_ = nullptr;
    media::Animator* animator_ = nullptr;
    engine::Ref<render::Camera> mainCamera_;
    engine::Ref<engine::Component> camera_;
    engine::Vec2 moveInput_{0.0f};
    bool runInput_ = false;
    bool jumpRequested_ = false;
    bool jumpedThisStep_ = false;
    float airborneHold_ = 0.0f;  // seconds after a jump in which the ground is not looked for
    engine::Vec3 groundNormal_{0.0f, 1.0f, 0.0f};
    float groundGap_ = 0.0f;
    engine::Vec3 lastPosition_{0.0f};
    bool hasLastPosition_ = false;
    float keptYaw_ = 0.0f;
    bool keptYawValid_ = false;
    float ragdollTime_ = 0.0f;
};

}  // namespace kits::character
