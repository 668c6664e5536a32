/*
 * Builds the small physics scene the hero tests share and moves it forward in fixed steps. The
 * constructor installs the log and input state and sets up floor and camera before a test body
 * runs; Hero() then adds the character and fills the hero, body and animator pointers, which are
 * null until that call. Time passes only through Frames, so keys or fingers set by a test take
 * effect with the next call of it. What the controller asks of the camera ends up as short strings
 * in CameraDouble, ready to be compared.
 */
#include "CharacterRig.h"

#include <fstream>
#include <sstream>

#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/media/AnimatorController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"

namespace charactertest {

const engine::ComponentType& CameraDouble::StaticType() {
    // Built on the first call and kept, so that later calls return the same type object.
    static const auto type = engine::TypeBuilder<CameraDouble>("CameraDouble").Build();
    return type;
}

void CameraDouble::ChangeState(std::string_view stateName, bool smooth) {
    requests.push_back(std::string(stateName) + (smooth ? "" : "~"));
}

void CameraDouble::ChangeState(std::string_view stateName, std::string_view pointName, bool smooth) {
    requests.push_back(std::string(stateName) + "/" + std::string(pointName) + (smooth ? "" : "~"));
}

// Use returns the input that was active before, kept for the destructor. The initialisers rely on
// the order of the members in the class: the log sink and service set come before the scope that
// installs them, and inputState before its use here.
CharacterRig::CharacterRig()
    : serviceSet{.log = &logSink}, scopedServices(serviceSet), previousInput(input::Input::Use(&inputState)) {
    // One metre thick and centred at -0.5, so the top lies at y = 0 and heights in the tests count
    // from there.
    Box("Floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
    cameraObject = &engine.CreateGameObject("Main Camera");
    cameraObject->AddComponent<render::Camera>();
    camera = &cameraObject->AddComponent<CameraDouble>();
    AimCamera(0.0f);
}

CharacterRig::~CharacterRig() {
    // Without this the global input would still point at inputState after the rig is gone.
    input::Input::Use(previousInput);
}

// The position is the middle of the box: a ledge of height h that stands on the floor is placed at
// y = h / 2.
physics::BoxCollider& CharacterRig::Box(const std::string& name, const engine::Vec3& position,
                                        const engine::Vec3& size, const engine::Vec3& euler) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().localPosition = position;
    object.transform().SetLocalEulerAngles(euler);
    auto& box = object.AddComponent<physics::BoxCollider>();
    box.size = size;
    return box;
}

// Each call makes a new hero and points hero, body and animator at it, so a test that needs a
// second one destroys the first beforehand.
kits::character::ThirdPersonController& CharacterRig::Hero(const engine::Vec3& position) {
    hero = &engine.CreateGameObject("Hero");
    hero->SetTag("Player");
    // Half the capsule's height of 1.8 m, because the object's origin is its middle: a hero on the
    // floor has y = 0.9.
    hero->transform().localPosition = position + engine::Vec3(0.0f, 0.9f, 0.0f);
    auto& capsule = hero->AddComponent<physics::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    body = &hero->AddComponent<physics::Rigidbody>();
    body->mass = 80.0f;
    animator = &hero->AddComponent<media::Animator>();
    std::ifstream file(std::string(POUNCE_CONTENT_DIR) + "/animators/hero.json");
    std::stringstream text;
    text << file.rdbuf();
    animator->controller = media::AnimatorController::Parse("hero", text.str(), "hero.json");
    // Re-enabled, so that it starts on the controller it was given.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    // Added last, when the body, capsule and animator it works with are already on the object.
    return hero->AddComponent<kits::character::ThirdPersonController>();
}

// The position stays the same for any yaw; the tests vary only the direction in which the camera
// looks.
void CharacterRig::AimCamera(float yawDegrees) {
    cameraObject->transform().localPosition = engine::Vec3(0.0f, 5.0f, -10.0f);
    cameraObject->transform().SetLocalEulerAngles({15.0f, yawDegrees, 0.0f});
}

void CharacterRig::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // The order matters: the input frame is opened first, the controls are derived from it,
        // and then the engine step reads both.
        inputState.BeginFrame();
        input::Controls::Update(inputState);
        engine.Step(kStep);
    }
}

float CharacterRig::HeroYaw() const {
    // An angle that wraps, so a half turn may come out as 180 or -180; callers compare it through
    // std::remainder or std::abs.
    return engine::EulerFromQuat(hero->transform().rotation()).y;
}

}  // namespace charactertest
