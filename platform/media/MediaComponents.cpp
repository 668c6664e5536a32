#include "platform/media/MediaComponents.h"

#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"

namespace media {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(Animation::StaticType());
    registry.Add(Animator::StaticType());
    registry.Add(AudioSource::StaticType());
}

}  // namespace media
