/*
 * Builds the pieces of a fight level inside one engine and drives them frame by frame. Boxes go in
 * first, because BuildNavMesh turns the colliders present at that moment into the mesh the
 * enemies' agents walk on; heroes, animals and guns follow. The guns share one bullet template,
 * made on first use. Input runs through the arena's own state, which stands in as the current one
 * from construction to destruction, and Frame passes it to the controls before stepping the
 * engine.
 */
#include "Arena.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneData.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/kits/character/ThirdPersonController.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/kits/weapons/PlayerController.h"
#include "platform/kits/weapons/ShooterAI.h"
#include "platform/kits/weapons/WeaponController.h"
#include "platform/kits/weapons/WeaponsComponents.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/StaticColliders.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace bench {

namespace {

// BulletTemplate finds the object by this exact name, so the two must change together. It is
// inactive, so the template itself takes no part in the fight.
constexpr const char* kBulletTemplate = R"({"objects": [
    {"name": "bullet_normal 1", "active": false, "tag": "Bullet",
     "components": [{"type": "Bullet"}, {"type": "SphereCollider", "fields": {"radius": 0.05, "isTrigger": true}}]}]})";

// Bullets a gun has in the air at once: its rate times their life, and one more.
int BulletsInTheAir(const kits::weapons::Gun& gun) {
    // The cast drops the fraction and the added one makes up for it: 1.5 shots a second with a
    // life of 3 s would give 4.5, cut to 4, so 5 bullets.
    return static_cast<int>(gun.fireRate * gun.bulletLifeTime) + 1;
}

}  // namespace

// Members are built in the order the header declares them, so input_ already exists when its
// address is installed here and the earlier state is kept for the destructor.
Arena::Arena()
    : previousInput_(input::Input::Use(&input_)),
      caches_(POUNCE_CONTENT_DIR, nullptr),
      controllers_(std::string(POUNCE_CONTENT_DIR) + "/animators") {
    // Scene text names component types as strings, so these must be registered before
    // BulletTemplate or a modelled animal is instantiated.
    physics::RegisterComponents(registry_);
    kits::weapons::RegisterComponents(registry_);
}

Arena::~Arena() {
    // Runs before input_ is destroyed, so the current input never points at a dead object. Arenas
    // that overlap must end in the reverse order of their making.
    input::Input::Use(previousInput_);
}

engine::GameObject& Arena::Box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size) {
    engine::GameObject& object = engine_.CreateGameObject(name);
    // The position is the middle of the box, not its base: a floor 1 m thick placed at y = -0.5
    // has its top at 0.
    object.transform().localPosition = at;
    object.AddComponent<physics::BoxCollider>().size = size;
    return object;
}

bool Arena::BuildNavMesh() {
    // Gives the new boxes one frame before their colliders are gathered. Boxes placed after this
    // call are not in the mesh.
    engine_.Step(kFrame);
    navigation::NavGeometry geometry;
    navigation::AddStaticColliders(engine_, geometry);
    return navigation_.Build(geometry);
}

engine::GameObject& Arena::BulletTemplate() {
    if (bulletTemplate_ == nullptr) {
        std::vector<std::string> problems;
        engine::SceneData::FromText(kBulletTemplate, "Arena.json", problems)
            ->Instantiate(engine_, engine::SceneContext{registry_, "/nonexistent"}, problems);
        // An ordinary search would pass over the inactive template; the pointer is kept so later
        // guns reuse the same object.
        bulletTemplate_ = engine_.FindIncludingInactive("bullet_normal 1");
    }
    return *bulletTemplate_;
}

engine::GameObject& Arena::WalkingHero(bool fires) {
    camera_ = &engine_.CreateGameObject("Main Camera");
    camera_->transform().localPosition = {0.0f, 3.0f, -6.0f};
    camera_->AddComponent<render::Camera>();

    engine::GameObject& hero = engine_.CreateGameObject("Hero");
    hero.SetTag("Player");
    // Half of the 1.8 m capsule height, which puts its lower end at y = 0.
    hero.transform().localPosition = {0.0f, 0.9f, 0.0f};
    auto& capsule = hero.AddComponent<physics::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    hero.AddComponent<physics::Rigidbody>().mass = 80.0f;
    hero.AddComponent<kits::character::ThirdPersonController>();
    engine::GameObject& guns = engine_.CreateGameObject("Guns");
    guns.transform().SetParent(&hero.transform(), false);
    guns.transform().localPosition = {0.0f, 0.5f, 0.5f};
    // Over a billion points, so bullets of 1 damage cannot wear the hero down during a run.
    guns.AddComponent<kits::weapons::DamageManager>().hitPoints = 1 << 30;
    auto& weapons = guns.AddComponent<kits::weapons::WeaponController>();
    auto& rifle = guns.AddComponent<kits::weapons::Gun>();
    rifle.bulletTemplate = &BulletTemplate();
    rifle.infiniteAmmo = true;
    rifle.preparedBullets = BulletsInTheAir(rifle);
    weapons.weapons = {&rifle};
    guns.AddComponent<kits::weapons::PlayerController>().lockMouse = false;
    // Pressed once and not released here, so the hero keeps walking in every later Frame.
    input_.SetKey(input::Key::W, true);
    input_.SetMouseButton(input::kLeftButton, fires);
    return hero;
}

