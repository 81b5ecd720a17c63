#pragma once
// What the terrain adds to the battle scene besides its ground: the glowing
// boundary of the walkable ground round the cursor that the order preview
// shows (two outlines traced by marching squares and smoothed), the dark
// shore marks of lava maps, the colours of the developer's per-cell
// overlays, and the moving offset of the cloud shadows. Not built yet: the
// overlay's printing of the numbers and its three toggles (no world text
// here, and the toggles live with the tweak registry of the interface), and
// the drawing of the shore marks as ground decals (the decals belong to the
// weapon effects); the order preview and the arena scene that are to call
// these are not built either.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/math/Vec3.h"

class CCubeMap;

// The same ground-plane perpendicular as the outline normals: (v.y, -v.x, 0).
Vec3 PerpXY(const Vec3& v);

struct OutlineVertex {
  int32_t prev = -1;
  int32_t self = 0;
  int32_t next = -1;
  int32_t key = 0;  // the first cell index of its edge key
  Vec3 position{0, 0, 0};
  Vec3 work{0, 0, 0};  // the smoothing delta, then the unit normal
};

class Outline {
 public:
  using Key = std::pair<int32_t, int32_t>;  // two cell indices, the smaller first
  // A new key appends a vertex; a known one whose vertex lacks a link takes
  // the second contribution; one with both links moves a little at random.
  int32_t AddPoint(Key key, const Vec3& position);
  void Link(int32_t from, int32_t to);
  void Finish(bool subdivide);
  void Smooth();
  void Subdivide();

  std::vector<OutlineVertex> mVertices;

 private:
  std::map<Key, int32_t> mKeys;
};

// Traces outline A round the walkable cells (Type 0) and outline B round the
// walkable cells with HighClearance 0, over the 32 x 32 corners round the
// focus; false (and nothing traced) when the focus is off the grid.
bool TraceBoundary(const CCubeMap& grid, const Vec3& focus, Outline& a, Outline& b);
// Alpha by distance from the focus: A fades from 128 at 12 to 0 at 16, B
// from 128 at 3.2.
int BoundaryAlphaA(float distance);
int BoundaryAlphaB(float distance);
// Adds the boundary quads to the quad batch the caller has opened.
void DrawBoundary(const CCubeMap& grid, const Vec3& focus);

// The shore marks: one {x, y, z, size} per cell (not water, not void) with
// more than two water or void neighbours.
struct ShoreShadow {
  float x, y, z, size;
};
std::vector<ShoreShadow> ShoreShadows(const CCubeMap& grid);

// The overlay colour of a clearance value: blue, red, orange, yellow, white
// every two steps, blended between.
Vec3 OverlayColour(float value);

// The scene pass's "g_vCloudOffset" at game time T seconds.
Vec4 CloudOffset(double T);
// Binds the cloud shadow and rumple textures and the offset.
void BindGroundShading(double T);
