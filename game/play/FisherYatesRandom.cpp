/*
 * Next keeps a table of indices, a position and the last value between calls; it shuffles when the
 * position is 0, then hands out entries in turn.
 */
#include "game/play/FisherYatesRandom.h"

#include <cstddef>
#include <utility>

#include "platform/engine/Random.h"

namespace game {

int FisherYatesRandom::Next(int len) {
    if (len < 2) return 0;
    if (static_cast<int>(randomIndices.size()) != len) {
        randomIndices.resize(static_cast<size_t>(len));
        for (int i = 0; i < len; ++i)
            randomIndices[static_cast<size_t>(i)] = i;
    }
    // A table that shrank can leave the position past its end; it wraps like the end of a pass.
    if (randomIndex >= len) randomIndex = 0;
    if (randomIndex == 0) {
        // The cap bounds the loop. With 2 entries, each shuffle repeats the last value half the
        // time, so ten failures are about 1 in 1024.
        constexpr int kMaxShuffles = 10;
        int shuffles = 0;
        do {
            Shuffle();
        } while (++shuffles < kMaxShuffles && randomIndices.front() == prevValue);
    }
    const int value = randomIndices[static_cast<size_t>(randomIndex)];
    randomIndex = (randomIndex + 1) % len;
    prevValue = value;
    return value;
}

void FisherYatesRandom::Shuffle() {
    const int len = static_cast<int>(randomIndices.size());
    for (int i = 0; i + 1 < len; ++i) {
        // The upper bound is exclusive: with 3 entries, i = 0 draws from 0 to 2 and i = 1 from 1
        // to 2.
        const int j = engine::Random::Range(i, len);
        if (i != j) std::swap(randomIndices[static_cast<size_t>(i)], randomIndices[static_cast<size_t>(j)]);
    }
}

}  // namespace game
