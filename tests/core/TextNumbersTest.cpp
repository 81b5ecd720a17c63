#include "core/data/TextNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "support/CommaLocale.h"

namespace {

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// strtod of the C locale, the conversion AtofC stands for.
double CStrtod(const char* text) {
  static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtod_l(text, nullptr, c);
}

}  // namespace

// AtofC takes the fast road for plain decimals and leaves the rest to
// strtod; either way each text gives strtod's value to the last bit: the
// model files' numbers, what the fast reader does not take (blanks, a plus
// sign, hexadecimal, out of range, NaN payloads), prefixes and nothing.
TEST(TextNumbers, AtofGivesWhatStrtodGivesToTheLastBit) {
  const char* const cases[] = {
      "0",        "-0.1",      "2.3",        "0.04142",  "-0.2414",   "7697693",   "1e-7",
      "0.1",      "0.3",       "123456.789", "3.4028235e38", "1.7976931348623157e308",
      "4.9e-324", "2.2250738585072014e-308",  "1e400",    "-1e400",    "1e-400",    "  2.5",
      "+1.5",     "\t-3",      "0x10",       "-0x1p3",   "0X1.8p1",   "inf",       "-Infinity",
      "nan",      "-nan",      "nan(123)",   "1.5abc",   "1e",        "1e+",       ".5",
      "5.",       "-.5e2",     "",           "-",        ".",         "abc",       "9007199254740993",
  };
  for (const char* text : cases) {
    const double want = CStrtod(text), got = AtofC(text);
    if (std::isnan(want))
      EXPECT_TRUE(std::isnan(got) && Bits(got) == Bits(want)) << '"' << text << '"';
    else
      EXPECT_EQ(Bits(got), Bits(want)) << '"' << text << "\" gives " << got << ", strtod " << want;
  }
  EXPECT_EQ(AtofC(nullptr), 0.0);
  // The values themselves, for the common forms.
  EXPECT_EQ(AtofC("-0.2414"), -0.2414);
  EXPECT_EQ(AtofC("0x10"), 16.0);
  EXPECT_EQ(AtofC("+1.5"), 1.5);
  EXPECT_EQ(AtofC("1.5abc"), 1.5);
}

TEST(TextNumbers, AtofReadsAPointWhateverTheLocale) {
  testsupport::CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "could not make a locale with a decimal comma";
  EXPECT_EQ(AtofC("0.25"), 0.25);
  EXPECT_EQ(AtofC(" 0.25"), 0.25);  // through strtod
  EXPECT_EQ(AtofC("0,25"), 0.0);
}
