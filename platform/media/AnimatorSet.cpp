/*
 * Finds the controller cache through the currently installed animator set.
 */
#include "platform/media/AnimatorSet.h"

namespace media {

AnimatorControllerCache& Controllers() {
    return ScopedAnimators::Require(&AnimatorSet::controllers, "the animator controller cache");
}

}  // namespace media
