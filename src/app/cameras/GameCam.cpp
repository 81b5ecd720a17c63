/*
 * Keeps a view matrix and its inverse in step through three stages: the working pair that Zoom and
 * Reset change, the draw pair that StorePrevious commits, and the render pair. The base camera
 * draws from the draw pair, the location camera from the render pair, which its IsPanActive
 * refreshes. A change to the working pair therefore shows only after a commit and, for the
 * location camera, that call.
 */
#include "app/cameras/GameCam.h"

#include <algorithm>
#include <cmath>

#include "app/cameras/CameraRig.h"
#include "battle/RArena.h"
#include "core/files/SArc.h"
#include "gui/tree/ModalMgr.h"
#include "hud/HUD.h"
#include "platform/framework/VirtualKeys.h"
#include "render/gfx/Gfx.h"

// A view matrix, so its last row is not the eye; the eye is in the last row of the inverse that
// SetView works out.
const xm::Matrix CGameCam::kStartView = {{{0.8279f, 0.1056f, 0.5357f, -0.0f},
                                          {-0.5430f, 0.1597f, 0.8161f, -0.0f},
                                          {0.0f, 0.9762f, -0.1914f, -0.0f},
                                          {-24.2601f, -59.5600f, -107.5975f, 0.99999660f}}};
const xm::Matrix CGameCam::kShotResetView = {{{0.9900f, 0.0046f, 0.0052f, -0.0f},
                                              {-0.0064f, 0.5874f, 0.8029f, -0.0f},
                                              {0.0f, 0.8029f, -0.5874f, -0.0f},
                                              {-30.6879f, -18.0220f, 26.0004f, 0.9999992f}}};

xm::Matrix InverseOf(const xm::Matrix& m) {
  xm::Matrix out;
  return xm::Inverse(out, m) ? out : m;
}

xm::Vector3 MatrixInverseRight(const xm::Matrix& m) { return CGameCam::Row(InverseOf(m), 0); }
xm::Vector3 MatrixInverseUp(const xm::Matrix& m) { return CGameCam::Row(InverseOf(m), 1); }

// Leaves the fourth column alone, so a row written here keeps its 0 or 1 there.
void CGameCam::SetRow(xm::Matrix& m, int row, const xm::Vector3& v) {
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
}

CGameCam::CGameCam() { SetView(kStartView); }

void CGameCam::SetView(const xm::Matrix& m) {
  mView = m;
  mCamera = InverseOf(m);
  StorePrevious();
  mRenderView = mView;
  mRenderCamera = mCamera;
}

void CGameCam::StorePrevious() {
  mDrawView = mView;
  mDrawCamera = mCamera;
}

void CGameCam::ApplyView() { Gfx::MultMatrix(mDrawView); }

namespace {
// Takes the matrix by value, so clearing the eye does not touch the caller's camera.
void ApplyWithoutEye(xm::Matrix m) {
  CGameCam::SetRow(m, 3, {0.0f, 0.0f, 0.0f});
  Gfx::MultMatrix(m);
}
}  // namespace

void CGameCam::ApplyRotation() { ApplyWithoutEye(mDrawCamera); }

