#pragma once
// Numbers as display text. Locale-independent: the point is always '.', and
// exponents always have three digits, whatever the C library would print.

#include <cstdint>
#include <string>

std::string IntToString(int32_t i);
std::string UIntToString(uint32_t u);
// "+" before values of 1 or more.
std::string SignedIntToString(int32_t i);
// "," between groups of three digits: 1,000,005.
std::string IntToStringGrouped(int32_t i);
std::string& AppendInt(std::string& s, int32_t i);
// n significant digits; fixed form while the first digit lies within them,
// else one digit, the point and an exponent ("1.2e+002"); trailing zeros of
// the fraction are dropped, the point stays ("10.").
std::string FloatToString(double x, int n);
