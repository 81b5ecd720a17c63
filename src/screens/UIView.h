#pragma once
// The intel page's 3D unit view: the scan arena (arena 1) rendered by a
// camera that frames its enemies into a 512 x 512 texture with its own depth
// surface, composited into the "MainPortrait" panel through the "UIView"
// technique. A click picks an enemy; the solo button switches to a close-up
// of the selected one. The targets live from a device reset to the next loss.

#include <cstdint>
#include <memory>

#include "core/math/Quat.h"
#include "core/math/Vec3.h"
#include "gui/tree/UIPanel.h"
#include "platform/gfx/Device.h"

class RActor;

struct ViewState {
  static constexpr int kTargetSize = 512;
  static constexpr int kCreateFailed = -1;

  // Device reset: the texture and the depth surface; kCreateFailed when
  // either is not made (both are then released), else 0.
  int CreateTargets();
  // Device lost: both go.
  void ReleaseTargets();

  xm::Matrix mProjection = xm::Identity();
  xm::Matrix mView = xm::Identity();
  std::unique_ptr<gfx::Texture> mTarget;
  std::unique_ptr<gfx::DepthSurface> mDepth;
  float mFieldOfView = 0.9424778f;  // 54 degrees
  int32_t mFlag = 1;
  Vec3 mCameraTarget{0, 0, 0};
  Vec3 mEye{0, 0, 0};
  float mDistance = 20.0f;
  Quat mOrientation{0, 0, 0, 1};
};

// The view's shared state, read by the page, the renderers and the tests.
struct ViewGlobals {
  bool mSolo = false;       // "bSolo"
  bool mRendering = false;  // set while the view renders
  RActor* mHovered = nullptr;
  // Frames that show only the backdrop; the intel page sets 1 on opening.
  int32_t mFrameDelay = 0;
  // The pointer window of the last frame: width, height, x, y (y from the
  // bottom), in pixels; zeros when the pointer was outside.
  float mPointer[4] = {0, 0, 0, 0};
  Vec3 mRayOrigin{0, 0, 0};
  Vec3 mRayDirection{0, 0, -1};
  // The first framing jumps, later ones ease.
  bool mFirstFraming = true;
  float mSize[2] = {1, 1};
  // The camera's own target and eye in the scan arena; the first framing
  // sets them from the arena's spawn points.
  Vec3 mArenaTarget{0, 0, 0};
  Vec3 mArenaEye{0, 0, 0};
};
ViewGlobals& GetViewGlobals();

class UIView : public UIPanel {
 public:
  static constexpr int kScreen = 36;  // the intel page's screen
  static constexpr int kSoloSprite = 1007;

  UIView(const char* skin, const UIInsets& insets);
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;

  static ViewState& GetViewState();
  // In solo mode while the scan arena is current: the selected scanned enemy.
  static RActor* GetSelectedEntry();
  // The scan arena's unit at the SEL_INTEL_UNIT index, or null.
  static RActor* SelectedScanUnit();
  static void UpdatePickRay();
  // The frame render's call: the scan arena into the view's texture while
  // the intel page shows, no frame is delayed and no simulation runs there.
  static void RenderView();
  // The render itself, whichever screen shows: the scan arena framed by the
  // view's camera into its texture (nothing without the texture).
  static void RenderScan();

  float mSoloButton[4] = {0, 0, 0, 0};

 private:
  static void FrameAndRender();
  bool InSoloButton(const Vec2& pointer) const;
  int mSkin = -1;
};

// Pushes "SimpleColTex" while the scan arena is current; pops it again.
class ViewShaderScope {
 public:
  ViewShaderScope();
  ~ViewShaderScope();
  ViewShaderScope(const ViewShaderScope&) = delete;
  ViewShaderScope& operator=(const ViewShaderScope&) = delete;

 private:
  bool mPushed = false;
};

// k = 0.95^(frame step x rate); value = k value + (1 - k) target.
void EaseVec3(Vec3& v, const Vec3& target, float rate);
void EaseFloat(float& v, float target, float rate);