engine::GameObject& Arena::CarriedHero(const engine::Vec3& at) {
    engine::GameObject& hero = engine_.CreateGameObject("Hero");
    hero.SetTag("Player");
    hero.transform().localPosition = at;
    auto& capsule = hero.AddComponent<physics::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.center = engine::Vec3(0.0f, 1.0f, 0.0f);
    // Kinematic, so gravity and contacts do not move it; its place is whatever the caller writes
    // to the transform. No camera is made, so Frame turns nothing for this hero.
    hero.AddComponent<physics::Rigidbody>().isKinematic = true;
    return hero;
}

ai::EnemyAnimal& Arena::EnemyAnimal(const std::string& name, const engine::Vec3& home,
                                    const std::vector<engine::Vec3>& waypoints, bool modelled) {
    engine::GameObject* object = nullptr;
    if (modelled) {
        // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
        const std::string scene =
            R"({"objects": [{"name": ")" + name + R"(", "active": false, "model": "enemy/enemy.glb"}]})";
        std::vector<std::string> problems;
        engine::SceneData::FromText(scene, "Arena.json", problems)
            ->Instantiate(engine_, engine::SceneContext{registry_, "/nonexistent"}, problems);
        // The text holds a single root object, so the newest root of the scene is the animal.
        object = engine_.activeScene()->RootObjects().back();
    } else {
        object = &engine_.CreateGameObject(name);
        object->SetActive(false);
    }
    // Either way the object is inactive here, so the components and waypoints below are in place
    // before the caller activates it.
    object->SetTag("Enemy");
    object->transform().localPosition = home;
    object->AddComponent<navigation::NavMeshAgent>();
    auto& capsule = object->AddComponent<physics::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.2f;
    // Half the height, so the capsule spans 0 to 1.2 m above the object's position and `home` is a
    // point on the ground.
    capsule.center = engine::Vec3(0.0f, 0.6f, 0.0f);
    object->AddComponent<physics::Rigidbody>().isKinematic = true;
    object->AddComponent<media::Animation>().clips = {"Idle", "Walk", "Run", "Attack", "death"};
    object->AddComponent<media::Animator>().controller = controllers_.Get("enemy_animal");
    auto& enemy = object->AddComponent<ai::EnemyAnimal>();
    for (const engine::Vec3& at : waypoints) {
        // Waypoints are objects of their own, not children of the animal, or they would move along
        // with it.
        auto& point = engine_.CreateGameObject("Waypoint");
        point.transform().localPosition = at;
        enemy.waypoints.emplace_back(&point);
    }
    return enemy;
}

kits::weapons::Gun& Arena::EnemyGun(engine::GameObject& holder, const engine::Vec3& at, int seed) {
    engine::GameObject& gunObject = engine_.CreateGameObject("Gun Controller");
    gunObject.transform().SetParent(&holder.transform(), false);
    gunObject.transform().localPosition = at;
    auto& gun = gunObject.AddComponent<kits::weapons::Gun>();
    gun.bulletTemplate = &BulletTemplate();
    gun.infiniteAmmo = true;
    gun.fireRate = 1.5f;
    gun.spread = 2.5f;
    gun.bulletSpeed = 40.0f;
    gun.damage = 1;
    gun.seed = seed;
    // Must come after fireRate is set, since the count is worked out from it.
    gun.preparedBullets = BulletsInTheAir(gun);
    gunObject.AddComponent<kits::weapons::ShooterAI>();
    return gun;
}

void Arena::Frame() {
    // Pitch stays at 10 degrees while yaw grows by 30 a second, a full turn in 12 s or 720 frames.
    // Turning before the step lets the hero's forward follow the new heading in the same frame.
    if (camera_ != nullptr)
        camera_->transform().SetLocalEulerAngles(
            {10.0f, static_cast<float>(engine_.clock().time * 30.0), 0.0f});
    input_.BeginFrame();
    input::Controls::Update(input_);
    engine_.Step(kFrame);
}

}  // namespace bench
