#pragma once
// One gun: a magazine of `clipSize` rounds (or infinite ammunition), `fireRate` shots a second,
// each a bullet of `bulletTemplate`'s pool (BulletPool) sent from `muzzle` (the gun's own object
// without one) along its forward axis, scattered within `spread` degrees. An empty magazine
// reloads on its own; a reload takes `reloadTime` seconds, while `reloadProgress` runs from 1
// down to 0. Every shot kicks `recoil` up by `recoilKick` degrees, which settles at
// `recoilRecovery` degrees a second: the camera reads it to kick the view. A shot plays the
// AudioSource on the gun's object once, if it has one.
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}
namespace ui {
class Texture2D;
}

namespace kits::weapons {

class BulletPool;

class Gun final : public engine::Component {
    POUNCE_COMPONENT(Gun)

  public:
    std::shared_ptr<const ui::Texture2D> icon;  // the HUD's picture of the gun; may be absent
    int clipSize = 30;
    int ammo = 30;
    bool infiniteAmmo = false;
    float reloadTime = 1.5f;
    float reloadProgress = 0.0f;  // 1 when a reload starts, 0 when done (and when not reloading)
    float fireRate = 8.0f;        // shots a second
    int damage = 10;
    float spread = 1.5f;  // degrees from the aim, at most
    float recoilKick = 1.2f;
    float recoilRecovery = 10.0f;
    float recoil = 0.0f;
    float bulletSpeed = 80.0f;
    float bulletLifeTime = 2.0f;
    engine::Ref<engine::GameObject> bulletTemplate;  // "bullet_normal 1", whose copies the shots are
    engine::Ref<engine::GameObject> muzzle;
    int seed = 1;  // of the scatter: the same shots land the same way in every run
    // Bullets the gun has its template's pool make ready when it starts: about what it has in
    // the air at once (fireRate times bulletLifeTime), so that firing builds none.
    int preparedBullets = 0;

    // One shot if the gun is ready (not reloading, not cooling down, a round left), on behalf
    // of `shooter`. An empty magazine starts a reload instead.
    bool Fire(engine::GameObject* shooter);
    // Starts a reload unless one runs, the magazine is full or the ammunition is infinite.
    void Reload();
    bool reloading() const { return reloadProgress > 0.0f; }
    // Where the next shot leaves from and goes.
    engine::Vec3 MuzzlePosition() const;
    engine::Vec3 AimDirection() const;

    void Start() override;
    void Update() override;

  private:
    engine::Vec3 Scatter(const engine::Vec3& direction);
    float NextUnit();

    std::shared_ptr<BulletPool> pool_;  // of bulletTemplate, as of the last shot
    double nextShotTime_ = 0.0;
    double reloadDoneAt_ = 0.0;
    uint32_t random_ = 0;
};

}  // namespace kits::weapons
