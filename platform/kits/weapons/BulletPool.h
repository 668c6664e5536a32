#pragma once
// The spent copies of one bullet template, kept to be fired again, so that a fight in full swing
// builds no objects. Every gun firing the template shares its pool. A shot takes the bullet kept
// longest (put back to the template's state with Engine::RestoreCopy: fields, enabled flags, children)
// or, with none to take, a new copy; a spent bullet is deactivated and kept, up to kKept of them,
// and past that destroyed; a gun may have some made ready when it starts. A bullet that
// something else destroys is simply not kept. A bullet
// spent in this frame is taken from the next one on, when a destruction asked for in this frame
// has taken effect.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}

namespace kits::weapons {

class BulletPool final : public std::enable_shared_from_this<BulletPool> {
  public:
    static constexpr std::size_t kKept = 256;

    explicit BulletPool(engine::GameObject& bulletTemplate);

    // The pool of `bulletTemplate`, made when the first gun fires it.
    static std::shared_ptr<BulletPool> Of(engine::GameObject& bulletTemplate);

    engine::GameObject* bulletTemplate() const { return template_.Get(); }
    // An active bullet at `position` facing `rotation`, named as a copy of the template is.
    // Null, with the engine's error line, when the template cannot be copied.
    engine::GameObject* Take(const engine::Vec3& position, const engine::Quat& rotation);
    // Makes `count` more bullets ready, up to the bound: copies woken once and kept, so that a
    // fight's first volleys build nothing either.
    void Prepare(int count);
    // What a spent bullet of this pool calls once it is deactivated.
    void Keep(engine::GameObject& bullet);
    std::size_t kept() const { return kept_.size(); }

  private:
    struct Kept {
        engine::Ref<engine::GameObject> bullet;
        int64_t frame = 0;  // the frame it was spent in
    };

    bool NamedAsCopy(const engine::GameObject& bullet) const;

    engine::Ref<engine::GameObject> template_;
    std::vector<Kept> kept_;
};

}  // namespace kits::weapons
