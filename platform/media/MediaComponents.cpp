/*
 * Registers the four media component types, one Add each; a new media component needs its own line
 * here.
 */
#include "platform/media/MediaComponents.h"

#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/NodeAttachment.h"

namespace media {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(Animation::StaticType());
    registry.Add(Animator::StaticType());
    registry.Add(AudioSource::StaticType());
    registry.Add(NodeAttachment::StaticType());
}

}  // namespace media
