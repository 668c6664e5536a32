/*
 * Sets one boolean animator parameter when the object starts; AnimationName must therefore name a
 * parameter, not a clip.
 */
#include "game/play/OnAnimationOnStart.h"

#include "platform/engine/GameObject.h"
#include "platform/media/Animator.h"

namespace game {

const engine::ComponentType& OnAnimationOnStart::StaticType() {
    static const auto type = engine::TypeBuilder<OnAnimationOnStart>("OnAnimationOnStart")
                                 .Field("AnimationName", &OnAnimationOnStart::AnimationName)
                                 .Build();
    return type;
}

void OnAnimationOnStart::Start() {
    // Nothing here sets the parameter back to false, and an object without an animator is left
    // alone.
    if (auto* animator = gameObject().GetComponent<media::Animator>()) animator->SetBool(AnimationName, true);
}

}  // namespace game
