#pragma once
// How far an Animator's cross-fade has come: what a pose sampler weighs the current and the next
// state's poses by.
namespace media {

struct AnimatorTransitionInfo {
    double normalizedTime = 0.0;  // 0 at the fade's start, 1 at its end; 0 when none runs
    double duration = 0.0;        // seconds; 0 when none runs
};

}  // namespace media
