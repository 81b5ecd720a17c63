// The three matrix stacks, their upload to the device, and the projections.

#include <cmath>
#include <cstring>
#include <numbers>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxState.h"

namespace Gfx {

using detail::State;

namespace {

// Keeps the world, view and projection stacks and sends their tops to the device. MatrixMode
// selects the stack that pushes, pops, loads and transforms act on, while the point and normal
// transforms read the world stack whatever is selected. Changes stay on the stacks until
// UploadTransforms compares each top with the copy last sent.
detail::MatrixStack& Selected() { return State().stacks[State().selected]; }
xm::Matrix& Current() { return Selected().Top(); }

// The new matrix goes on the left, so with row vectors the latest call acts on a vertex first:
// Translate by 5 and then Scale by 2 takes x = 1 to 7.
void PreMultiply(const xm::Matrix& m) { Current() = xm::Multiply(m, Current()); }

// Indexed by StackIndex in UploadTransforms, so the order must match that enum.
constexpr gfx::TransformKind kKinds[STACK_COUNT] = {gfx::TransformKind::World, gfx::TransformKind::View,
                                                     gfx::TransformKind::Projection};

}  // namespace

int MatrixMode(int code) {
  auto& s = State();
  switch (code) {
    case GFX_WORLD:
    case GFX_WORLD_2:
      s.selected = STACK_WORLD;
      break;
    case GFX_VIEW:
      s.selected = STACK_VIEW;
      break;
    case GFX_PROJECTION:
      s.selected = STACK_PROJECTION;
      break;
    default:
      break;
  }
  return s.selected;
}

int GetMatrixMode() { return State().selected; }

void PushMatrix() {
  auto& st = Selected();
  // Fifteen pushes fill the entries; the sixteenth is only counted, and later changes then
  // overwrite the top entry itself.
  if (st.depth + 1 >= kStackDepth || st.overflow > 0) {
    ++st.overflow;
    return;
  }
  st.entries[st.depth + 1] = st.entries[st.depth];
  ++st.depth;
}

void PopMatrix() {
  auto& st = Selected();
  // Counted pushes are undone first. Such a pop restores nothing, so the top keeps the changes
  // made since its push.
  if (st.overflow > 0) {
    --st.overflow;
    return;
  }
  if (st.depth > 0) --st.depth;
}

int GetStackDepth(int stack) {
  if (stack < 0 || stack >= STACK_COUNT) return 0;
  const auto& st = State().stacks[stack];
  return st.depth + st.overflow;
}

void LoadIdentity() { Current() = xm::Identity(); }
void LoadMatrix(const xm::Matrix& m) { Current() = m; }
void MultMatrix(const xm::Matrix& m) { PreMultiply(m); }
void Translate(float x, float y, float z) { PreMultiply(xm::Translation(x, y, z)); }
void TranslateVec(const Vec3& v) { Translate(v.x, v.y, v.z); }

void Rotate(float degrees, float x, float y, float z) {
  RotateRad(degrees * float(std::numbers::pi / 180.0), x, y, z);
}

void RotateRad(float radians, float x, float y, float z) {
  // The angle is negated, so a positive angle turns the opposite way from the same angle given to
  // xm::RotationAxis. RotateQuaternion makes no such change.
  PreMultiply(xm::RotationAxis(xm::Vector3{x, y, z}, -radians));
}

void RotateQuaternion(const Quat& q) { PreMultiply(xm::RotationQuaternion(q)); }
void Scale(float x, float y, float z) { PreMultiply(xm::Scaling(x, y, z)); }

void Frustum(double l, double r, double b, double t, double n, double f) {
  // The x and y scale is 8 x near: the callers' bounds are chosen for it.
  xm::Matrix m{};
  m(0, 0) = float(8 * n / (r - l));
  m(0, 2) = float((r + l) / (r - l));
  m(1, 1) = float(8 * n / (t - b));
  m(1, 2) = float((t + b) / (t - b));
  m(2, 2) = float((f + n) / (f - n));
  m(2, 3) = 1.0f;
  m(3, 2) = float(-2 * f * n / (f - n));
  // Multiplies onto the current matrix, whereas Perspective replaces it; load the identity first
  // to get the frustum alone.
  PreMultiply(m);
}

void Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
  Current() = xm::PerspectiveFovLH(fovYDegrees * float(std::numbers::pi / 180.0), aspect, zNear, zFar);
}

