/*
 * Sets up the views, draws flat pictures and turns screen positions into rays. A 3D scene runs
 * through BeginScene3D, SetupSceneView and EndScene3D in that order, since the last one pops the
 * matrices the first two push. Flat pictures go through DrawTexturedRect, with DrawBackdrop taking
 * its rectangle from LayoutBackdrop. The view functions leave GFX_WORLD_2 selected, and the ray
 * functions invert whatever matrices are current when they are called.
 */
#include "render/screen/ScreenDraw.h"

#include <algorithm>

#include "core/math/Noise.h"
#include "core/math/ScreenCoords.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/screen/ScreenInputs.h"
#include "render/textures/Texturehandler.h"

using namespace Gfx;

namespace {

constexpr uint32_t kGreyedColour = 0xFF666666u;
// Slightly above the square root of 2: a square picture this wide covers the
// screen at any angle of drift.
constexpr float kSquareCover = 1.4143647f;
constexpr const char* kLoadingImage = "GUI/Loading.BMP";

// The recent set of the handler is filled on the first full-screen picture.
bool gExtraTexturesPending = true;

void LinearSampler0() {
  if (D3DDevice) {
    D3DDevice->SetFilters(0, gfx::Filter::Linear);
  }
}

// Without a handler the result is -1, which DrawBackdrop takes as a picture without a size.
int RecentTexture(const std::string& name) {
  Texturehandler* handler = Texturehandler::Get();
  return handler ? handler->GetRecentTexture(name) : -1;
}

Vec3 Unproject(const xm::Matrix& inverse, float px, float py, float z, float width, float height) {
  // Pixels count down from the top while clip-space y points up, hence the flip: on an 800 x 600
  // screen, pixel (400, 150) becomes (0, 0.5).
  const float cx = px / width * 2.0f - 1.0f;
  const float cy = 1.0f - py / height * 2.0f;
  return xm::TransformCoord(xm::Vector3{cx, cy, z}, inverse);
}

}  // namespace

float ScreenAspect() {
  return UIScreenSize.h > 0 ? float(UIScreenSize.w) / float(UIScreenSize.h) : 1.0f;
}

void ResetViewDefaults() {
  // Takes the larger of the back buffer and the interface size on each axis, so the viewport
  // covers both, and still has a size when there is no device.
  const int width = std::max(D3DDevice ? D3DDevice->BackBufferWidth() : 0, int(UIScreenSize.w));
  const int height = std::max(D3DDevice ? D3DDevice->BackBufferHeight() : 0, int(UIScreenSize.h));
  if (D3DDevice) {
    D3DDevice->SetViewport(gfx::Viewport{0, 0, width, height, 0.0f, 1.0f});
  }
  SetViewport(0, 0, width, height);
  const float aspect = ScreenAspect();
  MatrixMode(GFX_PROJECTION);
  LoadIdentity();
  Frustum(-aspect, aspect, -1, 1, 0.5, 1050);
  MatrixMode(GFX_WORLD_2);
  SetClearColour(0, 0, 0, 0);
  DepthFunc(GFX_LESS);
  Enable(GFX_DEPTH_TEST);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  Enable(GFX_BLEND);
  Enable(GFX_CULL_FACE);
  CullFace(GFX_CW);
}

void ResetRenderStates() {
  if (!D3DDevice) {
    return;
  }
  D3DDevice->SetFilters(0, gfx::Filter::Linear);
  D3DDevice->SetAddress(0, gfx::Address::Clamp);
  // Alpha becomes the texture's alpha times the vertex colour's, so a picture can be faded through
  // its colour.
  D3DDevice->SetStageState(0, gfx::StageState::AlphaArg1, uint32_t(gfx::TexArg::Texture));
  D3DDevice->SetStageState(0, gfx::StageState::AlphaArg2, uint32_t(gfx::TexArg::Diffuse));
  D3DDevice->SetStageState(0, gfx::StageState::AlphaOp, uint32_t(gfx::TexOp::Modulate));
  Disable(GFX_DEPTH_TEST);
  DepthMask(false);
  DepthFunc(GFX_ALWAYS);
  Enable(GFX_BLEND);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  D3DDevice->SetAlphaTest(false, 1);
  Disable(GFX_LIGHTING);
  Disable(GFX_CULL_FACE);
  for (int stage = 0; stage < 4; ++stage) {
    D3DDevice->SetTexture(stage, nullptr);
  }
  ResetTransformCache();
  UploadTransforms();
}