void CGameCam::Zoom(float amount) {
  const xm::Vector3 eye = GetPosition();
  // The step grows with height: at height 20 it is 5 times the amount, and Shift makes that 25
  // times.
  float step = (Height(&eye) / 5.0f + 1.0f) * amount;
  if (IsKeyDownUnlessTyping(fw::VK_SHIFT)) step *= 5.0f;
  mView = xm::Translation(0.0f, 0.0f, step) * mView;
  mCamera = InverseOf(mView);

  const xm::Vector3 moved = GetPosition();
  const float d = std::clamp(Height(&moved), 5.0f, 80.0f);
  const xm::Vector3 look = Row(mCamera, 2);
  const float flat = std::sqrt(look.x * look.x + look.y * look.y);
  // A camera looking straight up or down keeps no heading; it faces +y.
  const float hx = flat > 0.0f ? look.x / flat : 0.0f, hy = flat > 0.0f ? look.y / flat : 1.0f;
  // The pitch follows from the height alone: level at 5 or below, -0.55 at 23.75 (the root of 0.25
  // is 0.5), and -1.1 at 80 or above.
  const float pitch = -1.1f * std::sqrt((d - 5.0f) / 75.0f);
  const xm::Vector3 newLook = {std::cos(pitch) * hx, std::cos(pitch) * hy, std::sin(pitch)};
  const xm::Vector3 up = xm::Normalise(xm::Scale(xm::Cross(Row(mCamera, 0), newLook), -1.0f));
  const xm::Vector3 right = xm::Scale(xm::Cross(up, newLook), -1.0f);
  SetRow(mCamera, 0, right);
  SetRow(mCamera, 1, up);
  SetRow(mCamera, 2, newLook);
  mCamera.m[3][2] = std::min(mCamera.m[3][2], 80.0f);
  // The rows and the eye's height were changed in the camera matrix directly, so the view has to
  // be derived again as the last step.
  mView = InverseOf(mCamera);
}

bool CGameCam::IsPanActive() {
  // A visible big panel counts as a pan whatever shot the rig is on.
  if (const HUD* hud = HUD::Get(); hud && hud->IsBigPanelVisible()) return true;
  const CameraRig* rig = CameraRig::Get();
  return rig && rig->IsPanShot(rig->Current());
}

CLocCam& CLocCam::ForTerrainMode(bool terrainMode) {
  static CLocCam terrain;
  static CLocCam other;
  return terrainMode ? terrain : other;
}

CLocCam& CLocCam::Get() {
  const RArena* arena = RArena::Get();
  return ForTerrainMode(arena && arena->mTerrainFlag);
}

void CLocCam::ApplyView() { Gfx::MultMatrix(mRenderView); }
void CLocCam::ApplyRotation() { ApplyWithoutEye(mRenderCamera); }

float CLocCam::Height(const xm::Vector3* point) const { return point ? point->z : mCamera.m[3][2]; }

// Not a plain query: it also copies the draw pair to the render pair that ApplyView and
// ApplyRotation use. Until it is called after a Reset, drawing keeps the overview.
bool CLocCam::IsPanActive() {
  mRenderView = mDrawView;
  mRenderCamera = mDrawCamera;
  return CGameCam::IsPanActive();
}

void CLocCam::Reset() {
  mCamera = xm::RotationX(2.0420351f) * xm::RotationZ(1.0471976f);
  const xm::Vector3 look = Row(mCamera, 2);
  // From this eye, 32 units along the look reach height 0 at 32 - 10 look.x, 32 - 10 look.y. The
  // look's z is about -0.454, which puts the eye about 14.5 high.
  const xm::Vector3 eye = {32.0f - 32.0f * look.x - 10.0f * look.x, 32.0f - 32.0f * look.y - 10.0f * look.y,
                           -32.0f * look.z};
  SetRow(mCamera, 3, eye);
  mView = InverseOf(mCamera);

  mOverview = xm::RotationX(1.7278761f) * xm::RotationZ(1.0471976f);
  SetRow(mOverview, 3, {eye.x - 32.0f * look.x, eye.y - 32.0f * look.y, eye.z});

  // A zoom of 0 leaves the eye in place and only swaps the pitch for the one belonging to its
  // height. The overview was taken before this and keeps its own angle.
  Zoom(0.0f);
  StorePrevious();
  mRenderCamera = mOverview;
  mRenderView = InverseOf(mOverview);
}

void CLocCam::Serialise(SArc& arc) {
  for (xm::Matrix* m : {&mView, &mCamera, &mDrawView, &mDrawCamera, &mRenderView, &mRenderCamera, &mOverview})
    arc.SerialiseMatrix(*m);
}
