/*
 * Pins down the exact text that integers, grouped integers and floating-point values turn into.
 * The last test repeats some cases under a decimal comma, since the output must not follow the C
 * locale.
 */
#include "core/math/NumberText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "support/CommaLocale.h"

TEST(NumberText, Integers) {
  EXPECT_EQ(IntToString(-42), "-42");
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(UIntToString(4294967295u), "4294967295");
  EXPECT_EQ(SignedIntToString(5), "+5");
  EXPECT_EQ(SignedIntToString(-5), "-5");
  // Zero gets no plus sign.
  EXPECT_EQ(SignedIntToString(0), "0");
  std::string s = "Score ";
  EXPECT_EQ(&AppendInt(s, -17), &s);
  EXPECT_EQ(s, "Score -17");
}

TEST(NumberText, Grouped) {
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},           {999, "999"},          {1000, "1,000"},
      {1000005, "1,000,005"}, {-1234, "-1,234"}, {-999, "-999"},
      {100200, "100,200"},   {INT_MAX, "2,147,483,647"}, {INT_MIN, "-2,147,483,648"},
  };
  // INT_MIN is the hard case, as its magnitude does not fit an int32_t.
  for (const Case& c : cases) EXPECT_EQ(IntToStringGrouped(c.value), c.text) << c.value;
}

TEST(NumberText, FloatSignificantDigits) {
  struct Case {
    double x;
    int n;
    const char* text;
  } cases[] = {
      {0.25, 2, "0.25"},   {9.99, 2, "10."},       {12, 2, "12"},
      {1, 2, "1."},        {0.5, 2, "0.5"},        {0.05, 2, "5.e-002"},
      {123, 2, "1.2e+002"}, {-123, 2, "-1.2e+002"}, {-2.5, 3, "-2.5"},
      {3.14159, 3, "3.14"}, {1234.6, 4, "1235"},   {1234.5, 3, "1.23e+003"},
      {0.001234, 2, "1.2e-003"}, {0, 2, "0."},    {99.96, 3, "100."},
      {7, 1, "7"},         {1e300, 3, "1.e+300"},   {47, 1, "5.e+001"},
  };
  // 123 with two digits needs three places before the point, so it becomes 1.2e+002, with at least
  // three exponent digits. Trailing zeros go but the point stays: 9.99 rounds to "10.".
  for (const Case& c : cases) EXPECT_EQ(FloatToString(c.x, c.n), c.text) << c.x << " " << c.n;
}


TEST(NumberText, IndependentOfTheLocale) {
  testsupport::CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "could not make a locale with a decimal comma";
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.2f", 0.25);
  // Without this check the expectations below could pass under a decimal point and prove nothing.
  ASSERT_STREQ(printed, "0,25");  // the C library now writes a comma
  EXPECT_EQ(FloatToString(0.25, 2), "0.25");
  EXPECT_EQ(FloatToString(123, 2), "1.2e+002");
  EXPECT_EQ(FloatToString(0.05, 2), "5.e-002");
  EXPECT_EQ(IntToStringGrouped(1234567), "1,234,567");
}
