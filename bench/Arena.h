#pragma once
// The stage the fight benchmarks share: a headless engine with its physics world and navigation,
// the content's caches installed (models, animator controllers), the kits' component types and
// held input; and the level's pieces built as the game's levels have them: boxes, the navigation
// mesh over them, the bullet template, the hero (walking a circle under held keys with its rifle,
// or carried by code), enemy animals with clips and an animator, on the enemy model or on a bare
// capsule, and enemies' guns.
#include <memory>
#include <string>
#include <vector>

#include "app/pounce/ContentCaches.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputState.h"
#include "platform/kits/ai/EnemyAnimal.h"
#include "platform/kits/weapons/Gun.h"
#include "platform/media/AnimatorControllerCache.h"
#include "platform/navigation/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace bench {

class Arena {
  public:
    static constexpr double kFrame = 1.0 / 60.0;

    Arena();
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    engine::Engine& engine() { return engine_; }

    engine::GameObject& Box(const std::string& name, const engine::Vec3& at, const engine::Vec3& size);
    // Over the static colliders placed so far; false when none could be built.
    bool BuildNavMesh();
    // "bullet_normal 1", read from scene data and inactive, as the level holds it.
    engine::GameObject& BulletTemplate();

    // The player's hero at the origin: a capsule on a body under the third-person controller,
    // with a rifle of infinite ammunition on its "Guns" child. It walks a circle from the next
    // frame on (forward held while the camera turns), firing the rifle when `fires`.
    engine::GameObject& WalkingHero(bool fires);
    // A hero moved only by code: a kinematic capsule tagged "Player", `at` its feet.
    engine::GameObject& CarriedHero(const engine::Vec3& at);

    // An enemy animal, inactive until `Wake`: agent, kinematic capsule, the legacy clips and the
    // enemy animals' animator, on the enemy model when `modelled`; walking `waypoints` in turn,
    // or wandering round `home` without any.
    ai::EnemyAnimal& EnemyAnimal(const std::string& name, const engine::Vec3& home,
                                 const std::vector<engine::Vec3>& waypoints, bool modelled);
    // A gun as the level's enemies carry one, on a "Gun Controller" child of `holder` at `at`:
    // aimed and fired by a ShooterAI, 1.5 shots a second, 2.5 degrees of scatter, 40 m/s bullets
    // of 1 damage, with the bullets it has in the air made ready.
    kits::weapons::Gun& EnemyGun(engine::GameObject& holder, const engine::Vec3& at, int seed);

    // One frame: the camera turned when a hero walks, the input read, the engine stepped.
    void Frame();

  private:
    services::CaptureLogSink log_;
    services::ServiceSet serviceSet_{.log = &log_};
    services::ScopedServices scopedServices_{serviceSet_};
    input::InputState input_;
    input::InputState* previousInput_;
    pounce::ContentCaches caches_;
    media::AnimatorControllerCache controllers_;
    engine::ComponentRegistry registry_;
    engine::Engine engine_;
    physics::PhysicsWorld physics_{engine_};
    navigation::NavWorld navigation_{engine_};
    engine::GameObject* bulletTemplate_ = nullptr;
    engine::GameObject* camera_ = nullptr;  // turned each frame while a hero walks
};

}  // namespace bench