void SetGameFrustum(float aspect) {
  // The height is fixed and the width follows the aspect. At 4:3, a is 1 and the half extents are
  // 1.1 by 0.825; at 16:9, a is about 1.333 and the half width about 1.467. Both keep the screen's
  // proportions.
  const float a = aspect * 0.75f;
  Frustum(-1.1f * a, 1.1f * a, -0.825, 0.825, 0.429, 1200);
}

void BeginScene3D() {
  ResetFrameLists();
  MatrixMode(GFX_PROJECTION);
  PushMatrix();
  LoadIdentity();
  SetGameFrustum(ScreenAspect());
}

// Pushes the world and view matrices that EndScene3D pops, for every kind; a kind not handled
// below is left with the identity in both.
void SetupSceneView(int kind) {
  MatrixMode(GFX_WORLD);
  PushMatrix();
  LoadIdentity();
  MatrixMode(GFX_VIEW);
  PushMatrix();
  LoadIdentity();
  if (kind == SCENE_VIEW_LOCATION) {
    // The camera function runs while the view stack is selected and holds the identity.
    if (void (*apply)() = GetScreenInputs().applyLocationCamera) {
      apply();
    }
  } else if (kind == SCENE_VIEW_PUSHED_BACK) {
    MatrixMode(GFX_WORLD);
    Translate(0, 0, 6);
  }
  MatrixMode(GFX_WORLD_2);
}

void EndScene3D() {
  Disable(GFX_LIGHTING);
  MatrixMode(GFX_WORLD);
  PopMatrix();
  MatrixMode(GFX_VIEW);
  PopMatrix();
  ResetFrameLists();
  MatrixMode(GFX_PROJECTION);
  PopMatrix();
  MatrixMode(GFX_WORLD_2);
  StopBoundsCapture();
}

// Has to be called between Begin(GFX_QUADS) and End. Each coordinate is set before its vertex,
// which picks up the current one; (ua, va) belongs to (x0, y0) and (ub, vb) to (x1, y1), so
// swapping a pair mirrors the picture.
void DrawQuad2D(float x0, float y0, float x1, float y1, float ua, float va, float ub, float vb) {
  SetTexCoord(ua, va);
  Vertex2(x0, y0);
  SetTexCoord(ub, va);
  Vertex2(x1, y0);
  SetTexCoord(ub, vb);
  Vertex2(x1, y1);
  SetTexCoord(ua, vb);
  Vertex2(x0, y1);
}

void DrawTexturedRect(float x0, float y0, float x1, float y1, float ua, float va, float ub, float vb) {
  Begin(GFX_QUADS);
  DrawQuad2D(x0, y0, x1, y1, ua, va, ub, vb);
  End();
}

void DrawLoadingScreen() {
  LinearSampler0();
  Enable(GFX_BLEND);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  BindTexture(GFX_TEXTURE_2D, RecentTexture(kLoadingImage));
  SetColour(0xFFFFFFFFu);
  const float aspect = ScreenAspect();
  // Placed relative to the right edge, so the gap of 0.1 stays the same for any aspect: at 1.6 the
  // picture spans x 1.1 to 1.5, a square of 0.4.
  DrawTexturedRect(aspect - 0.5f, -1.0f, aspect - 0.1f, -0.6f, 0, 0, 1, 1);
}

