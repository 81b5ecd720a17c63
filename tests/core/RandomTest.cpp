/*
 * Compares MTRand word for word with std::mt19937, then checks how the game and effects streams
 * turn those words into floats, integers and vectors. Both streams are global state, so a test
 * seeds them before it draws. Many tests keep a reference generator in step, which also shows how
 * many words each kind of draw uses up.
 */
#include "core/math/Random.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Seed 199406: draw 565 (counting from 0) is 4294967221, one of the 128
// largest words, whose float draw rounds to exactly 1.0.
constexpr int32_t kTopSeed = 199406;
constexpr int kTopPosition = 565;

// The product is a double and is rounded once, to float. For 4294967221 it is 1 - 75/2^32, nearer
// to 1 than to the next float down, 1 - 256/2^32.
float Expected(uint32_t word) { return static_cast<float>(word * (1.0 / 4294967296.0)); }

void SkipGame(int n) {
  for (int i = 0; i < n; ++i) RandGameU32();
}

}  // namespace

TEST(MTRand, DefaultSeedGivesThePublishedSequence) {
  MTRand g;
  const uint32_t first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (uint32_t e : first) EXPECT_EQ(g.NextU32(), e);
  // Five words are already drawn, so 9994 more make the next one number 10000.
  for (int i = 5; i < 9999; ++i) g.NextU32();
  EXPECT_EQ(g.NextU32(), 4123659995u);  // the 10000th word of the reference generator
}

TEST(MTRand, MatchesTheReferenceAcrossRegenerations) {
  for (uint32_t seed : {0u, 1u, 123u, 0x80000000u, 0xFFFFFFFFu}) {
    MTRand g;
    g.Seed(seed);
    std::mt19937 ref(seed);
    // 624 words per regeneration: cover the first three boundaries.
    for (int i = 0; i < 3 * 624 + 5; ++i) ASSERT_EQ(g.NextU32(), ref()) << "seed " << seed << " draw " << i;
  }
}

TEST(MTRand, ReseedingMidwayRestartsTheSequence) {
  MTRand g;
  // Stops inside a block of 624 words, so Seed must also drop the 324 words left in it.
  for (int i = 0; i < 300; ++i) g.NextU32();
  g.Seed(77);
  std::mt19937 ref(77);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(g.NextU32(), ref()) << "draw " << i;
}

TEST(MTRand, CopiesDrawIndependently) {
  MTRand a;
  a.Seed(9);
  a.NextU32();
  MTRand b = a;
  const uint32_t fromA = a.NextU32();
  EXPECT_EQ(b.NextU32(), fromA);
  for (int i = 0; i < 700; ++i) a.NextU32();  // a regenerates; b must not see it
  std::mt19937 ref(9);
  // One word was drawn before the copy and one by b itself.
  ref.discard(2);
  EXPECT_EQ(b.NextU32(), ref());
}

TEST(MTRand, FloatDrawIsTheWordTimesTwoToTheMinus32) {
  MTRand g;
  EXPECT_EQ(g.NextFloat(), Expected(3499211612u));
  EXPECT_EQ(g.NextFloat(), Expected(581869302u));
}

TEST(RandomStreams, GameAndEffectsStreamsAreIndependent) {
  SeedGameRand(42);
  SeedFxRand(42);
  std::mt19937 ref(42);
  for (int i = 0; i < 10; ++i) {
    // Each round takes five effects words; a single one leaking into the game stream would break
    // the match.
    RandFxU32();
    RandFxFloat(3.0f);
    RandFxVec3();
    ASSERT_EQ(RandGameU32(), ref());
  }
}

TEST(RandomStreams, NegativeSeedIsTakenAsUnsigned) {
  SeedGameRand(-1);
  std::mt19937 ref(0xFFFFFFFFu);
  EXPECT_EQ(RandGameU32(), ref());
}

TEST(RandomStreams, VectorTakesZThenYThenX) {
  for (auto draw : {&RandGameVec3, &RandFxVec3}) {
    SeedGameRand(5489);
    SeedFxRand(5489);
    const Vec3 v = draw();
    // A word scaled to 0..1 is doubled and lowered by 1, giving -1..1. The first word goes to z.
    EXPECT_EQ(v.z, Expected(3499211612u) * 2 - 1);
    EXPECT_EQ(v.y, Expected(581869302u) * 2 - 1);
    EXPECT_EQ(v.x, Expected(3890346734u) * 2 - 1);
  }
}

TEST(RandomStreams, ScalarDrawsUseOneWordEach) {
  SeedGameRand(5);
  std::mt19937 ref(5);
  EXPECT_EQ(RandGameFloat(10.0f), Expected(ref()) * 10.0f);
  EXPECT_EQ(RandGameRange(-2.0f, 6.0f), -2.0f + Expected(ref()) * 8.0f);
  EXPECT_EQ(RandGameInt(1000), static_cast<int32_t>(Expected(ref()) * 1000.0f));
  RandGameVec3();
  ref.discard(3);
  EXPECT_EQ(RandGameU32(), ref());
}

TEST(RandomStreams, TopWordGivesExactlyOne) {
  SeedGameRand(kTopSeed);
  SkipGame(kTopPosition);
  EXPECT_GE(RandGameU32(), 4294967168u);

  // The check above used up the word, so the stream is seeded and advanced again.
  SeedGameRand(kTopSeed);
  SkipGame(kTopPosition);
  EXPECT_EQ(RandGameFloat(5.0f), 5.0f);

  SeedGameRand(kTopSeed);
  SkipGame(kTopPosition);
  EXPECT_EQ(RandGameRange(2.0f, 3.0f), 3.0f);

  SeedFxRand(kTopSeed);
  for (int i = 0; i < kTopPosition; ++i) RandFxU32();
  EXPECT_EQ(RandFxRange(-1.0f, 4.0f), 4.0f);
}

TEST(RandomStreams, IntegerDrawStaysBelowN) {
  for (int32_t n : {1, 2, 7, 1000, 16777217, 2147483647}) {
    SeedGameRand(kTopSeed);
    SkipGame(kTopPosition);
    // A draw of exactly 1.0 times n would give n itself. For 2147483647 the float product is
    // 2147483648, which no int32_t can hold.
    EXPECT_EQ(RandGameInt(n), n - 1) << "n " << n;
  }
  SeedGameRand(3);
  for (int i = 0; i < 20000; ++i) {
    ASSERT_EQ(RandGameInt(1), 0);
    const int32_t r = RandGameInt(6);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 6);
  }
  EXPECT_EQ(RandGameInt(0), 0);
}
