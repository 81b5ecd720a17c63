#pragma once
// A developer tool beside the renderer: whole planet-like surfaces painted
// from 3D noise, each written as four 24-bit bitmaps under "Town/": colour,
// a second grey layer, a tangent-space normal map and a fourth layer. The
// top half of a surface holds the two polar caps side by side as discs, the
// bottom half the whole sphere as a band. Nothing in the running game
// paints a surface; it is an offline job of minutes at the full 4096 size.

#include <cstdint>

#include "core/math/Vec3.h"

// The four files of a set: "Town/" + name + suffix, in this order.
inline constexpr int kSurfaceLayers = 4;
extern const char* const kSurfaceSuffixes[kSurfaceLayers];
inline constexpr int kSurfaceSize = 4096;

// The four output pixels of one sample, 3 bytes each in the file's order
// (blue, green, red).
struct SurfacePixels {
  uint8_t* colour;
  uint8_t* second;
  uint8_t* normal;  // world-space normal; the painter's caller turns it into the pixel's tangent frame
  uint8_t* fourth;
};
using SurfacePainterFn = void (*)(const SurfacePixels& out, const Vec3& p);
using HeightFunction = float (*)(const Vec3& p);

// The height the painters take their normals from; set before a surface is
// painted.
extern HeightFunction gSurfaceHeight;
// How steeply the lava painter bends its normals; 500 at start.
extern float gLavaHeightScale;

// ---- height functions (p: a point on the sphere times the frequency)
float CraterHeight(const Vec3& p);
float RidgeHeight(const Vec3& p);
float WaveHeight(const Vec3& p);
// Rounded cells: no surface uses it.
float RoundedCellHeight(const Vec3& p);

// ---- painters
void PaintLunar(const SurfacePixels& out, const Vec3& p);
void PaintLava(const SurfacePixels& out, const Vec3& p);
void PaintRough(const SurfacePixels& out, const Vec3& p);
void PaintWater(const SurfacePixels& out, const Vec3& p);

// The point on the unit sphere that pixel (row, column) of a size x size
// surface shows (row in file order). Rows of the top half hold the caps:
// y < 0 on the left disc, y > 0 on the right; the bottom half the band.
Vec3 SurfaceSamplePoint(int row, int column, int size);
// The frame a pixel's normal is written in: from the point and the axis
// (1, 0, 0) on the caps, (0, 1, 0) on the band. Tangent, binormal, normal.
void SurfaceTangentFrame(const Vec3& point, bool cap, Vec3& tangent, Vec3& binormal, Vec3& normal);

// Paints one surface of size x size pixels with the painter at the
// frequency and writes its four files. False when a file could not be
// written.
bool PaintSurface(SurfacePainterFn painter, float frequency, const char* name, int size = kSurfaceSize);
// The five surfaces "Lunar", "lava3", "lava", "rough" and "water", in that
// order. Returns how many were written whole.
int PaintAllSurfaces(int size = kSurfaceSize);
