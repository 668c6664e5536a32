/*
 * Fetches the mixer or clip cache from the installed AudioSet, by member pointer and label.
 */
#include "platform/media/AudioSet.h"

namespace media {

AudioMixer& Mixer() {
    return ScopedAudio::Require(&AudioSet::mixer, "the audio mixer");
}

AudioClipCache& Clips() {
    return ScopedAudio::Require(&AudioSet::clips, "the audio clip cache");
}

}  // namespace media
