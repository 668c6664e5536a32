#include "platform/media/MediaComponents.h"

#include "platform/media/Animation.h"

namespace media {

void RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Add(Animation::StaticType());
}

}  // namespace media
