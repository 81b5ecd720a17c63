#include "core/data/TextNumbers.h"

#include "core/math/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdlib.h>

namespace {

locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return locale;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads [white space][sign]digits; false when no digit follows.
bool ParseInt(const char* text, int& value) {
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > int64_t(INT_MAX) + 1) magnitude = int64_t(INT_MAX) + 1;  // clamp, keep reading
  }
  int64_t result = negative ? -magnitude : magnitude;
  if (result > INT_MAX) result = INT_MAX;
  value = static_cast<int>(result);
  return true;
}

}  // namespace

int AtoiC(const char* text) {
  int value = 0;
  if (!text || !ParseInt(text, value)) return 0;
  return value;
}

double AtofC(const char* text) {
  if (!text) return 0;
  // A plain decimal number goes through from_chars, which rounds it exactly
  // as strtod does and several times faster (the model files hold millions).
  // What from_chars reads otherwise or not at all goes to strtod: leading
  // white space or a plus sign, hexadecimal, values out of range, and NaN,
  // whose payload strtod keeps.
  double value = 0;
  const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
  if (error == std::errc() && end != text && *end != 'x' && *end != 'X' && !std::isnan(value)) return value;
  return strtod_l(text, nullptr, CLocale());
}

bool ScanIntC(const char* text, int& value) { return text && ParseInt(text, value); }

bool ScanFloatC(const char* text, float& value) {
  if (!text) return false;
  char* end = nullptr;
  float read = strtof_l(text, &end, CLocale());
  if (end == text) return false;
  value = read;
  return true;
}

std::string GcvtText(double value, int digits) { return FloatToString(value, digits < 1 ? 1 : digits); }
