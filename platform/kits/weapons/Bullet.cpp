/*
 * Moves a shot by ray casts instead of relying on its collider. Launch sets the course and the
 * time of expiry, FixedUpdate flies and looks for a hit, and Update retires the bullet once the
 * clock reaches `spentAt_`. A hit does not retire it directly but moves `spentAt_` to a short
 * while ahead, so both endings take the same path. Deactivating a pooled bullet leads to
 * OnDisable, which returns it to its pool.
 */
#include "platform/kits/weapons/Bullet.h"

#include <glm/geometric.hpp>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/weapons/BulletPool.h"
#include "platform/kits/weapons/DamageManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kits::weapons {

namespace {

// A shot passes through at most this many of its shooter's own colliders in one step.
constexpr int kMaxPassThrough = 4;

}  // namespace

const engine::ComponentType& Bullet::StaticType() {
    static const auto type = engine::TypeBuilder<Bullet>("Bullet")
                                 .Field("speed", &Bullet::speed)
                                 .Field("lifeTime", &Bullet::lifeTime)
                                 .Field("hitLinger", &Bullet::hitLinger)
                                 .Field("damage", &Bullet::damage)
                                 .Build();
    return type;
}

// Set `lifeTime` before calling, since the expiry is worked out here; speed and damage are read
// later, in flight. `direction` need not be of unit length but must not be zero, as it is
// normalized.
void Bullet::Launch(const engine::Vec3& direction, engine::GameObject* shooter,
                    std::shared_ptr<BulletPool> pool) {
    direction_ = glm::normalize(direction);
    shooter_ = shooter;
    hit_ = false;
    launched_ = true;
    spentAt_ = gameObject().engine().clock().time + lifeTime;
    pool_ = std::move(pool);
    transform().SetRotation(glm::quatLookAtLH(direction_, engine::Vec3(0.0f, 1.0f, 0.0f)));
}

// A bullet placed without a gun lives its lifeTime from its first frame.
void Bullet::Start() {
    // A launched bullet already has its expiry, and this must not push it back.
    if (!launched_) spentAt_ = gameObject().engine().clock().time + lifeTime;
    launched_ = true;
}

void Bullet::Update() {
    if (!gameObject().engine().clock().Reached(spentAt_)) return;
    if (pool_) {
        gameObject().SetActive(false);
    } else {
        gameObject().engine().Destroy(gameObject());
    }
}

void Bullet::OnDisable() {
    // The pool reference is cleared before Keep runs, so one flight hands the bullet back once at
    // most. The local copy keeps the pool alive during the call, even if this bullet held the last
    // reference.
    if (auto pool = std::exchange(pool_, nullptr)) pool->Keep(gameObject());
}

// The shooter's own: its subtree and the objects it hangs under (the hero around its gun), what
// shares its hit points (the enemy a gun sits on) and the body it rides.
bool Bullet::IsShooters(const physics::Collider& collider) const {
    engine::GameObject* shooter = shooter_.Get();
    if (shooter == nullptr) return false;
    engine::GameObject& object = collider.gameObject();
    for (engine::Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        if (&at->gameObject() == shooter) return true;
    }
    // Going up, only the ancestors themselves count, not their other children.
    for (engine::Transform* at = shooter->transform().parent(); at != nullptr; at = at->parent()) {
        if (&at->gameObject() == &object) return true;
    }
    const DamageManager* own = DamageManager::Of(*shooter);
    // Without the null test, two objects that both lack hit points would compare equal, and plain
    // scenery would pass for the shooter's.
    if (own != nullptr && DamageManager::Of(object) == own) return true;
    const physics::Rigidbody* ridden = nullptr;
    // Stops at the nearest body at or above the shooter.
    for (engine::Transform* at = &shooter->transform(); at != nullptr && ridden == nullptr; at = at->parent())
        ridden = at->gameObject().GetComponent<physics::Rigidbody>();
    return ridden != nullptr && physics::PhysicsWorld::AttachedBodyOf(collider) == ridden;
}

void Bullet::FixedUpdate() {
    if (hit_) return;
    const physics::PhysicsWorld* world = physics::PhysicsWorld::Of(gameObject().engine());
    const float dt = static_cast<float>(gameObject().engine().clock().fixedDeltaTime);
    engine::Vec3 from = transform().position();
    float left = speed * dt;
    // Each pass casts the rest of the step. At 80 m/s and a 0.02 s step that is 1.6 m; an own
    // collider met at 0.3 m moves the start on by 0.31 and leaves 1.29 for the next cast. Without
    // a physics world the bullet just flies.
    for (int pass = 0; world != nullptr && pass <= kMaxPassThrough; ++pass) {
        const auto met = world->Raycast(from, direction_, left);
        if (!met) break;
        engine::GameObject& other = met->collider->gameObject();
        if (IsShooters(*met->collider)) {
            // Just past the shooter's surface, and on.
            const float skip = met->distance + 0.01f;
            from += direction_ * skip;
            left -= skip;
            if (left <= 0.0f) break;
            continue;
        }
        hit_ = true;
        transform().SetPosition(met->point);
        if (DamageManager* target = DamageManager::Of(other)) target->ApplyDamage(damage, shooter_.Get());
        // Replaces the expiry set at launch, whether that was sooner or later.
        spentAt_ = gameObject().engine().clock().time + hitLinger;
        return;
    }
    // Measured from the unchanged transform, not from `from`, so passing through own colliders
    // adds no distance.
    transform().SetPosition(transform().position() + direction_ * (speed * dt));
}

}  // namespace kits::weapons
