/*
 * Builds a headless level for the animal tests and drives it frame by frame. The constructor
 * brings up the engine, both worlds, the hero and the component registry. A test then calls
 * BuildLevel, which makes the mesh that agents walk on, and adds animals through SpawnEnemy or
 * LoadObjects. After that, simulated time passes only through engine steps, which the RunUntil
 * loop makes for the tests, so waits are counted in fixed frames rather than by the clock.
 */
#include "AnimalRig.h"

#include <cmath>

#include "platform/engine/SceneData.h"
#include "platform/kits/ai/AiComponents.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/MediaComponents.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/navigation/StaticColliders.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace aitest {

// The descriptor is built once, on the first call. Its message entry ties the name "TakeDamage" to
// the method, which is how a bite sent by name reaches the counters.
const engine::ComponentType& DamageCounter::StaticType() {
    static const auto type = engine::TypeBuilder<DamageCounter>("DamageCounter")
                                 .Message("TakeDamage", &DamageCounter::TakeDamage)
                                 .Build();
    return type;
}

// The bounds are half the size of the wall in BuildLevel, 1 by 10 about the origin, so both must
// change together. Height is ignored and the faces count as outside: x = 0.4, z = 4.9 is inside, x
// = 0.5 is not.
bool InsideWall(const engine::Vec3& position) {
    return std::abs(position.x) < 0.5f && std::abs(position.z) < 5.0f;
}

AnimalRig::AnimalRig()
    : serviceSet{.log = &logSink},
      scopedServices(serviceSet),
      physicsWorld(std::make_unique<physics::PhysicsWorld>(engine)),
      navWorld(std::make_unique<navigation::NavWorld>(engine)),
      controllers(std::string(POUNCE_CONTENT_DIR) + "/animators") {
    hero = &engine.CreateGameObject("Hero");
    hero->SetTag("Player");
    hero->transform().localPosition = engine::Vec3(15.0f, 0.0f, 15.0f);
    auto& capsule = hero->AddComponent<physics::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    // Half the height, so the capsule's bottom rests at the object's origin, on the floor.
    capsule.center = engine::Vec3(0.0f, 0.9f, 0.0f);
    damage = &hero->AddComponent<DamageCounter>();
    // Kept across the loads that bring in animals built from scene data.
    engine.DontDestroyOnLoad(*hero);
    navigation::RegisterComponents(registry);
    media::RegisterComponents(registry);
    ai::RegisterComponents(registry);
}

// The worlds go before the engine, as the composition root ends them.
AnimalRig::~AnimalRig() {
    // Reverse of the order of construction, while the engine and the other members still exist.
    navWorld.reset();
    physicsWorld.reset();
}

void AnimalRig::BuildLevel() {
    auto& floor = engine.CreateGameObject("Floor");
    // Half the floor's thickness down, which puts its top at y = 0.
    floor.transform().localPosition = engine::Vec3(0.0f, -0.5f, 0.0f);
    floor.AddComponent<physics::BoxCollider>().size = engine::Vec3(40.0f, 1.0f, 40.0f);
    auto& wall = engine.CreateGameObject("Wall");
    wall.transform().localPosition = engine::Vec3(0.0f, 1.0f, 0.0f);
    wall.AddComponent<physics::BoxCollider>().size = engine::Vec3(1.0f, 2.0f, 10.0f);
    engine.Step(kFrame);  // the physics step that tells which colliders are static
    navigation::NavGeometry geometry;
    // Exactly the floor and the wall: the hero's capsule must not count, and a test adds further
    // colliders only after this call.
    ASSERT_EQ(navigation::AddStaticColliders(engine, geometry), 2);
    ASSERT_TRUE(navWorld->Build(geometry));
}

// Assembled while inactive and switched on last, so tag, pose, clips and controller are all set
// before it first runs.
ai::EnemyAnimal& AnimalRig::SpawnEnemy(const std::string& name, const engine::Vec3& at) {
    auto& object = engine.CreateGameObject(name);
    object.SetActive(false);
    object.SetTag("Enemy");
    object.transform().localPosition = at;
    object.transform().localRotation = engine::QuatFromEuler(engine::Vec3(0.0f, 90.0f, 0.0f));
    object.AddComponent<navigation::NavMeshAgent>().angularSpeed = 360.0f;
    auto& capsule = object.AddComponent<physics::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.2f;
    capsule.center = engine::Vec3(0.0f, 0.6f, 0.0f);
    object.AddComponent<physics::Rigidbody>().isKinematic = true;
    object.AddComponent<media::Animation>().clips = {"Idle", "Walk", "Run", "Attack", "death"};
    object.AddComponent<media::Animator>().controller = controllers.Get("enemy_animal");
    auto& enemy = object.AddComponent<ai::EnemyAnimal>();
    object.SetActive(true);
    return enemy;
}

engine::GameObject& AnimalRig::Marker(const std::string& name, const engine::Vec3& at) {
    auto& object = engine.CreateGameObject(name);
    object.transform().localPosition = at;
    return object;
}

void AnimalRig::LoadObjects(const char* text) {
    const engine::SceneContext context{registry, "prefabs"};
    // The loader keeps the `text` pointer, not a copy, so the string must outlive the load;
    // callers pass literals.
    engine.SetBuildList(
        {{"Level", [context, text](engine::Engine& e) {
              std::vector<std::string> problems;
              engine::SceneData::FromText(text, "Level.json", problems)->Instantiate(e, context, problems);
              // front() is evaluated only when the check fails, so never on an empty list.
              EXPECT_TRUE(problems.empty()) << problems.front();
          }}});
    engine.LoadScene(0);
    engine.Step(kFrame);
}

void AnimalRig::PlaceHero(const engine::Vec3& at) {
    hero->transform().localPosition = at;
}

bool AnimalRig::RunUntil(const std::function<bool()>& done, double seconds,
                         const std::function<void()>& everyFrame) {
    // Time is rounded up to whole frames: 0.02 s runs two. `done` is first asked after a step and
    // after `everyFrame`, so it sees what that callback recorded; with zero seconds nothing runs
    // and the result is false.
    for (double t = 0.0; t < seconds; t += kFrame) {
        engine.Step(kFrame);
        if (everyFrame) everyFrame();
        if (done()) return true;
    }
    return false;
}

void AnimalRig::RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
}

}  // namespace aitest
