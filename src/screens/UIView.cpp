/*
 * Renders the scan arena's enemies into a texture and shows it in a panel where they can be
 * hovered, clicked and viewed close up. Draw places the panel, records the pointer window and view
 * size in the shared ViewGlobals, composites the texture and finds the hovered enemy. RenderView
 * checks that the view is showing and passes to RenderScan, which sets the projection and calls
 * FrameAndRender to move the camera and draw. Picking inverts the matrices left by the last
 * render, so it matches the picture on show. Code that works on the scan arena makes it current
 * first and must put arena 0 back afterwards.
 */
#include "screens/UIView.h"

#include <algorithm>
#include <cmath>

#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "battle/ActorVisual.h"
#include "battle/ArenaSceneLinks.h"
#include "battle/BattlePicking.h"
#include "battle/CritterClass.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/view/UnitPass.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"
#include "render/textures/Texturehandler.h"
#include "screens/IntelRows.h"

namespace {

ViewGlobals gView;

constexpr float kNear = 1.0f, kFar = 1200.0f;
constexpr uint32_t kClearColour = 0x00000000u;

Vec3 Unit(const Vec3& v) { return Vec3(xm::Normalise(v)); }
Vec3 Plus(const Vec3& a, const Vec3& b) { return Vec3(xm::Add(a, b)); }
Vec3 Minus(const Vec3& a, const Vec3& b) { return Vec3(xm::Subtract(a, b)); }
Vec3 Times(const Vec3& v, float s) { return Vec3(xm::Scale(v, s)); }

// The scan arena's own camera: first set looking from the player's entrance
// over the enemy's, 20 above the ground.
void EnsureArenaCamera(const RArena& arena) {
  // Eye and target both start at zero, so coinciding points mean the camera is not set yet. Once
  // they differ, this function leaves them alone.
  if (xm::Length(Minus(gView.mArenaEye, gView.mArenaTarget)) > 1e-4f) return;
  gView.mArenaTarget = arena.mEnemyMain;
  gView.mArenaEye = Plus(arena.mPlayerMain, Vec3(0, 0, -20));
  // If the spawn points happen to put the eye on the target, a fixed eye is used, since the
  // framing needs a direction between the two.
  if (xm::Length(Minus(gView.mArenaEye, gView.mArenaTarget)) < 1e-4f) gView.mArenaEye = Vec3(-20, -20, -20);
}

// The rotation whose first axis is d (z up as -z, as the battle's).
Quat RotationTowards(const Vec3& d) {
  Vec3 side = Unit(Vec3(xm::Cross(Vec3(0, 0, -1), d)));
  // A d along z is parallel to the up axis and gives a cross product without length, so y stands
  // in as the side.
  if (xm::Length(side) < 1e-6f) side = Vec3(0, 1, 0);
  const Vec3 up = Vec3(xm::Cross(d, side));
  xm::Matrix m = xm::Identity();
  // The axes are the matrix rows, d first; FrameAndRender reads the direction back from row 0. For
  // d = (1, 0, 0) the side is (0, -1, 0) and up is (0, 0, -1).
  const float rows[3][3] = {{d.x, d.y, d.z}, {side.x, side.y, side.z}, {up.x, up.y, up.z}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m(r, c) = rows[r][c];
  return xm::QuaternionFromMatrix(m);
}

bool EnemyOnField(const RActor& unit) {
  return unit.GetSide() == 2 && unit.IsAlive() && unit.IsActive();
}

// Tests the current arena, so callers switch to the scan arena first. The result indexes the
// field's List(0), and a negative one is a miss. The direction is normalised here because
// UpdatePickRay stores it at full length.
int PickUnderRay() {
  Ray ray{gView.mRayOrigin, Unit(gView.mRayDirection)};
  return PickActorOnRay(ray, 2);
}

}  // namespace

ViewGlobals& GetViewGlobals() { return gView; }

void EaseVec3(Vec3& v, const Vec3& target, float rate) {
  // Raising 0.95 to the elapsed time makes the easing independent of frame rate: two short steps
  // leave the same gap as one long one. With a rate of 100 and a step of 0.01, k is 0.95 and 5% of
  // the gap closes.
  const float k = std::pow(0.95f, GameClock::FrameDelta() * rate);
  v = Plus(Times(v, k), Times(target, 1.0f - k));
}

void EaseFloat(float& v, float target, float rate) {
  const float k = std::pow(0.95f, GameClock::FrameDelta() * rate);
  v = k * v + (1.0f - k) * target;
}

int ViewState::CreateTargets() {
  // Any earlier pair goes first, so each failure path ends with both pointers empty, the state in
  // which RenderScan does nothing.
  ReleaseTargets();
  if (!D3DDevice) return kCreateFailed;
  mTarget = D3DDevice->CreateRenderTarget(kTargetSize, kTargetSize);
  mDepth = mTarget ? D3DDevice->CreateDepthSurface(kTargetSize, kTargetSize) : nullptr;
  if (mTarget && mDepth) return 0;
  ReleaseTargets();
  return kCreateFailed;
}

void ViewState::ReleaseTargets() {
  mDepth.reset();
  mTarget.reset();
}

ViewState& UIView::GetViewState() {
  static ViewState state;
  return state;
}

RActor* UIView::SelectedScanUnit() { return ScannedEnemyAt(SelectedIndex(SEL_INTEL_UNIT)); }

RActor* UIView::GetSelectedEntry() {
  if (RArena::CurrentIndex() != kScanArena || !gView.mSolo) return nullptr;
  return SelectedScanUnit();
}

ViewShaderScope::ViewShaderScope() {
  if (RArena::CurrentIndex() != 0) {
    Gfx::PushTechnique("SimpleColTex");
    // Remembered so that the destructor pops exactly what was pushed, even if the current arena
    // has changed in between.
    mPushed = true;
  }
}

ViewShaderScope::~ViewShaderScope() {
  if (mPushed) Gfx::PopTechnique();
}

void UIView::UpdatePickRay() {
  const float* w = gView.mPointer;
  // Draw zeroes the pointer window when the pointer is outside, so a width this small means there
  // is nothing to aim at and a default ray is set.
  if (w[0] <= 1.0f) {
    gView.mRayOrigin = Vec3(0, 0, 0);
    gView.mRayDirection = Vec3(0, 0, -1);
    return;
  }
  const ViewState& s = GetViewState();
  xm::Matrix inverse;
  // If the matrix cannot be inverted, the previous ray stays in place.
  if (!xm::Inverse(inverse, xm::Multiply(s.mView, s.mProjection))) return;
  // Maps the window to clip space, -1 to 1 on both axes. In a 400 x 300 window, a pointer at x 300
  // and 225 from the bottom gives (0.5, 0.5). Depths 0 and 1 then give the ray's points on the
  // near and far planes.
  const float nx = 2.0f * w[2] / w[0] - 1.0f;
  const float ny = 2.0f * w[3] / std::max(w[1], 1.0f) - 1.0f;
  const Vec3 nearPoint = xm::TransformCoord(Vec3(nx, ny, 0.0f), inverse);
  const Vec3 farPoint = xm::TransformCoord(Vec3(nx, ny, 1.0f), inverse);
  gView.mRayOrigin = nearPoint;
  gView.mRayDirection = Minus(farPoint, nearPoint);
}

UIView::UIView(const char* skin, const UIInsets& insets) : UIPanel(skin, insets) {}

bool UIView::InSoloButton(const Vec2& p) const {
  // The right and bottom edges are excluded, so before the first full Draw, with all four values
  // zero, no point is inside.
  return p.x >= mSoloButton[0] && p.y >= mSoloButton[1] && p.x < mSoloButton[2] && p.y < mSoloButton[3];
}

void UIView::Draw(const Vec2& position) {
  if (IsPageDirty()) gView.mSolo = false;
  if (!parent) return;
  // The panel's place in its parent, minus its insets.
  const Vec2 origin{position.x - x + mInsets.left, position.y - y + mInsets.top};
  // x and y may change only after origin is taken from their old values. With position (110, 70),
  // x 10, y 20 and insets of 4 left and 6 top, the parent starts at (100, 50) and origin is (104,
  // 56).
  x = mInsets.left;
  y = mInsets.top;
  width = parent->width - mInsets.left - mInsets.right;
  height = parent->height - mInsets.top - mInsets.bottom;
  GUIRenderer& gui = GUIRenderer::Get();
  // The skin index is kept once found; until then the lookup is repeated on each draw and nothing
  // is shown.
  if (mSkin < 0) mSkin = gui.FindPanel(mSkinName);
  if (mSkin < 0) return;
  if (Texturehandler* th = Texturehandler::Get()) {
    Gfx::SetColour(0xFFFFFFFFu);
    th->Bind(th->GetRecentTexture("Heads/Equip.BMP"), 0);
    DrawTexturedQuad(origin, Vec2{width, height}, Vec2{0, 0}, Vec2{1, 1});
  }
  // A delayed frame ends after the backdrop, leaving the pointer window, size and hovered enemy
  // unchanged. A delay of 1 drops to 0 here, which lets RenderView fill the texture again.
  if (gView.mFrameDelay > 0) {
    --gView.mFrameDelay;
    return;
  }
  // The composite: the view texture inside the panel's skin.
  const Vec2 mouse = GetUIMousePosition();
  const bool inside = mouse.x >= origin.x && mouse.y >= origin.y && mouse.x < origin.x + width &&
                      mouse.y < origin.y + height;
  if (inside) {
    gView.mPointer[0] = width, gView.mPointer[1] = height;
    gView.mPointer[2] = mouse.x - origin.x, gView.mPointer[3] = origin.y + height - mouse.y;
  } else {
    std::fill(std::begin(gView.mPointer), std::end(gView.mPointer), 0.0f);
  }
  Vec2 topLeft, bottomRight;
  PixelToScreen(topLeft, origin);
  PixelToScreen(bottomRight, Vec2{origin.x + width, origin.y + height});
  gView.mSize[0] = bottomRight.x - topLeft.x;
  // Screen y grows upwards, so the top minus the bottom gives a positive height.
  gView.mSize[1] = topLeft.y - bottomRight.y;
  if (gfx::Effect* fx = Gfx::GetEffect()) {
    // The rectangle grows on all sides by 2.5% of the width: a view of 0.8 x 0.6 gets 0.02 per
    // side and becomes 0.84 x 0.64.
    const float grow = 0.025f * gView.mSize[0];
    const float uv[4] = {topLeft.x - grow, bottomRight.y - grow, gView.mSize[0] + 2 * grow, gView.mSize[1] + 2 * grow};
    fx->SetVector("g_UVOfsFull", uv);
    fx->SetBool("bSolo", gView.mSolo);
    fx->SetTexture("g_txScene", gui.AtlasTexture());
    fx->SetTexture("g_txScene2", RenderTargets::Get().Target(RenderTargets::BLUR_B));
    fx->SetTexture("g_txScene3", GetViewState().mTarget.get());
  }
  {
    TechniqueScope technique("UIView");
    gui.DrawPanelCustom(mSkin, this, origin, Vec2{width, height});
  }
  const Vec2 corner{origin.x + width, origin.y + height};
  mSoloButton[0] = corner.x - 64, mSoloButton[1] = corner.y - 64;
  mSoloButton[2] = corner.x, mSoloButton[3] = corner.y;
  if (RActor* selected = SelectedScanUnit(); selected && SelectedIndex(SEL_INTEL_UNIT) >= 0) {
    const bool lit = InSoloButton(mouse) || gView.mSolo;
    // Both sizes are centred in the 64-pixel button: the unlit 48-pixel sprite leaves 8 pixels
    // free on each side, while the clickable area stays the same.
    const float side = lit ? 64.0f : 48.0f;
    Gfx::SetColour(GetUIColour(lit ? 5 : 4));
    HudAtlas::Draw(kSoloSprite, Vec2{corner.x - 32 - side / 2, corner.y - 32 - side / 2}, Vec2{side, side});
    Gfx::SetColour(GetUIColour(4));
    HudAtlas::Draw(1, Vec2{origin.x, origin.y + 32}, Vec2{128, 128});
    Gfx::SetColour(0xffffff00u);
    HudAtlas::Draw(1, Vec2{origin.x + 32, origin.y + 64}, Vec2{64, 64});
    if (const CritterClass* critter = selected->GetClass(); critter && critter->mIcon >= 0) {
      Gfx::SetColour(GetUIColour(4));
      HudAtlas::Draw(critter->mIcon, Vec2{origin.x + 32, origin.y + 64}, Vec2{64, 64});
    }
  }
  // The enemy under the pointer.
  RArena::SetCurrent(kScanArena);
  gView.mRayDirection = Unit(gView.mRayDirection);
  const int picked = PickUnderRay();
  RBattlefield* field = RBattlefield::Get();
  // The field can be missing and the pick can miss; either one clears the hovered enemy.
  gView.mHovered = field && picked >= 0 ? field->List(0)[size_t(picked)] : nullptr;
  RArena::SetCurrent(0);
}

void UIView::OnClick(int button) {
  const Vec2 mouse = GetUIMousePosition();
  // In solo mode a click anywhere in the view leaves it; outside solo mode only the button enters
  // it.
  if (InSoloButton(mouse) || gView.mSolo) {
    gView.mSolo = !gView.mSolo;
    return;
  }
  RArena::SetCurrent(kScanArena);
  // The ray is rebuilt from the pointer window of the last Draw, so the click does not use an
  // older ray.
  UpdatePickRay();
  const int picked = PickUnderRay();
  RArena::SetCurrent(0);
  // A miss is posted too, carrying the index the pick returned.
  PostUIEvent(UIEvent{TAP_INTEL_UNIT, picked}, button);
}

void UIView::RenderView() {
  const HUD* hud = HUD::Get();
  if (!hud || hud->CurrentScreenIndex() != kScreen || gView.mFrameDelay != 0) return;
  const RArena* scan = RArena::GetAt(kScanArena);
  if (!scan || scan->mSimulationFlag) return;
  RenderScan();
}

void UIView::RenderScan() {
  ViewState& s = GetViewState();
  if (!s.mTarget || !s.mDepth || !D3DDevice) return;
  RArena::SetCurrent(kScanArena);
  // Scales the view size so that its shorter side is 1, for example 0.8 x 0.6 to 1.333 x 1. The
  // aspect ratio is unchanged, and the lower bound prevents a division by zero.
  const float k = 1.0f / std::max(1e-6f, std::min(gView.mSize[0], gView.mSize[1]));
  gView.mSize[0] *= k;
  gView.mSize[1] *= k;
  s.mProjection = xm::PerspectiveFovLH(s.mFieldOfView, gView.mSize[0] / gView.mSize[1], kNear, kFar);
  // Negating the first row mirrors the picture left to right. UpdatePickRay inverts this same
  // matrix, so picks follow the mirrored image.
  for (int c = 0; c < 4; ++c) s.mProjection(0, c) = -s.mProjection(0, c);
  // The desaturation flag and the clock call are undone here rather than in FrameAndRender, so
  // they are also undone when that returns early.
  if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetBool("bDesat", true);
  GameClock::SaveRestore(true);
  FrameAndRender();
  GameClock::SaveRestore(false);
  if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetBool("bDesat", false);
  RArena::SetCurrent(0);
}

void UIView::FrameAndRender() {
  ViewState& s = GetViewState();
  RArena* arena = RArena::Get();
  RBattlefield* field = RBattlefield::Get();
  if (!arena || !field) return;
  gView.mRendering = true;
  Vec3 target(0, 0, 0);
  float f = 1.0f, b = 0.0f;
  if (RActor* selected = SelectedScanUnit()) {
    target = selected->Position();
    const float height = selected->mVisual ? selected->mVisual->MarkerHeight() : 2.0f;
    // Aims at the middle of the unit instead of its feet. Without a visual the height counts as 2,
    // which raises the target by 1.
    target.z -= 0.5f * height;  // -z is up
    if (gView.mSolo) f = selected->mVisual ? selected->mVisual->DisplayScale() : 1.0f;
  } else {
    // Solo mode needs a selected enemy, so losing the selection ends it and the camera frames the
    // whole group around the centre of its bounding box.
    gView.mSolo = false;
    Vec3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    bool any = false;
    for (RActor* unit : field->List(0)) {
      if (!unit || !EnemyOnField(*unit)) continue;
      const Vec3 p = unit->Position();
      lo = Vec3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
      hi = Vec3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
      any = true;
    }
    if (any) target = Times(Plus(lo, hi), 0.5f);
    float r = 10.0f;
    for (RActor* unit : field->List(0))
      if (unit && EnemyOnField(*unit)) r = std::max(r, xm::Length(Minus(unit->Position(), target)));
    // The distance grows with the farthest enemy from the centre. The minimum r of 10 gives b =
    // -6.5 and a wanted distance of 18.5; an r of 20 gives 11 and 36.
    b = 1.75f * r - 24.0f;
  }
  EnsureArenaCamera(*arena);
  const Vec3 a = Unit(Minus(gView.mArenaEye, gView.mArenaTarget));
  Vec3 c = Minus(target, gView.mArenaTarget);
  c.z = 0;
  c = Unit(c);
  // The camera stays mainly on the arena eye's side, weighted two to one, and leans towards the
  // side on which the target lies from the arena's own target.
  Vec3 d = Unit(Plus(Times(a, 2.0f), c));
  // Adding half of the horizontal perpendicular turns the solo view about 27 degrees around the
  // vertical axis.
  if (gView.mSolo) d = Unit(Vec3(d.x - 0.5f * d.y, d.y + 0.5f * d.x, d.z));
  const Quat wanted = RotationTowards(d);
  if (gView.mFirstFraming) s.mOrientation = wanted;
  else
    s.mOrientation = xm::Normalise(xm::Slerp(wanted, s.mOrientation, std::pow(0.95f, 10.0f * GameClock::FrameDelta())));
  const xm::Matrix rotation = xm::RotationQuaternion(s.mOrientation);
  Vec3 direction(rotation(0, 0), rotation(0, 1), rotation(0, 2));
  // With -z up, adding to z lowers the eye for a flatter view. The sum is not normalised, so the
  // eye's real distance is mDistance times its length.
  direction.z += gView.mSolo ? 0.5f : 0.75f;
  if (gView.mFirstFraming) {
    s.mDistance = 20.0f;
    s.mCameraTarget = target;
    gView.mFirstFraming = false;
  } else {
    const float wantedDistance = ((gView.mSolo ? 5.0f : 25.0f) + b) * f;
    // Solo mode pins the target to the unit so that a moving enemy stays centred; the group view
    // glides after its target.
    if (gView.mSolo) s.mCameraTarget = target;
    else EaseVec3(s.mCameraTarget, target, 42.0f);
    EaseFloat(s.mDistance, wantedDistance, 100.0f);
  }
  s.mEye = Plus(s.mCameraTarget, Times(direction, s.mDistance));
  s.mView = xm::LookAtLH(s.mEye, s.mCameraTarget, Vec3(0, 0, -1));

  // The device's own surfaces are kept and put back at the end, since the rest of the frame draws
  // to them.
  gfx::Texture* savedTarget = D3DDevice->GetRenderTarget();
  gfx::DepthSurface* savedDepth = D3DDevice->GetDepthSurface();
  D3DDevice->SetRenderTarget(s.mTarget.get());
  D3DDevice->SetDepthSurface(s.mDepth.get());
  D3DDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER | gfx::CLEAR_STENCIL, kClearColour, 1.0f, 0);
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::PushMatrix();
  Gfx::LoadMatrix(s.mProjection);
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::PushMatrix();
  Gfx::LoadMatrix(s.mView);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  // The scene draws only the selected enemy in solo mode, else all of them
  // with markers at the hovered and the selected one; the live battle
  // afterwards is drawn whole again.
  UnitViewUnits& units = UnitView();
  units.selected = GetSelectedEntry();
  // Only an enemy still on the scan arena's field is marked.
  const auto& listed = field->List(0);
  // The hovered pointer dates from an earlier Draw; it is only compared with the list here, not
  // followed, so a unit that has since gone is dropped.
  units.hovered = std::find(listed.begin(), listed.end(), gView.mHovered) != listed.end() ? gView.mHovered : nullptr;
  units.second = SelectedScanUnit();
  if (const auto draw = GetArenaSceneLinks().drawSceneView) draw();
  units = UnitViewUnits{};
  // Each pop needs its own matrix mode selected first, matching the pushes above; world mode is
  // left selected, as it was for the scene.
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::PopMatrix();
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::PopMatrix();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  D3DDevice->SetDepthSurface(savedDepth);
  D3DDevice->SetRenderTarget(savedTarget);
  gView.mRendering = false;
}
