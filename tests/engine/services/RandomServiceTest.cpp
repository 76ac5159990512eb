/*
 * Checks that RandomService repeats its sequence for a given seed, keeps to its ranges, and is the
 * source behind the Random facade of a World. Most cases compare two generators draw by draw, so
 * both sides must make the same calls in the same order.
 */
#include "engine/services/RandomService.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/Services.h"

using namespace engine;

TEST(RandomServiceTest, SameSeedSameSequence) {
    RandomService a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Two seeds may agree on single draws by chance, so one difference in a hundred is enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(RandomServiceTest, RangesStayInBounds) {
    RandomService r(7);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // Integer ranges leave out the upper bound, so this gives -3 to 2, while float ranges may
        // include both ends. The argument type alone decides which rule applies.
        const int n = r.Range(-3, 3);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 3);
        sawMin |= n == -3;
        sawMaxMinusOne |= n == 2;
        const float f = r.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(RandomServiceTest, FacadeUsesTheWorldsSeededSource) {
    LocalServicesOptions options;
    options.seed = 99;
    WorldOptions wo;
    wo.services = std::make_unique<Services>(Services::Local(options));
    World world(std::move(wo));
    // Matches only while building the World draws nothing from the seeded source.
    RandomService expected(99);
    EXPECT_EQ(Random::Range(0, 100), expected.Range(0, 100));
    EXPECT_FLOAT_EQ(Random::value(), expected.value());
    // Two draws have been made by now, so a match shows that the sequence restarts.
    Random::InitState(99);
    RandomService again(99);
    EXPECT_EQ(Random::Range(0, 100), again.Range(0, 100));
}
