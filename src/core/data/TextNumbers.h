#pragma once
// The C runtime's number conversions as the data readers use them (atoi,
// atof, sscanf "%d" and "%f", gcvt), always in the "C" locale whatever the
// user's locale is.

#include <string>

// atoi: leading white space, a sign and digits; 0 when there are none. Values
// beyond the 32-bit range are clamped.
int AtoiC(const char* text);
// atof: 0 when no number starts the text.
double AtofC(const char* text);

// sscanf "%d" and "%f" of one value from the start of the text (white space
// skipped); false, with the value untouched, when no number is there.
bool ScanIntC(const char* text, int& value);
bool ScanFloatC(const char* text, float& value);

// The value with the given number of significant digits in the C runtime's
// gcvt form, the same text as FloatToString: plain notation with the point
// kept ("10."), or a three-digit exponent ("1.23e+003").
std::string GcvtText(double value, int digits);
