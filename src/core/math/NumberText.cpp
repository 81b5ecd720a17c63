#include "core/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

std::string IntToString(int32_t i) { return std::to_string(i); }

std::string UIntToString(uint32_t u) { return std::to_string(u); }

std::string SignedIntToString(int32_t i) { return i >= 1 ? "+" + std::to_string(i) : std::to_string(i); }

std::string IntToStringGrouped(int32_t i) {
  // The magnitude as unsigned, so the most negative value has one too.
  uint32_t mag = i < 0 ? 0u - static_cast<uint32_t>(i) : static_cast<uint32_t>(i);
  std::string digits = std::to_string(mag);
  std::string out;
  const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, lead);
  for (size_t p = lead; p < digits.size(); p += 3) {
    out += ',';
    out.append(digits, p, 3);
  }
  return i < 0 ? "-" + out : out;
}

std::string& AppendInt(std::string& s, int32_t i) { return s += std::to_string(i); }

namespace {

// Digits before the point of x's first significant digit, before any
// rounding: 2 for 12, 1 for 9.99, 0 for 0.5, -1 for 0.05. The shortest
// round-trip text never rounds across a power of ten, so its exponent is exact.
int LeadingDigits(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  *r.ptr = 0;
  const char* e = buf;
  while (*e != 'e') ++e;
  return std::atoi(e + 1) + 1;
}

void TrimFraction(std::string& s) {
  const size_t point = s.find('.');
  if (point == std::string::npos) return;
  const size_t exp = s.find('e');
  const size_t end = exp == std::string::npos ? s.size() : exp;
  size_t cut = end;
  while (cut > point + 1 && s[cut - 1] == '0') --cut;
  s.erase(cut, end - cut);
}

}  // namespace

std::string FloatToString(double x, int n) {
  char buf[400];
  if (!std::isfinite(x)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
  }
  n = n < 1 ? 1 : (n > 100 ? 100 : n);  // keeps every text inside buf
  const int d = x == 0.0 ? 1 : LeadingDigits(x);
  std::string s;
  if (d < 0 || d > n) {
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, n - 1);
    s.assign(buf, r.ptr);
    // With no digit after the point the point is still written: "1.e+002".
    if (n == 1) s.insert(s.find('e'), ".");
    // Three exponent digits: "e+02" becomes "e+002".
    const size_t digits = s.size() - (s.find('e') + 2);
    if (digits < 3) s.insert(s.find('e') + 2, 3 - digits, '0');
  } else {
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, n - d);
    s.assign(buf, r.ptr);
  }
  TrimFraction(s);
  return s;
}
