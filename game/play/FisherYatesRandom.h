#pragma once
// A random order without repeats: every index of 0..len-1 once per pass, each pass shuffled anew,
// and a new pass does not start with the value that ended the last one (ten tries at most).
#include <vector>

#include "platform/kits/character/ClipOrder.h"

namespace game {

class FisherYatesRandom final : public kits::character::ClipOrder {
  public:
    int Next(int len) override;

    std::vector<int> randomIndices;
    int randomIndex = 0;  // the next position in randomIndices
    int prevValue = -1;   // the value returned last

  private:
    void Shuffle();
};

}  // namespace game
