#pragma once
// The number forms the trial reports write, each with a defined answer
// where the sums meet nothing to divide by or a value past an integer.

#include <cstdint>
#include <string>

// sum / count; 0 when count is 0 or below, or when the quotient is no number.
double TrialMean(double sum, double count);
// The integer part (towards zero), held to the int32 range; 0 for no number.
int32_t TruncatedInt(double value);
// "%d.%03d": the integer part of v and the integer part of v x 1000 modulo
// 1000; a negative v is "-" and the form of -v.
std::string ThreeDecimals(double value);
