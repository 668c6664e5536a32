// The run's random numbers: the same seed gives the same sequence, and ranges hold their bounds
// with every value reachable.
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    // The generator's state is shared by the whole program, so each draw seeds it again and does
    // not depend on earlier draws.
    const auto draw = [](uint64_t seed) {
        engine::Random::InitState(seed);
        std::vector<uint32_t> values;
        for (int i = 0; i < 8; ++i)
            values.push_back(engine::Random::NextBits());
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(RandomTest, RangesStayWithinTheirBoundsAndReachEveryValue) {
    engine::Random::InitState(7);
    std::array<int, 5> seen{};
    for (int i = 0; i < 5000; ++i) {
        const int value = engine::Random::Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        // Shifts the values -2 to 2 onto the indices 0 to 4.
        ++seen[static_cast<size_t>(value + 2)];
    }
    // 5000 draws over five values average 1000 each, so 800 leaves room for chance.
    for (int count : seen)
        EXPECT_GT(count, 800) << "roughly a fifth each";
    // An empty or reversed range gives its first bound.
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
    EXPECT_EQ(engine::Random::Range(4, 1), 4);
    for (int i = 0; i < 1000; ++i) {
        const float f = engine::Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        // The upper bound may be reached here, unlike with integers.
        ASSERT_LE(f, 2.5f);
    }
}

}  // namespace
