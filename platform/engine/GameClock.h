#pragma once
// The game clock. Scaled time drives timers, routines and fixed steps; a time scale of 0 stops them
// all while frames go on.
#include <cstdint>

namespace engine {

struct GameClock {
    double time = 0.0;          // scaled seconds since the engine started
    double deltaTime = 0.0;     // scaled length of the current frame
    double unscaledTime = 0.0;  // seconds of frames stepped, whatever the time scale
    double unscaledDeltaTime = 0.0;
    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;         // length of one fixed step, in scaled seconds
    double fixedTime = 0.0;               // scaled time of the last fixed step
    double maximumDeltaTime = 1.0 / 3.0;  // a longer frame is cut to this, so a stall cannot snowball
    int64_t frameCount = 0;

    // Whether scaled time has reached `due`. Frame lengths like 1/60 or 0.1 do not sum exactly
    // in binary; within a microsecond counts, so what is due lands on the frame that reaches its
    // time rather than one frame late.
    bool Reached(double due) const { return due <= time + 1e-6; }
};

}  // namespace engine