BackdropRect LayoutBackdrop(int layout, float aspect, int width, int height) {
  const float a = aspect;
  // A picture that failed to load has no size; it is laid out as a square.
  const float hw = width > 0 && height > 0 ? float(height) / float(width) : 1.0f;
  // Layouts 1 to 4 keep this height and only move the 2-unit width sideways.
  BackdropRect r{-1, -1, 1, 1};
  switch (layout) {
    case 3:
      r.greyed = true;
      [[fallthrough]];
    case 1:
      // At aspect 1.6 this spans x -1.7 to 0.3.
      r.x0 = -a / 2 - 0.9f;
      r.x1 = 1.1f - a / 2;
      break;
    case 2:
      r.x0 = -a;
      r.x1 = 2 - a;
      break;
    case 4:
      r.greyed = true;
      r.x0 = a - 2;
      r.x1 = a;
      // The swapped u mirrors the picture, which here ends at the right edge: x -0.4 to 1.6 at
      // aspect 1.6.
      r.u0 = 1;
      r.u1 = 0;
      break;
    case 6:
    case 7: {
      // Fills the width and keeps the picture's proportions: at aspect 1.6 a 1024 x 512 picture
      // spans y -0.8 to 0.8. Layout 7 is 1 percent larger, which leaves a rim for the drift that
      // DrawBackdrop adds.
      const float grow = layout == 7 ? 1.01f : 1.0f;
      r = BackdropRect{-a * grow, -a * hw * grow, a * grow, a * hw * grow};
      break;
    }
    case 8:
    case 9: {
      const float e = std::max(a, kSquareCover);
      // On screens wider than kSquareCover, layout 8 also shifts the square down by the excess: at
      // aspect 1.6, g is about -0.131 and y runs from about -1.731 to 1.469. Otherwise g is 0.
      const float g = layout == 8 && e / kSquareCover > 1 ? 1 - e / kSquareCover : 0.0f;
      r = BackdropRect{-e, g - e, e, g + e};
      break;
    }
    case 10: {
      // Covers the screen without distortion. It starts at full width and widens if the height
      // falls short: at aspect 1.6 a 2048 x 1024 picture would reach only 0.8 in y, so k becomes 2
      // and y reaches 1.
      float k = a;
      if (k * hw < 1) {
        k = 1 / hw;
      }
      r = BackdropRect{-k, -k * hw, k, k * hw};
      break;
    }
    default:
      break;
  }
  return r;
}

void DrawBackdrop(const std::string& image, int layout, uint32_t colour) {
  Texturehandler* handler = Texturehandler::Get();
  // The flag is cleared only once a handler exists, so a call made before that does not use up the
  // single load.
  if (gExtraTexturesPending && handler) {
    gExtraTexturesPending = false;
    handler->LoadExtraTextures();
  }
  LoadIdentity();
  Translate(0, 0, 1);
  if (layout == 7) {
    // The picture drifts slowly about the centre.
    PushMatrix();
    // The two noise samples are taken at different places, so x and y drift independently. The
    // matching pop at the end removes the drift but keeps the translation to z = 1.
    const float t = GetScreenInputs().effectTime * 0.2f;
    const float p = ValueNoise2D(t, 0.2f, true), q = ValueNoise2D(t + 0.37f, 0.6f, true);
    Translate((p - 0.5f) * 0.02f, (q - 0.5f) * 0.02f, 0);
  }
  LinearSampler0();
  const int id = RecentTexture(image);
  BindTexture(GFX_TEXTURE_2D, id);
  int32_t width = 0, height = 0;
  if (handler && id >= 0) {
    handler->GetSize(id, width, height);
  }
  const BackdropRect r = LayoutBackdrop(layout, ScreenAspect(), width, height);
  SetColour(r.greyed ? kGreyedColour : colour);
  DrawTexturedRect(r.x0, r.y0, r.x1, r.y1, r.u0, 0, r.u1, 1);
  if (layout == 7) {
    PopMatrix();
  }
}

