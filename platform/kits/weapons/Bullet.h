#pragma once
// A shot in flight, on a copy of the gun's bullet template. Each physics step it flies on and
// casts the stretch it covers, so nothing fast slips through a thin wall; what it meets first
// (the shooter's own colliders aside) takes its damage through the DamageManager there, and the
// bullet stops on the spot, so trigger volumes on it (the game's own bullet damage) meet the
// target too, and is spent `hitLinger` seconds later. Unspent, it is spent `lifeTime` after its
// launch. A spent bullet of a pool is deactivated and goes back to it, as does one that anything
// else deactivates; one without a pool is destroyed.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace physics {
class Collider;
}

namespace kits::weapons {

class BulletPool;

class Bullet final : public engine::Component {
    POUNCE_COMPONENT(Bullet)

  public:
    float speed = 80.0f;  // m/s
    float lifeTime = 2.0f;
    float hitLinger = 0.06f;
    int damage = 10;

    // Sent off by a gun: from where it stands along `direction`, on behalf of `shooter`, to go
    // back to `pool` when spent. Whatever an earlier flight left (a hit, a shooter) is gone.
    void Launch(const engine::Vec3& direction, engine::GameObject* shooter,
                std::shared_ptr<BulletPool> pool = nullptr);

    bool hit() const { return hit_; }
    // Whether it goes back to a gun's pool when spent or deactivated.
    bool pooled() const { return pool_ != nullptr; }
    engine::GameObject* shooter() const { return shooter_.Get(); }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

  private:
    bool IsShooters(const physics::Collider& collider) const;

    engine::Vec3 direction_{0.0f, 0.0f, 1.0f};
    engine::Ref<engine::GameObject> shooter_;
    bool hit_ = false;
    bool launched_ = false;
    double spentAt_ = 0.0;
    std::shared_ptr<BulletPool> pool_;
};

}  // namespace kits::weapons
