/*
 * Builds a small headless scene for shooting tests and steps it by hand. The constructor puts the
 * rig's own log and input in place, registers the component types and then creates the bullet
 * template, floor and camera; the destructor hands the earlier input back. Hero() must run before
 * a test touches the hero, its guns or its controllers, as those pointers are null until then.
 * Input set by a test reaches the components through Frames(), and enemy deaths come back as lines
 * in one shared list.
 */
#include "WeaponRig.h"

#include "platform/engine/Scene.h"
#include "platform/engine/SceneData.h"
#include "platform/input/Controls.h"
#include "platform/input/Input.h"
#include "platform/kits/weapons/WeaponsComponents.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"

namespace weaponstest {

namespace {

// The hitLinger of 0.06 s is three steps of the rig's 0.02 s, so a bullet that has hit can still
// be found for a moment.
constexpr const char* kRange = R"({"objects": [
    {"name": "bullet_normal 1", "active": false, "tag": "Bullet",
     "components": [{"type": "Bullet", "fields": {"hitLinger": 0.06}},
                    {"type": "SphereCollider", "fields": {"radius": 0.05, "isTrigger": true}}]}]})";

}  // namespace

const engine::ComponentType& DeathNote::StaticType() {
    static const auto type =
        engine::TypeBuilder<DeathNote>("DeathNote").Message("OnDead", &DeathNote::OnDead).Build();
    return type;
}

// An empty killer is written as "nobody". The list must be set before a death arrives, which
// Enemy() does as it adds the component.
void DeathNote::OnDead(engine::Ref<engine::GameObject> killer) {
    notes->push_back(gameObject().name() + " killed by " + (killer ? killer->name() : "nobody"));
}

const engine::ComponentType& GameManager::StaticType() {
    static const auto type =
        engine::TypeBuilder<GameManager>("GameManager").Operation("GameOver", &GameManager::GameOver).Build();
    return type;
}

WeaponRig::WeaponRig()
    : serviceSet{.log = &logSink}, scopedServices(serviceSet), previousInput(input::Input::Use(&inputState)) {
    // The types have to be registered before Instantiate, which builds "Bullet" and
    // "SphereCollider" from their names.
    physics::RegisterComponents(registry);
    kits::weapons::RegisterComponents(registry);
    const engine::SceneContext context{registry, prefabs.Path()};
    std::vector<std::string> problems;
    engine::SceneData::FromText(kRange, "Range.json", problems)->Instantiate(engine, context, problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    bulletTemplate = engine.FindIncludingInactive("bullet_normal 1");
    // The centre is half the thickness below zero, which puts the floor's top at y = 0.
    Box("Floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
    engine::GameObject& camera = engine.CreateGameObject("Main Camera");
    camera.transform().localPosition = {0.0f, 1.4f, -0.5f};
    camera.AddComponent<render::Camera>();
}

WeaponRig::~WeaponRig() {
    input::Input::Use(previousInput);
}

physics::BoxCollider& WeaponRig::Box(const std::string& name, const engine::Vec3& position,
                                     const engine::Vec3& size) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().localPosition = position;
    auto& box = object.AddComponent<physics::BoxCollider>();
    box.size = size;
    return box;
}

// The position is where the feet stand: the 2 m box is centred 1 m above it. An enemy at z = 10
// has its near face at 9.5.
kits::weapons::DamageManager& WeaponRig::Enemy(const std::string& name, const engine::Vec3& position,
                                               int hitPoints) {
    engine::GameObject& enemy =
        Box(name, position + engine::Vec3(0.0f, 1.0f, 0.0f), {1.0f, 2.0f, 1.0f}).gameObject();
    enemy.SetTag("Enemy");
    enemy.AddComponent<DeathNote>().notes = &deaths;
    auto& health = enemy.AddComponent<kits::weapons::DamageManager>();
    health.hitPoints = hitPoints;
    return health;
}

kits::weapons::Gun& WeaponRig::GunOn(engine::GameObject& holder, const std::string& name) {
    engine::GameObject& object = engine.CreateGameObject(name);
    object.transform().SetParent(&holder.transform(), false);
    auto& gun = object.AddComponent<kits::weapons::Gun>();
    gun.bulletTemplate = bulletTemplate;
    return gun;
}

// The capsule's centre at 0.9 is half its height, so it stands on the floor. The guns sit at 0.9 +
// 0.5 = 1.4 m, level with the camera.
void WeaponRig::Hero() {
    hero = &engine.CreateGameObject("Hero");
    hero->SetTag("Player");
    hero->transform().localPosition = {0.0f, 0.9f, 0.0f};
    auto& capsule = hero->AddComponent<physics::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    guns = &engine.CreateGameObject("Guns");
    guns->transform().SetParent(&hero->transform(), false);
    guns->transform().localPosition = {0.0f, 0.5f, 0.0f};
    armour = &guns->AddComponent<kits::weapons::DamageManager>();
    weapons = &guns->AddComponent<kits::weapons::WeaponController>();
    rifle = &GunOn(*guns, "Rifle");
    pistol = &GunOn(*guns, "Pistol");
    pistol->clipSize = pistol->ammo = 12;
    pistol->fireRate = 3.0f;
    pistol->damage = 25;
    // The order fixes the indices that tests use for currentWeapon: 0 is the rifle, 1 the pistol.
    weapons->weapons = {rifle, pistol};
    player = &guns->AddComponent<kits::weapons::PlayerController>();
    player->lockMouse = false;
}

void WeaponRig::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        // The controls are updated before the step, so components see this frame's input and not
        // the last one's.
        inputState.BeginFrame();
        input::Controls::Update(inputState);
        engine.Step(kStep);
    }
}

// Counts clones by name, which leaves the template out. A bullet lingering after its hit still
// counts.
int WeaponRig::LiveBullets() const {
    int count = 0;
    for (const auto& object : engine.activeScene()->objects()) {
        if (object->name() == "bullet_normal 1(Clone)" && object->activeInHierarchy()) ++count;
    }
    return count;
}

}  // namespace weaponstest
