/*
 * Holds the globe's orientation and converts between the flat map plane, the globe and the screen.
 * AddSpin collects motion, and Update turns the globe by it, damps it and eases the globe back
 * upright. PlaneAngles is the base of the mapping: PlaneToGlobe and PlaneNormal build on it, and
 * GlobeToPlane undoes it with constants of its own, so all of them have to change together. The
 * free functions at the end are geometry tests on rays and segments.
 */
#include "worldmap/view/GlobeView.h"

#include <algorithm>
#include <cmath>

#include "core/math/Quat.h"

namespace globe {

float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Length(V3 a) { return std::sqrt(Dot(a, a)); }
V3 Normalise(V3 a) {
  const float l = Length(a);
  // A zero vector comes back unchanged, so no division by zero spreads NaN into the callers.
  return l > 0.0f ? a * (1.0f / l) : a;
}

namespace {

V3 Row(const xm::Matrix& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
void SetRow(xm::Matrix& m, int r, V3 v) { m.m[r][0] = v.x, m.m[r][1] = v.y, m.m[r][2] = v.z; }

xm::Matrix Inverted(const xm::Matrix& m) {
  xm::Matrix out;
  if (!xm::Inverse(out, m)) return xm::Identity();
  return out;
}

// The point where the ray from the eye along dir meets the plane through the
// origin whose normal is the eye's direction; the eye itself when parallel.
V3 OnEyePlane(V3 eye, V3 dir) {
  const V3 e = Normalise(eye);
  const float along = Dot(dir, e);
  if (std::fabs(along) < 1e-12f) return eye;
  return eye + dir * (-Dot(eye, e) / along);
}

}  // namespace

GlobeState& GlobeState::Get() {
  static GlobeState state;
  return state;
}

GlobeState::GlobeState() {
  // The starting turn is 108 degrees about z, then 13.5 degrees about x.
  mOrientation = xm::Identity() * xm::RotationZ(1.8849556f) * xm::RotationX(0.23561945f);
  mFocus = mOrientation;
  Update(0.0f, false);
  mStart = mOrientation;
}

void GlobeState::AddSpin(float du, float dv) {
  mSpin[0] += du;
  mSpin[1] += dv;
}

void GlobeState::SetAxesFrom(const xm::Matrix& orientation) {
  // The rows of the inverse are the camera's axes expressed in the globe's own space, where the
  // marker points live.
  const xm::Matrix inv = Inverted(orientation);
  mRight = Row(inv, 0);
  mUp = Row(inv, 1);
  mForward = Row(inv, 2);
  mBackward = mForward * -1.0f;
}

void GlobeState::Update(float frameSeconds, bool viewMask) {
  if (viewMask) {
    mOrientation = xm::Identity();
    mSpin[0] = mSpin[1] = mSpin[2] = 0.0f;
  }
  const float k = (std::isfinite(frameSeconds) ? std::max(frameSeconds, 0.0f) : 0.0f) * 5.0f;
  if (std::sqrt(mSpin[0] * mSpin[0] + mSpin[1] * mSpin[1] + mSpin[2] * mSpin[2]) > 1e-9f) {
    mOrientation = mOrientation * xm::RotationZ(mSpin[0] * k);
    mOrientation = mOrientation * xm::RotationX(mSpin[1] * k);
  }
  // The spin halves every 0.2 seconds whatever the frame rate; after one second 1/32 of it is
  // left.
  const float damping = std::pow(0.5f, k);
  for (float& s : mSpin) s *= damping;

  // The axes are taken before the levelling below, so that correction reaches them at the next
  // Update.
  SetAxesFrom(mOrientation);
  const xm::Matrix inv = Inverted(mOrientation);
  V3 up = mUp;
  if (up.z > 0.8f || up.z < -0.8f) {
    up.z = up.z > 0.0f ? 0.8f : -0.8f;
    up = Normalise(up);
  }
  // With up at the pole, limiting z and normalising gives the pole again, and its cross product
  // with the z axis would be zero. Beyond 0.9 the forward axis takes its place.
  const V3 side = Normalise(std::fabs(up.z) > 0.9f ? Cross(up, mForward) : Cross(up, {0, 0, 1}));
  const V3 forward = Normalise(Cross(side, up));
  xm::Matrix upright = inv;
  SetRow(upright, 0, side);
  SetRow(upright, 1, up);
  SetRow(upright, 2, forward);
  const xm::Matrix target = Inverted(upright);
  // A 0.02 second frame gives weight 0.1; from 0.2 seconds on the weight stays at 1.
  const float w = std::min(k, 1.0f);
  xm::Matrix blended;
  MatrixBlend(blended, mOrientation, target, w, w);
  mOrientation = blended;
}

void PlaneAngles(float u, float v, float& theta, float& phi) {
  // v = -192 is the +z pole, 368 the equator and 928 the other pole; 1920 units of u make a full
  // turn.
  theta = (v + 192.0f) * kPi / 1120.0f;
  phi = float(kPhiBase - (double((u + 640.0f) * 2.0f * kPi / 1920.0f) + kPhiShift));
}

V3 PlaneNormal(float u, float v) {
  float theta, phi;
  PlaneAngles(u, v, theta, phi);
  return {std::sin(phi) * std::sin(theta), std::cos(phi) * std::sin(theta), std::cos(theta)};
}

V3 GlobeState::PlaneToGlobe(float u, float v, Frame* frame, HorizonPlacement* horizon) const {
  float theta, phi;
  PlaneAngles(u, v, theta, phi);
  const V3 n{std::sin(phi) * std::sin(theta), std::cos(phi) * std::sin(theta), std::cos(theta)};
  const V3 point = n * (kRadius + mLayerHeight);
  if (frame) {
    // phi falls as u grows, hence the signs: tu points towards larger u, tv towards larger v.
    frame->tu = {-std::cos(phi), std::sin(phi), 0.0f};
    frame->tv = {std::sin(phi) * std::cos(theta), std::cos(phi) * std::cos(theta), -std::sin(theta)};
    frame->n = n;
  }
  if (horizon) {
    const V3 d = Normalise(mEye - point);
    const float c = Dot(d, n);
    if (c >= 0.3f) {
      horizon->point = point;
      horizon->fade = 0.0f;
    } else {
      const V3 q = Normalise(OnEyePlane(mEye, d * -1.0f));
      // The ring widens from 230 at c = 0.3 to 250 at c = -1. The fade reaches 0.5 at c = 0.15 and
      // is full from 0 down.
      const float ring = 230.0f + 20.0f * (0.3f - c) / 1.3f;
      float r = std::sqrt(n.x * n.x + n.y * n.y);
      // The distance from the z axis loses its side, so the sign puts points left of the camera
      // back on the left.
      if (Dot(n, mRight) < 0.0f) r = -r;
      const V3 w{r * mRight.x, r * mRight.y, n.z + r * mRight.z};
      const V3 m = (q * ring + w * ring) * 0.5f;
      horizon->point = Normalise(OnEyePlane(mEye, m - mEye)) * ring;
      horizon->fade = std::clamp(1.0f - c / 0.3f, 0.0f, 1.0f);
    }
  }
  return point;
}

bool GlobeToPlane(V3 direction, float& u, float& v) {
  if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return false;
  const float length = Length(direction);
  if (!(length > 0.0f)) return false;
  const V3 n = direction * (1.0f / length);
  // x holds the sine of phi and y the cosine, hence atan2(x, y). The divisor is 2 pi / 1920,
  // negative because phi falls as u grows.
  float pu = float((std::atan2(n.x, n.y) - kPhiBase + 1.0471976) / -0.0032724924) - 640.0f;
  // The grid's middle column lies near u = 704; the turn is taken round it.
  if (pu < 704.0f - 960.0f) pu += 1920.0f;
  if (pu >= 704.0f + 960.0f) pu -= 1920.0f;
  u = pu;
  // The clamp keeps rounding just past 1 from making acos return NaN. A z of 0 gives 560 - 192 =
  // 368.
  v = std::acos(std::clamp(n.z, -1.0f, 1.0f)) / 0.0028049935f - 192.0f;
  return true;
}

void ScreenToPlane(const FlatMapTransform& t, float x, float y, float& u, float& v) {
  const float z = t.zoom != 0.0f ? t.zoom : 1.0f;
  u = t.ux + (x - t.cx - t.px) / z;
  v = t.vy + (y - t.cy - t.py) / z;
}

float RaySphere(V3 origin, V3 direction, float r) {
  // The direction has to be a unit vector. From (0, 0, -10) along +z with r = 4 the result is 10 -
  // 4 = 6; a miss gives -1 and an origin inside the sphere 0.
  const float b = Dot(origin, direction);
  const float c = Dot(origin, origin) - r * r;
  const float disc = b * b - c;
  if (disc < 0.0f) return -1.0f;
  return std::max(-b - std::sqrt(disc), 0.0f);
}

float RayPointDistance(V3 origin, V3 direction, V3 p) {
  const V3 d = p - origin;
  const float along = Dot(d, direction);
  return Length(d - direction * along);
}

bool SegmentNearOrigin(V3 a, V3 b, float r) {
  const V3 ab = b - a;
  const float len2 = Dot(ab, ab);
  // A segment of zero length is tested as the single point a.
  float t = len2 > 0.0f ? -Dot(a, ab) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return Length(a + ab * t) < r;
}

}  // namespace globe
