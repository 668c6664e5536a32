/*
 * Fires bullets at a steady rate from a clip that refills over time. Fire checks the reload, the
 * cadence and the ammo in that order, takes a bullet from the template's shared pool, sets it up
 * and launches it along a scattered direction. Reload only starts the wait; Update ends it and
 * fills the clip, and also lets the recoil die down. Times are absolute readings of the engine
 * clock.
 */
#include "platform/kits/weapons/Gun.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/weapons/Bullet.h"
#include "platform/kits/weapons/BulletPool.h"
#include "platform/media/AudioSource.h"
#include "platform/services/Services.h"
#include "platform/ui/PictureSet.h"

namespace kits::weapons {

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

const engine::ComponentType& Gun::StaticType() {
    static const auto type = engine::TypeBuilder<Gun>("Gun")
                                 .Field("clipSize", &Gun::clipSize)
                                 .Field("ammo", &Gun::ammo)
                                 .Field("infiniteAmmo", &Gun::infiniteAmmo)
                                 .Field("reloadTime", &Gun::reloadTime)
                                 .Field("fireRate", &Gun::fireRate)
                                 .Field("damage", &Gun::damage)
                                 .Field("spread", &Gun::spread)
                                 .Field("recoilKick", &Gun::recoilKick)
                                 .Field("recoilRecovery", &Gun::recoilRecovery)
                                 .Field("bulletSpeed", &Gun::bulletSpeed)
                                 .Field("bulletLifeTime", &Gun::bulletLifeTime)
                                 .Field("bulletTemplate", &Gun::bulletTemplate)
                                 .Field("muzzle", &Gun::muzzle)
                                 .Field("seed", &Gun::seed)
                                 .Field("icon", &Gun::icon)
                                 .Field("preparedBullets", &Gun::preparedBullets)
                                 .Operation("Reload", &Gun::Reload)
                                 .Build();
    return type;
}

engine::Vec3 Gun::MuzzlePosition() const {
    const engine::GameObject* from = muzzle.Get();
    return from != nullptr ? from->transform().position() : transform().position();
}

engine::Vec3 Gun::AimDirection() const {
    const engine::GameObject* from = muzzle.Get();
    return from != nullptr ? from->transform().forward() : transform().forward();
}

// A xorshift generator, seeded at first use; the same seed gives the same sequence of shots. Zero
// means unseeded, and a zero state would also stay zero for good. The low 8 bits are dropped
// because a float holds 24 bits exactly, which keeps the result in [0, 1), below 1.
float Gun::NextUnit() {
    if (random_ == 0) random_ = static_cast<uint32_t>(seed) * 2654435761u + 0x6D2B79F5u;
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

// Even over the cone's disc, not bunched at its centre.
engine::Vec3 Gun::Scatter(const engine::Vec3& direction) {
    // `spread` is the cone's half angle in degrees. The square root evens out the area: a draw of
    // 0.25 gives half the spread, so a quarter of the shots fall in the inner half, which is a
    // quarter of the disc.
    const float off = spread * std::sqrt(NextUnit()) * kPi / 180.0f;
    const float around = 2.0f * kPi * NextUnit();
    const engine::Vec3 side =
        std::abs(direction.y) < 0.99f ? engine::Vec3(0.0f, 1.0f, 0.0f) : engine::Vec3(1.0f, 0.0f, 0.0f);
    const engine::Vec3 a = glm::normalize(glm::cross(direction, side));
    const engine::Vec3 b = glm::cross(direction, a);
    const engine::Vec3 tilt = a * std::cos(around) + b * std::sin(around);
    return glm::normalize(direction * std::cos(off) + tilt * std::sin(off));
}

bool Gun::Fire(engine::GameObject* shooter) {
    engine::Engine& engine = gameObject().engine();
    if (reloading() || !engine.clock().Reached(nextShotTime_)) return false;
    if (!infiniteAmmo && ammo <= 0) {
        Reload();
        return false;
    }
    engine::GameObject* original = bulletTemplate.Get();
    if (original == nullptr) {
        services::LogError("Gun on '" + gameObject().Path() + "': no bullet template to fire");
        // An infinite time is not reached, so the gun stays silent and the error is logged once,
        // not at each attempt.
        nextShotTime_ = std::numeric_limits<double>::infinity();
        return false;
    }
    // Looked up again only when the template has changed; holding the pool also keeps its spare
    // bullets alive.
    if (!pool_ || pool_->bulletTemplate() != original) pool_ = BulletPool::Of(*original);
    engine::GameObject* shot = pool_->Take(MuzzlePosition(), transform().rotation());
    if (shot == nullptr) {
        // The engine said why; once is enough.
        nextShotTime_ = std::numeric_limits<double>::infinity();
        return false;
    }
    const engine::Vec3 direction = Scatter(AimDirection());
    Bullet* bullet = shot->GetComponent<Bullet>();
    if (bullet == nullptr) bullet = &shot->AddComponent<Bullet>();
    // Set on every shot, since a reused bullet has been put back to the template's values, and
    // before Launch, which reads `lifeTime`.
    bullet->damage = damage;
    bullet->speed = bulletSpeed;
    bullet->lifeTime = bulletLifeTime;
    bullet->Launch(direction, shooter, pool_);
    // Held fire keeps its cadence: a shot that came late by part of a frame does not delay the next.
    const double now = engine.clock().time;
    // With 10 shots a second and a shot due at 1.00 but fired at 1.01 in a 0.016 s frame, the next
    // is due at 1.10, not 1.11. After a longer pause the count starts from now, so missed shots
    // are not made up in a burst.
    const double base = now - nextShotTime_ < engine.clock().deltaTime ? nextShotTime_ : now;
    nextShotTime_ = base + 1.0 / std::max(fireRate, 0.01f);
    recoil += recoilKick;
    if (media::AudioSource* sound = gameObject().GetComponent<media::AudioSource>())
        sound->PlayOneShot(sound->clip);
    // The last round starts the reload at once, without waiting for another pull.
    if (!infiniteAmmo && --ammo == 0) Reload();
    return true;
}

void Gun::Start() {
    engine::GameObject* original = bulletTemplate.Get();
    if (preparedBullets <= 0 || original == nullptr) return;
    pool_ = BulletPool::Of(*original);
    pool_->Prepare(preparedBullets);
}

void Gun::Reload() {
    // A partly used clip may be reloaded; a full or infinite one is left alone, and a reload under
    // way is not restarted.
    if (reloading() || infiniteAmmo || ammo >= clipSize) return;
    reloadProgress = 1.0f;
    reloadDoneAt_ = gameObject().engine().clock().time + std::max(reloadTime, 0.0f);
}

void Gun::Update() {
    const engine::GameClock& clock = gameObject().engine().clock();
    recoil = std::max(0.0f, recoil - recoilRecovery * static_cast<float>(clock.deltaTime));
    if (!reloading()) return;
    if (clock.Reached(reloadDoneAt_)) {
        reloadProgress = 0.0f;
        ammo = clipSize;
        return;
    }
    // The share of the wait still ahead, falling from 1 to 0: with a `reloadTime` of 2 s and 0.5 s
    // left it is 0.25. The lower bound avoids dividing by zero.
    reloadProgress = static_cast<float>((reloadDoneAt_ - clock.time) / std::max(reloadTime, 0.01f));
}

}  // namespace kits::weapons
