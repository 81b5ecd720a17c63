#pragma once
// The marks on the ground under a battle unit (the orange focus ring and
// the dark blob shadow) and the flat quads of the ground atlas they are
// drawn with: fixed texture slot 1, whose row from pixel 256 to 320 holds
// 64-pixel cells (cell 1 the ring, cell 6 the shadow).

#include <cstdint>

#include "core/math/Vec3.h"

class RActor;

struct AtlasUV {
  float u0, v0, u1, v1;
};
// Cell n of the ground row: u (64n + 1)/1024 .. (64n + 63)/1024, v 257/1024 .. 319/1024.
AtlasUV GroundAtlasCellUV(int cell);
// Cell n of the upper row: u (64n + 2)/1024 .. (64n + 62)/1024, v 130/1024 .. 190/1024.
AtlasUV AtlasCellUVUpperRow(int cell);

inline constexpr int kFocusRingCell = 1;
inline constexpr int kBlobShadowCell = 6;

// The four vertices of the quad a, a + e1, a + e1 + e2, a + e2 with u from
// u0 to u1 along e1 and v from v1 (at a) to v0 along e2, inside a begun
// quad batch.
void QuadVertices(const Vec3& a, const Vec3& e1, const Vec3& e2, float u0, float v0, float u1, float v1);

// One flat square of side size in the plane z, its lower corner at
// (x - (size - 1)/2, y - (size - 1)/2), textured with the ground cell.
void DrawAtlasQuad(float x, float y, float z, int cell, float size, uint32_t colour);
// The same square centred on the point.
void DrawAtlasQuadCentred(const Vec3& centre, int cell, float size, uint32_t colour);
// The same square facing the camera.
void DrawAtlasBillboard(float x, float y, float z, int cell, float size, uint32_t colour);

// The blob shadow's alpha: 143 while alive, fading out between 4 and 8
// seconds after death; halved in arena 1.
int BlobShadowAlpha(float deathClock, bool arenaOne);
// The blob shadow's size: 7 for classes with flag bit 2, else 3.
float BlobShadowSize(uint32_t classFlags);

// The ground pass of one unit: the focus ring and the blob shadow.
void DrawActorGroundMarks(RActor* unit);
