/*
 * Hands out the picture cache of the currently installed set.
 */
#include "platform/ui/PictureSet.h"

namespace ui {

PictureCache& Pictures() {
    return ScopedPictures::Require(&PictureSet::pictures, "the picture cache");
}

}  // namespace ui
