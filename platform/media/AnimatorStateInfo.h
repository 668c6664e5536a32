#pragma once
// What an Animator tells about one of its states at the moment it is asked. The name is a view
// into the controller, valid while the animator keeps that controller.
#include <string_view>

namespace media {

struct AnimatorStateInfo {
    std::string_view name;  // empty for no state
    // Clip lengths played so far: past 1 once a clip that does not loop has ended; for a looping
    // clip the whole part counts the loops done.
    double normalizedTime = 0.0;
    double length = 0.0;  // seconds of the state's clip
    bool loop = false;
    double speed = 1.0;  // the state's own multiplier

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace media
