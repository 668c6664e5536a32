#pragma once
// The hands of the autoplay player in a fight. Each frame it looks at the level as a player sees
// it (the hero, the living enemies, what stands between them, the gun in hand) and answers only
// with the controls a person has: the move keys and sprint, the mouse to look and aim, the left
// button to fire, the right button to switch guns, R to reload, Space to jump when stuck. It walks
// the navigation mesh toward the nearest enemy, stops where it has a clear shot, turns the camera
// (and with it the gun) onto the enemy's chest and fires while the aim holds.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/input/InputState.h"
#include "platform/input/Key.h"

namespace game {
class MyEnemyDamage;
class TPCamera;
}  // namespace game

namespace kits::weapons {
class Gun;
class WeaponController;
}  // namespace kits::weapons

namespace pounce {

class AutoplayPilot {
  public:
    AutoplayPilot(engine::Engine& engine, input::InputState& input) : engine_(engine), input_(input) {}

    // One frame of fighting; `fight` false lets go of everything (a player standing still).
    void Fly(bool fight);
    // Lets go of every key and button it holds.
    void LetGo();

  private:
    struct View {
        engine::GameObject* hero = nullptr;
        game::TPCamera* camera = nullptr;
        kits::weapons::WeaponController* weapons = nullptr;
        kits::weapons::Gun* gun = nullptr;
        engine::GameObject* muzzle = nullptr;
        bool canWalk = true;   // a kinematic hero stands where it was put
        bool freeLook = true;  // the look input turns the camera
    };

    bool Look(View& view);
    game::MyEnemyDamage* NearestEnemy(const engine::Vec3& from) const;
    // Whether a ray from `from` reaches the enemy before anything else.
    bool ClearShot(const engine::Vec3& from, const game::MyEnemyDamage& enemy) const;
    void Walk(const View& view, const engine::Vec3& goal, bool hurry);
    void Steer(const View& view, const engine::Vec3& way, bool hurry);
    void StandStill();
    void Shoot(const View& view, const game::MyEnemyDamage& enemy);
    void LookToward(const View& view, float yaw, float pitch);
    void TendTheGun(const View& view, bool enemyInSight);
    void Hold(input::Key key, bool down);
    void Tap(input::Key key);

    engine::Engine& engine_;
    input::InputState& input_;
    std::vector<engine::Vec3> path_;
    double pathTime_ = -1.0;  // game time the path was planned
    engine::Vec3 lastPlace_{0.0f};
    double lastPlaceTime_ = 0.0;
    double unstickUntil_ = -1.0;
    bool switched_ = false;
    bool firing_ = false;
    std::vector<input::Key> held_;
    std::vector<input::Key> tapped_;  // let go in the next frame
};

}  // namespace pounce
