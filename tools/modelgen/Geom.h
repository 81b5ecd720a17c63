#pragma once
// The generator's parametric parts: meshes in the model file's space (z up,
// forward +y), built from boxes, tapered limbs, ellipsoids, cones, domes and
// rings, each part bound to one or two bones of its skeleton and coloured
// by a cell of the shared swatch strip.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

struct V3 {
  float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Len(V3 a) { return std::sqrt(Dot(a, a)); }
inline V3 Unit(V3 a) {
  const float l = Len(a);
  return l > 0 ? a * (1 / l) : V3{0, 0, 1};
}

// Cells of the swatch strip (16 colours along u).
enum Swatch : int {
  kSkin, kOlive, kKhaki, kSteel, kGunmetal, kRed, kBone, kBlack,
  kGold, kGlow, kLeather, kFur, kStone, kLeaf, kBark, kViolet, kSwatchCount
};
// The u at the middle of a swatch cell.
inline float SwatchU(int s) { return (float(s) + 0.5f) / float(kSwatchCount); }

struct GVert {
  V3 p, n;
  float u = 0, v = 0.5f;
  int bone[2] = {0, 0};
  float weight[2] = {1, 0};
};

struct GMesh {
  std::vector<GVert> verts;
  std::vector<std::vector<int>> polys;  // control point numbers, counter-clockwise seen from outside

  int Add(const GVert& v) {
    verts.push_back(v);
    return int(verts.size()) - 1;
  }
  void Append(const GMesh& other);
  // Every vertex moved, normals turned with it (rotation about z by yaw
  // radians, then the offset).
  void Place(V3 offset, float yaw = 0, float scale = 1);
  void Mirror();  // across x = 0, windings reversed
};

// One colour and one bone (or a blend of two along a limb).
struct Paint {
  int swatch = kSteel;
  int bone = 0;
  int boneB = -1;  // limbs: the far ring's bone; the near ring blends half
};

// Axis-aligned box.
void Box(GMesh& m, V3 centre, V3 size, Paint paint);
// A tapered prism of the given sides from a to b.
void Limb(GMesh& m, V3 a, V3 b, float ra, float rb, int sides, Paint paint);
// An ellipsoid of rings x segments.
void Blob(GMesh& m, V3 centre, V3 radii, int rings, int segments, Paint paint, float noise = 0, unsigned seed = 0);
// A cone (rb 0) or cylinder along z.
void Column(GMesh& m, V3 base, float height, float ra, float rb, int sides, Paint paint, bool caps = true);
// The upper half of an ellipsoid, open at the bottom.
void Dome(GMesh& m, V3 centre, float radius, float height, int rings, int segments, Paint paint);
// A flat ring (annulus prism) about z.
void Ring(GMesh& m, V3 centre, float inner, float outer, float height, int segments, Paint paint);
// A wedge: a box whose top face narrows to the given fraction along y.
void Wedge(GMesh& m, V3 centre, V3 size, float topFraction, Paint paint);

// The game's own linear congruential generator, for repeatable shapes.
class Lcg {
 public:
  explicit Lcg(unsigned seed) : mState(seed) {}
  float Next() {  // 0 .. 1
    mState = mState * 214013u + 2531011u;
    return float((mState >> 16) & 0x7FFF) / 32767.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  unsigned mState;
};

}  // namespace gen
