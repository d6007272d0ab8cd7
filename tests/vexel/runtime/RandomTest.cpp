#include "vexel/runtime/Random.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Random, SameSeedGivesSameSequence) {
    vexel::Random a(42), b(42), c(43);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
}

TEST(Random, MatchesReferencePcg32Output) {
    // First outputs of the reference pcg32 demo (seed 42, stream 54).
    vexel::Random r(42u, 54u);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t e : expected) EXPECT_EQ(r.next(), e);
}

TEST(Random, RangesStayInsideTheirBounds) {
    vexel::Random r(7);
    for (int i = 0; i < 10000; ++i) {
        int32_t v = r.range(-3, 5);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 5);
        ASSERT_LT(r.below(9), 9u);
        double u = r.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(r.below(0), 0u);
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(5, 1), 5);
}

TEST(Random, ShuffleWithTheSharedSourceIsAPermutation) {
    std::vector<int> v(50);
    std::iota(v.begin(), v.end(), 0);
    vexel::Random r(1);
    auto shuffled = v;
    std::shuffle(shuffled.begin(), shuffled.end(), r);
    EXPECT_NE(shuffled, v);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, v);
}

}  // namespace
