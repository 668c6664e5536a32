#pragma once

namespace media {

// The one listener of the game's sound: its volume and the global pause of every audio source.
struct AudioListener {
    static inline float volume = 1.0f;
    static inline bool pause = false;
};

}  // namespace media
