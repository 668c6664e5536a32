#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace render {

// Level 0 becomes 2 and level 7 becomes 3.
void QualitySettings::SetQualityLevel(int level) {
    level_ = std::clamp(level, 2, 3);
}

}  // namespace render
