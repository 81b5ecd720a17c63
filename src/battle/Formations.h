#pragma once
// The squad formations: twelve rows of (icon id, name, offset rule). An
// offset rule turns a member's index in its squad (0 the leader) and the
// squad's size into that member's place: x across the facing, y along it,
// positive y behind the destination, in formation units.

#include "core/math/Vec3.h"

using FormationRule = Vec2 (*)(int index, int count);

struct Formation {
  int mId;
  const char* mName;
  FormationRule mRule;
};

Vec2 WedgeOffset(int index, int count);
Vec2 VeeOffset(int index, int count);
Vec2 LineOffset(int index, int count);
Vec2 DoubleLineOffset(int index, int count);
Vec2 ColumnOffset(int index, int count);
Vec2 DoubleColumnOffset(int index, int count);
Vec2 TBarOffset(int index, int count);
// The leader in the centre, the others on a ring of radius 2 that is
// symmetric about the facing.
Vec2 RingOffset(int index, int count);
// Everybody on the ring.
Vec2 CircleOffset(int index, int count);
Vec2 TriangleOffset(int index, int count);
// The ring, every second and third member pushed further out.
Vec2 RaggedOffset(int index, int count);

constexpr int kFormationCount = 12;
constexpr int kFirstFormationId = 849;
// The row a squad starts with ("Dense") and the row that is no formation at
// all but hands the squad to its own movement.
constexpr int kDefaultFormation = 6;
constexpr int kAIMovementFormation = 11;
constexpr int kAIMovementId = kFirstFormationId + kAIMovementFormation;

inline int FormationCount() { return kFormationCount; }
// The row; rows outside the table read as the default row.
const Formation& FormationAt(int row);
const char* FormationName(int row);
inline int FormationId(int row) { return kFirstFormationId + row; }
