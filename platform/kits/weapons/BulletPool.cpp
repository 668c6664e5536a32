/*
 * Recycles bullets through a list ordered by when they were put in. Keep appends spent ones,
 * Prepare appends fresh ones, and Take searches from the front before it falls back on a new copy.
 * Entries are weak handles that may have died or been reactivated meanwhile, so they are checked
 * when taken rather than kept up to date. Pools are found by template in a shared list that does
 * not keep them alive.
 */
#include "platform/kits/weapons/BulletPool.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace kits::weapons {

namespace {

constexpr std::string_view kCopySuffix = "(Clone)";

// Every pool in use, once each: a pool lives while a gun or a bullet holds it.
std::vector<std::weak_ptr<BulletPool>>& Pools() {
    static std::vector<std::weak_ptr<BulletPool>> pools;
    return pools;
}

}  // namespace

BulletPool::BulletPool(engine::GameObject& bulletTemplate) : template_(&bulletTemplate) {
    kept_.reserve(kKept);
}

std::shared_ptr<BulletPool> BulletPool::Of(engine::GameObject& bulletTemplate) {
    auto& pools = Pools();
    // Dropping expired pools first is what lets the loop below use the result of lock() without a
    // null test.
    std::erase_if(pools, [](const std::weak_ptr<BulletPool>& pool) { return pool.expired(); });
    for (const auto& held : pools) {
        auto pool = held.lock();
        if (pool->bulletTemplate() == &bulletTemplate) return pool;
    }
    auto pool = std::make_shared<BulletPool>(bulletTemplate);
    pools.push_back(pool);
    return pool;
}

// Compares in place, without building the expected string: for a template \"Round\" the name must
// have 5 + 7 = 12 characters, start with \"Round\" and end with the suffix. The template must
// still exist.
bool BulletPool::NamedAsCopy(const engine::GameObject& bullet) const {
    const std::string_view name = bullet.name();
    const std::string_view original = template_->name();
    return name.size() == original.size() + kCopySuffix.size() && name.starts_with(original) &&
           name.ends_with(kCopySuffix);
}

engine::GameObject* BulletPool::Take(const engine::Vec3& position, const engine::Quat& rotation) {
    engine::GameObject* original = template_.Get();
    if (original == nullptr) return nullptr;
    engine::Engine& engine = original->engine();
    const int64_t frame = engine.clock().frameCount;
    // Kept longest first, so bullets made ready fly in the order they were made; those kept in
    // this frame are passed over.
    for (std::size_t i = 0; i < kept_.size();) {
        if (kept_[i].frame >= frame) {
            ++i;
            continue;
        }
        engine::GameObject* bullet = kept_[i].bullet.Get();
        // The entry goes whatever happens next, so a dead or unusable bullet is not met again. The
        // following one slides into index i, which is why i does not advance.
        kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
        // Gone, or taken into use again by someone else.
        if (bullet == nullptr || bullet->activeSelf()) continue;
        if (!engine.RestoreCopy(*bullet, *original)) {
            engine.Destroy(*bullet);
            continue;
        }
        if (!NamedAsCopy(*bullet)) bullet->SetName(original->name() + std::string(kCopySuffix));
        // Placed while still inactive, so that whatever wakes on activation finds the bullet at
        // its new position.
        bullet->transform().SetPosition(position);
        bullet->transform().SetRotation(rotation);
        bullet->SetActive(true);
        return bullet;
    }
    engine::GameObject* bullet = engine.Instantiate(*original, position, rotation);
    if (bullet != nullptr) bullet->SetActive(true);
    return bullet;
}

void BulletPool::Prepare(int count) {
    engine::GameObject* original = template_.Get();
    if (original == nullptr) return;
    engine::Engine& engine = original->engine();
    const engine::Transform& at = original->transform();
    // The count is added to what is already kept, so several guns sharing a template each
    // contribute theirs, until the pool holds 256.
    for (int i = 0; i < count && kept_.size() < kKept; ++i) {
        engine::GameObject* bullet = engine.Instantiate(*original, at.position(), at.rotation());
        if (bullet == nullptr) return;
        // Awake now rather than at its first shot; no step passes while it is active.
        bullet->SetActive(true);
        bullet->SetActive(false);
        // Deactivation did not store the bullet, because it has no pool before its Launch, so it
        // is added here. Dating it one frame back lets Take use it at once: in frame 10 it carries
        // 9, which passes the `frame >= 10` test.
        kept_.push_back({bullet, engine.clock().frameCount - 1});
    }
}

void BulletPool::Keep(engine::GameObject& bullet) {
    // Stale entries are cleared out only when the list is full, before a usable bullet is given
    // up.
    if (kept_.size() == kKept)
        std::erase_if(kept_, [](const Kept& kept) { return !kept.bullet || kept.bullet->activeSelf(); });
    if (kept_.size() == kKept) {
        bullet.engine().Destroy(bullet);
        return;
    }
    kept_.push_back({&bullet, bullet.engine().clock().frameCount});
}

}  // namespace kits::weapons
