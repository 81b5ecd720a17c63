/*
 * Keeps the scene view's zoom and pan and works out the frame's pick ray. The file-level pointer
 * gView names the instance in force: the constructor sets it, and Get and DrawMap go through it.
 */
#include "app/game/SceneView.h"

#include <algorithm>

#include "app/cameras/GameCam.h"
#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "events/story/SpeakerPortraits.h"
#include "gui/tree/ModalMgr.h"
#include "platform/framework/VirtualKeys.h"
#include "render/screen/ScreenDraw.h"

namespace {
CRenderMap* gView = nullptr;
}  // namespace

void CWorldMap::Zoom(int step) {
  const float half = std::max(1.0f, static_cast<float>(UIScreenSize.h) * 0.5f);
  // The distance is converted to a scale, changed by a fifth per step, clamped and converted back.
  // With a screen height of 1080, half is 540, so a step of +1 takes a distance of 41.6 to 49.92,
  // and the scale limit of 10 caps it at 168.75.
  const float a = mDistance * 32.0f / half * (1.0f + 0.2f * static_cast<float>(step));
  mScale = std::clamp(a, 0.1f, 10.0f);
  mDistance = mScale * half / 32.0f;
  if (mDistance < 6.0f) {
    mDistance = 6.0f;
    // 192 is 6 x 32, the scale that belongs to the shortest distance, so the two fields stay in
    // step.
    mScale = 192.0f / half;
  } else {
    mScale = mDistance * 32.0f / half;
  }
}

void CWorldMap::Update() {
  const float k = GameClock::FrameDelta() * 0.5f;
  // The pan slows as the distance grows; the lower bound keeps the division away from zero.
  const float pan = k * 800.0f / std::max(mDistance, 1e-3f);
  if (IsKeyDownUnlessTyping(fw::VK_LEFT)) mPanX += pan;
  if (IsKeyDownUnlessTyping(fw::VK_RIGHT)) mPanX -= pan;
  if (IsKeyDownUnlessTyping(fw::VK_UP)) mPanY -= pan;
  if (IsKeyDownUnlessTyping(fw::VK_DOWN)) mPanY += pan;
  CLocCam::Get().StorePrevious();
}

CRenderMap::CRenderMap() {
  mScale = 4.2f;
  mDistance = 41.6f;
  mPanX = mPanY = 10.0f;
  gView = this;
}

CRenderMap::~CRenderMap() {
  // A newer instance may have taken the pointer over, so only the one still in force clears it.
  if (gView == this) gView = nullptr;
}

CRenderMap* CRenderMap::Get() { return gView; }

void CRenderMap::DrawMap() {
  if (gView) gView->Draw();
}

int32_t CRenderMap::PortraitIndex(int row, int column) { return ::PortraitIndex(row, column); }

void CRenderMap::UpdatePickRay() {
  // Row 3 of the inverted view matrix is its translation, which is the eye's position in the
  // world.
  const xm::Vector3 eye = CGameCam::Row(InverseOf(CLocCam::Get().mView), 3);
  const xm::Vector3 look = CLocCam::Look();
  mEye[0] = eye.x, mEye[1] = eye.y, mEye[2] = eye.z;
  mLook[0] = look.x, mLook[1] = look.y, mLook[2] = look.z;
  RayRecord ray;
  MouseRay(ray);
  mPickRay.origin[0] = ray.origin.x, mPickRay.origin[1] = ray.origin.y, mPickRay.origin[2] = ray.origin.z;
  mPickRay.direction[0] = ray.direction.x, mPickRay.direction[1] = ray.direction.y;
  mPickRay.direction[2] = ray.direction.z;
}
