#include "battle/Formations.h"

#include <algorithm>
#include <cmath>

namespace {

// h(k) s(k) runs 0, 1, -1, 2, -2, ... for k = 0, 1, 2, ...: the members fan
// out to both sides of the leader, the right first.
int Half(int k) { return (k + 1) / 2; }
int Sign(int k) { return 2 * (k % 2) - 1; }
float Fan(int k) { return float(Half(k) * Sign(k)); }

const Formation kFormations[kFormationCount] = {
    {849, "Wedge", WedgeOffset},       {850, "Vee", VeeOffset},
    {851, "T Bar", TBarOffset},        {852, "Circle", CircleOffset},
    {853, "Line", LineOffset},         {854, "Line x2", DoubleLineOffset},
    {855, "Dense", RingOffset},        {856, "Column", ColumnOffset},
    {857, "Column x2", DoubleColumnOffset}, {858, "Triangle", TriangleOffset},
    {859, "Ragged", RaggedOffset},     {860, "AI Movement", RaggedOffset},
};

}  // namespace

Vec2 WedgeOffset(int i, int) { return Vec2{Fan(i), float(Half(i))}; }

Vec2 VeeOffset(int i, int) { return Vec2{Fan(i), -float(Half(i))}; }

Vec2 LineOffset(int i, int n) { return Vec2{Fan(i) - (n % 2 == 0 ? 0.5f : 0.0f), 0.0f}; }

Vec2 DoubleLineOffset(int i, int n) {
  const int q = i / 2, m = (n + 1) >> 1;
  return Vec2{Fan(q) - (m % 2 == 0 ? 0.5f : 0.0f), float(i % 2)};
}

Vec2 ColumnOffset(int i, int) { return Vec2{0.0f, float(i)}; }

Vec2 DoubleColumnOffset(int i, int n) {
  if (n == 1) return Vec2{0.0f, 0.0f};
  return Vec2{float(i % 2) - (n % 2 == 0 ? 0.5f : 0.0f), float(i / 2)};
}

Vec2 TBarOffset(int i, int n) {
  if (i >= 3) return Vec2{0.0f, float(i - 2)};
  return LineOffset(i, std::min(n, 3));
}

Vec2 RingOffset(int i, int n) {
  if (i == 0) return Vec2{0.0f, 0.0f};
  if (n == 2) return Vec2{0.0f, -2.0f};
  const int a = i - 1;
  int c = n - 1;
  if (c == 2) c = 3;
  // A member past the squad's size has no ring to stand on; keep the
  // division defined.
  c = std::max(c, 1);
  const float step = 6.2831855f / float(c);
  const float angle = (Fan(a) - 0.5f) * step;
  return Vec2{2.0f * std::sin(angle), -2.0f * std::cos(angle)};
}

Vec2 CircleOffset(int i, int n) { return RingOffset(i + 1, n + 1); }

Vec2 TriangleOffset(int i, int) {
  // Rows of 1, 2, 3, ... members: r whole rows lie before member i, which
  // stands p places into row r.
  int r = 0, p = i;
  while (p >= r + 1) p -= ++r;
  const Vec2 line = LineOffset(p, r + 1);
  return Vec2{1.5f * line.x, 1.5f * float(r)};
}

Vec2 RaggedOffset(int i, int n) {
  const Vec2 ring = RingOffset(i, n);
  const float scale = 1.0f + 0.5f * float(i % 3);
  return Vec2{ring.x * scale, ring.y * scale};
}

const Formation& FormationAt(int row) {
  return row >= 0 && row < kFormationCount ? kFormations[row] : kFormations[kDefaultFormation];
}

const char* FormationName(int row) { return FormationAt(row).mName; }
