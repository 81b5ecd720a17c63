#pragma once
// The squad formations: twelve rows of (icon id, name, offset rule). An
// offset rule turns a member's index in its squad (0 the leader) and the
// squad's size into that member's place: x across the facing, y along it,
// positive y behind the destination, in formation units.

#include <cstdint>
#include <vector>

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

// ---- placement on the battle map

class RActor;

// The formation the squad keeps (its formation setting); the default row
// for a squad outside the table.
const Formation& FormationRow(int squad);
// One destination per member (the first leads) around the destination,
// facing along the facing. Sets the tactical input's placement-found flag;
// without a free cell for the leader no destination changes.
void PlaceFormation(const Vec3& destination, const Vec3& facing, const std::vector<RActor*>& members, bool smooth);
// The point itself on an open cell or off any battle map, else the centre
// of the nearest open cell within the radius; false when there is none.
bool NearestFreeCell(const Vec3& point, int radius, Vec3& out);
// Moves the point to the best open cell within the radius that is not
// claimed: nearer is better, cover by the cover weight.
void BestFreeCellNear(Vec3& point, int radius, std::vector<int32_t>& claimed, float coverWeight);
