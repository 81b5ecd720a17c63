#pragma once
// The globe the world map is drawn on: its orientation with the spin a drag
// gives it and the pull that keeps it upright, the camera axes seen from it,
// the wrap of map-plane points onto the sphere of radius 200 (with the
// tangent frame markers are drawn in and the ring that markers beyond the
// horizon are moved to), its inverse for picking, and the screen-to-plane
// conversion of the flat map.

#include <cstdint>

#include "platform/xmath/XMath.h"

namespace globe {

struct V3 {
  float x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline V3 operator*(float s, V3 a) { return a * s; }
float Dot(V3 a, V3 b);
V3 Cross(V3 a, V3 b);
float Length(V3 a);
// The zero vector stays zero.
V3 Normalise(V3 a);

inline constexpr float kRadius = 200.0f;
inline constexpr float kPi = 3.1415927410125732f;
inline constexpr double kPhiBase = 4.084070563316345;
inline constexpr double kPhiShift = 1.0471975803375244;

// Tangent along growing u, tangent along growing v, outward normal.
struct Frame {
  V3 tu, tv, n;
};

// Where a marker beyond the horizon is drawn, and how far it has faded.
struct HorizonPlacement {
  V3 point;
  float fade = 0.0f;
};

class GlobeState {
 public:
  static GlobeState& Get();
  GlobeState();

  // One frame of the spin and of the upright pull, frameSeconds long; with
  // the view mask set the globe is held at identity without spin. The pull
  // weight is limited to 1, so a long frame lands on the upright orientation
  // rather than overshooting it.
  void Update(float frameSeconds, bool viewMask);
  void AddSpin(float du, float dv);
  // Camera axes from the inverse of a matrix (the start orientation while
  // the focus animation runs).
  void SetAxesFrom(const xm::Matrix& orientation);

  // The globe point of a map-plane point at the current layer height.
  V3 PlaneToGlobe(float u, float v, Frame* frame = nullptr, HorizonPlacement* horizon = nullptr) const;

  xm::Matrix mOrientation;
  xm::Matrix mStart;
  xm::Matrix mFocus;
  float mSpin[3] = {};
  V3 mRight, mUp, mForward, mBackward;
  V3 mEye{0, 0, -800};
  float mLayerHeight = 0.0f;
};

// The angles of a map-plane point: theta from the +z pole, phi round it.
void PlaneAngles(float u, float v, float& theta, float& phi);
V3 PlaneNormal(float u, float v);
// The map-plane point under a direction from the globe's centre; the
// longitude is taken in the turn that centres on the grid. False (and u, v
// untouched) for a zero or non-finite direction.
bool GlobeToPlane(V3 direction, float& u, float& v);

// The flat map's screen-to-plane conversion: view centre (cx, cy) in pixels,
// pan (px, py), plane centre (ux, vy), zoom z.
struct FlatMapTransform {
  float cx = 0, cy = 0, px = 9.7f, py = 65.5f, ux = 0, vy = 0, zoom = 1.17f;
};
void ScreenToPlane(const FlatMapTransform& t, float x, float y, float& u, float& v);

// Sphere of radius r round the origin against a ray: the distance of the
// first hit (a negative one counts as 0), or -1 when the ray misses.
float RaySphere(V3 origin, V3 direction, float r);
// Distance of a point from the ray's line (unit direction).
float RayPointDistance(V3 origin, V3 direction, V3 p);
// Whether the segment from a to b passes within r of the origin.
bool SegmentNearOrigin(V3 a, V3 b, float r);

}  // namespace globe