// x is the visible part: 1 or more draws nothing, 0.25 draws black at alpha 0.75, and 0 is fully
// black. The rectangle reaches 1 unit past the screen extents on each side.
void DrawScreenFade(float x) {
  if (x >= 1) {
    return;
  }
  Enable(GFX_BLEND);
  Disable(GFX_TEXTURE_2D);
  SetColour4f(0, 0, 0, 1 - x);
  const float aspect = ScreenAspect();
  DrawTexturedRect(-aspect - 1, -2, aspect + 1, 2, 0, 0, 0, 0);
}

void DrawWorldLabel(const Vec3& position, const char* text, bool scaleByDistance) {
  const ScreenInputs& in = GetScreenInputs();
  float s = 24;
  Vec3 eye;
  if (scaleByDistance && in.cameraEye && in.cameraEye(eye)) {
    // The scale is 24 at distance 40 and grows with distance, to 48 at 80. It stays 24 when the
    // camera gives no eye position.
    s = eye.Distance(position) / 40 * 24;
  }
  MatrixMode(GFX_WORLD_2);
  PushMatrix();
  TranslateVec(position);
  Enable(GFX_BLEND);
  if (in.drawTextCentred) {
    in.drawTextCentred(text, 8, s * 20);
  }
  PopMatrix();
}

// Unprojects the pixel at depth 0 and depth 1 and joins the two points. The ray is in the space
// that the top of STACK_WORLD maps from, so the result depends on the matrices at the time of the
// call.
void ScreenRay(Vec3& origin, Vec3& direction, float px, float py, float width, float height) {
  const xm::Matrix wvp =
      GetStackTop(STACK_WORLD) * GetStackTop(STACK_VIEW) * GetStackTop(STACK_PROJECTION);
  xm::Matrix inverse;
  if (!xm::Inverse(inverse, wvp)) {
    inverse = xm::Identity();
  }
  const Vec3 nearPoint = Unproject(inverse, px, py, 0, width, height);
  const Vec3 farPoint = Unproject(inverse, px, py, 1, width, height);
  direction = xm::Normalise(xm::Subtract(farPoint, nearPoint));
  // Starts 10 units behind the near plane, so distances along the ray are counted from there.
  origin = xm::Subtract(nearPoint, xm::Scale(direction, 10));
}

void MouseRay(RayRecord& out) {
  const ScreenInputs& in = GetScreenInputs();
  ScreenRay(out.origin, out.direction, float(in.mouseX), float(in.mouseY), float(UIScreenSize.w),
            float(UIScreenSize.h));
}

void ToLocalRay(const Vec3& origin, const Vec3& direction, Vec3& localOrigin, Vec3& localDirection) {
  xm::Matrix inverse;
  if (!xm::Inverse(inverse, GetWorldMatrix())) {
    inverse = xm::Identity();
  }
  localOrigin = xm::TransformCoord(origin, inverse);
  // Transformed without translation and not normalised again: under a world scale of 2 its length
  // halves. A distance t along the ray therefore marks the same point in both spaces.
  localDirection = xm::TransformNormal(direction, inverse);
}

void ToLocalPickRay(Vec3& origin, Vec3& direction) {
  Vec3 worldOrigin, worldDirection;
  GetPickRay(worldOrigin, worldDirection);
  ToLocalRay(worldOrigin, worldDirection, origin, direction);
}

Vec3 PickRayGroundPoint() {
  Vec3 origin, direction;
  ToLocalPickRay(origin, direction);
  // A ray parallel to the plane has no crossing, and the division below would fail, so the origin
  // is returned.
  if (direction.z == 0) {
    return origin;
  }
  // Finds where the ray's line meets local z = 0. From (0, 0, 10) along (0.6, 0, -0.8), t is -12.5
  // and the point is (7.5, 0, 0). A ray pointing away from the plane gives a point behind its
  // origin.
  const float t = origin.z / direction.z;
  return xm::Subtract(origin, xm::Scale(direction, t));
}
