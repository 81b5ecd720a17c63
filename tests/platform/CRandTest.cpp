/*
 * Checks that the os random generator repeats a fixed sequence for each seed and stays between 0
 * and CRAND_MAX, both ends included.
 */
#include "platform/os/CRand.h"

#include <gtest/gtest.h>

TEST(CRand, MatchesTheCRuntimeSequence) {
  os::CSRand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(os::CRand(), e);
}

TEST(CRand, ReseedingRestartsTheSequence) {
  os::CSRand(7);
  int a = os::CRand(), b = os::CRand();
  os::CSRand(7);
  EXPECT_EQ(os::CRand(), a);
  EXPECT_EQ(os::CRand(), b);
  for (int i = 0; i < 1000; ++i) {
    int v = os::CRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, os::CRAND_MAX);
  }
}