const xm::Matrix& GetWorldMatrix() { return State().stacks[STACK_WORLD].Top(); }
const xm::Matrix& GetViewMatrix() { return State().stacks[STACK_VIEW].Top(); }
const xm::Matrix& GetProjectionMatrix() { return State().stacks[STACK_PROJECTION].Top(); }
const xm::Matrix& GetStackTop(int stack) { return State().stacks[stack].Top(); }
const xm::Matrix& GetCurrentMatrix() { return Current(); }

Vec3 GetWorldAxisX() {
  const auto& w = GetWorldMatrix();
  return Vec3(w(0, 0), w(0, 1), w(0, 2));
}

Vec3 GetWorldPosition() {
  const auto& w = GetWorldMatrix();
  return Vec3(w(3, 0), w(3, 1), w(3, 2));
}

const xm::Matrix& GetWorldViewProj() {
  static xm::Matrix wvp;
  // ProjectToScreen also calls this, so a reference kept from an earlier call changes then too.
  wvp = xm::Multiply(xm::Multiply(GetWorldMatrix(), GetViewMatrix()), GetProjectionMatrix());
  return wvp;
}

Vec3 TransformPoint(const Vec3& p) {
  xm::Vector4 r = xm::Transform(p, GetWorldMatrix());
  return Vec3(r.x, r.y, r.z);
}

Vec3 TransformNormal(const Vec3& d, float scale) {
  Vec3 r = xm::TransformNormal(d, GetWorldMatrix());
  // The result is not normalised, so any scale in the world matrix adds to the given one.
  return Vec3(r.x * scale, r.y * scale, r.z * scale);
}

void UploadTransforms() {
  auto& s = State();
  for (int i = 0; i < STACK_COUNT; ++i) {
    // While ortho2D is set, the device keeps its projection and the stored copy stays as it is, so
    // the stack's projection is compared again once the flag is cleared.
    if (i == STACK_PROJECTION && s.ortho2D) continue;
    const xm::Matrix& top = s.stacks[i].Top();
    if (std::memcmp(&top, &s.uploaded[i], sizeof(xm::Matrix)) == 0) continue;
    s.uploaded[i] = top;
    D3DDevice->SetTransform(kKinds[i], &top.m[0][0]);
  }
}

void ResetTransformCache() {
  auto& s = State();
  // A zeroed copy differs from any usable matrix, which forces the upload. The device is called at
  // once, so it must already exist.
  for (auto& m : s.uploaded) m = xm::Matrix{};
  UploadTransforms();
}

const xm::Matrix& GetUploadedMatrix(int stack) { return State().uploaded[stack]; }

Vec3 ProjectToScreen(const Vec3& world) {
  xm::Vector4 r = xm::Transform(world, GetWorldViewProj());
  if (r.w == 0.0f) return Vec3(0, 0, -1);
  // Clip x = 1, y = 1, w = 2 gives (0.75, 0.25, 0.5); a negative w gives a negative depth.
  return Vec3((r.x / r.w + 1) / 2, (1 - r.y / r.w) / 2, 1 / r.w);
}

void PixelToWorldRay(float px, float py, float width, float height, Vec3& origin, Vec3& direction) {
  const xm::Matrix& proj = GetProjectionMatrix();
  // Undoes the projection's scale at view depth 1, using its diagonal alone: the centre pixel
  // gives x = 0 and the left edge -1 / proj(0, 0).
  float x = (px / width * 2 - 1) / proj(0, 0);
  float y = (1 - py / height * 2) / proj(1, 1);
  xm::Matrix inverseView;
  // If the view matrix has no inverse, the ray is returned in view space.
  if (!xm::Inverse(inverseView, GetViewMatrix())) inverseView = xm::Identity();
  Vec3 nearPoint = xm::TransformCoord(xm::Vector3{0, 0, 0}, inverseView);
  Vec3 farPoint = xm::TransformCoord(xm::Vector3{x, y, 1}, inverseView);
  origin = nearPoint;
  direction = xm::Normalise(xm::Subtract(farPoint, nearPoint));
}

}  // namespace Gfx
