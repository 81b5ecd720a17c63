#include "render/sky/StarBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/data/DebugOpts.h"
#include "core/math/ScreenCoords.h"
#include "platform/gfx/Effect.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

namespace {

constexpr uint32_t kCtnFormat = gfx::VF_POSITION | gfx::VF_NORMAL | gfx::VF_DIFFUSE | gfx::VF_TEX1;
constexpr float kSwing = 0.05f;           // radians either way
constexpr float kSwingPeriod = 6.0f;      // seconds
constexpr float kFixedCoreShrink = 0.34f;  // the white core of a fixed-function star
constexpr float kBeamWidthScale = 0.6f;
constexpr float kBeamEndFraction = 0.2f;

StarBeamBatches* gHookTarget = nullptr;

// UI screen width over height; a square screen until the shell has set one.
float ScreenAspect() {
  if (UIScreenSize.w <= 0 || UIScreenSize.h <= 0) return 1.0f;
  return float(UIScreenSize.w) / float(UIScreenSize.h);
}

int PointHook() {
  using namespace Gfx;
  if (GetMode() == GFX_POINTS) {
    const Vertex* v = GetBatch();
    for (int i = 0, n = GetBatchCount(); i < n; ++i) {
      const Vec3 p = TransformPoint(Vec3(v[i].x, v[i].y, v[i].z));
      const float alpha = float(v[i].colour >> 24);
      gHookTarget->AddStar(StarRecord{{p.x, p.y, p.z}, v[i].colour, alpha * 32.0f / 255.0f});
    }
    return 0;
  }
  // Anything else draws as usual; End gives back the balance it takes.
  SetEndHook(nullptr);
  AddBeginBalance();
  const int result = End();
  SetEndHook(PointHook);
  return result;
}

xm::Matrix ViewProjection() { return Gfx::GetViewMatrix() * Gfx::GetProjectionMatrix(); }

// Moves every vertex by its view-space offset turned into world space.
void ApplyOffsets(std::vector<CtnVertex>& vertices, size_t count, float scale) {
  xm::Matrix inverse;
  if (!xm::Inverse(inverse, Gfx::GetViewMatrix())) inverse = xm::Identity();
  for (size_t i = 0; i < count; ++i) {
    CtnVertex& v = vertices[i];
    const xm::Vector3 o = xm::TransformNormal(xm::Vector3{v.normal[0] * scale, v.normal[1] * scale, 0.0f}, inverse);
    v.position[0] += o.x;
    v.position[1] += o.y;
    v.position[2] += o.z;
  }
}

// The fixed-function path with the records already in world space: the
// world matrix pushed and set to the identity, unlit, the layer's texture.
void BeginFixedWorld() {
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  Gfx::UploadTransforms();
  D3DDevice->UseFixedFunction();
  D3DDevice->SetRenderState(gfx::RenderState::Lighting, 0);
  D3DDevice->SetTexture(0, Gfx::GetFixedFunctionTexture());
}

void UseSceneTexture() {
  if (const Texturehandler* handler = Texturehandler::Get()) handler->SetSceneTexture(handler->gettextureid(TEX_GUI));
}

}  // namespace

StarBeamBatches& StarBeamBatches::Get() {
  static StarBeamBatches batches;
  return batches;
}

bool StarBeamBatches::AddStar(const StarRecord& star) {
  if (int(mStars.size()) >= kQueueLimit) return false;
  mStars.push_back(star);
  return true;
}

bool StarBeamBatches::AddBeam(const BeamRecord& beam) {
  if (int(mBeams.size()) >= kQueueLimit) return false;
  mBeams.push_back(beam);
  return true;
}

void StarBeamBatches::InstallPointHook() {
  gHookTarget = this;
  Gfx::SetEndHook(PointHook);
}

void StarBeamBatches::RemovePointHook() {
  if (Gfx::GetEndHook() == PointHook) Gfx::SetEndHook(nullptr);
}

void StarBeamBatches::BuildStarVertices(const StarRecord* stars, int count, float time, float hx, float hy,
                                        std::vector<CtnVertex>& out) {
  static const float kCorners[6][2] = {{-1, -1}, {1, -1}, {-1, 1}, {-1, 1}, {1, -1}, {1, 1}};
  out.resize(size_t(count) * kVerticesPerStar);
  CtnVertex* v = out.data();
  for (int i = 0; i < count; ++i) {
    const StarRecord& s = stars[i];
    // Each square swings with a phase of its own.
    const float phase = float((int64_t(i) * 901371) % 713) / 360.0f;
    const float b = kSwing * std::sin(2.0f * std::numbers::pi_v<float> * time / kSwingPeriod + phase);
    const float cb = std::cos(b), sb = std::sin(b);
    const float sx = hx * s.size, sy = hy * s.size;
    for (const auto& c : kCorners) {
      const float ex = c[0], ey = c[1];
      *v++ = CtnVertex{{s.position[0], s.position[1], s.position[2]},
                       {sx * (ex * cb - ey * sb), sy * (ex * sb + ey * cb), kStarDepthNudge},
                       s.colour,
                       (ex + 1) / 2,
                       (ey + 1) / 2};
    }
  }
}

void StarBeamBatches::BuildBeamVertices(const BeamRecord* beams, int count, float time, float widthFactor,
                                        const float view[16], std::vector<CtnVertex>& out) {
  xm::Matrix viewMatrix;
  std::copy(view, view + 16, &viewMatrix.m[0][0]);
  xm::Matrix inverseView;
  if (!xm::Inverse(inverseView, viewMatrix)) inverseView = xm::Identity();
  out.resize(size_t(count) * kVerticesPerBeam);
  CtnVertex* v = out.data();
  for (int i = 0; i < count; ++i) {
    const BeamRecord& b = beams[i];
    const xm::Vector3 s{b.start[0], b.start[1], b.start[2]};
    const xm::Vector3 e{b.end[0], b.end[1], b.end[2]};
    const xm::Vector3 d = xm::Subtract(e, s);
    const xm::Vector3 points[4] = {s, xm::Add(s, xm::Scale(d, kBeamEndFraction)),
                                   xm::Subtract(e, xm::Scale(d, kBeamEndFraction)), e};
    const uint32_t colours[4] = {0, b.colourA, b.colourB, 0};
    float u[4] = {0.0f, kBeamEndFraction, 1.0f - kBeamEndFraction, 1.0f};
    for (float& x : u) {
      if (b.flags & kBeamScrollSlow)
        x = (x - time / 5) / 5 + b.phase;
      else if (b.flags & kBeamScrollFast)
        x = x / 2 - time / 2 + b.phase;
      else
        x = 0.5f;
    }
    // Across the beam as the camera sees it, then back into the world.
    const xm::Vector3 sv = xm::TransformCoord(s, viewMatrix), ev = xm::TransformCoord(e, viewMatrix);
    const xm::Vector3 across = xm::Normalise(xm::Vector3{sv.y - ev.y, ev.x - sv.x, 0.0f});
    const float half = b.width * widthFactor;
    const xm::Vector3 offset = xm::TransformNormal(xm::Scale(across, half), inverseView);
    const float nx = offset.x, ny = offset.y, nz = offset.z;
    const auto corner = [&](int k, float side) {
      return CtnVertex{{points[k].x, points[k].y, points[k].z}, {nx * side, ny * side, nz * side}, colours[k], u[k],
                       side > 0 ? 1.0f : 0.0f};
    };
    for (int seg = 0; seg < 3; ++seg) {
      *v++ = corner(seg, -1);
      *v++ = corner(seg + 1, -1);
      *v++ = corner(seg, 1);
      *v++ = corner(seg, 1);
      *v++ = corner(seg + 1, -1);
      *v++ = corner(seg + 1, 1);
    }
  }
}

void StarBeamBatches::SetVertexInput() {
  const gfx::VertexDecl* decl = mDecl ? mDecl : gGraphics ? gGraphics->GetVertexDecl(VertexKind::Ctn) : nullptr;
  if (decl)
    D3DDevice->SetVertexDecl(decl);
  else
    D3DDevice->SetFvf(kCtnFormat);
}

void StarBeamBatches::RenderStars() {
  if (!mStars.empty() && IsDebugOpt(DBG_LIGHTS) && D3DDevice) {
    const int count = std::min(int(mStars.size()), kStarDrawLimit);
    UseSceneTexture();
    const float k = ScreenAspect() * 6.0f / 100.0f;
    const bool shaded = Gfx::IsShaderPath();
    const float hx = shaded ? k / ScreenAspect() : k;
    BuildStarVertices(mStars.data(), count, mEffectTime, hx, k, mVertices);
    // The squares face the camera but wind counter-clockwise on screen, so
    // they are drawn without culling; the caller's culling comes back.
    const uint32_t cull = D3DDevice->GetRenderState(gfx::RenderState::CullMode);
    D3DDevice->SetCull(gfx::Cull::None);
    if (shaded)
      DrawStarsShaded(count);
    else
      DrawStarsFixed(count);
    D3DDevice->SetRenderState(gfx::RenderState::CullMode, cull);
  }
  mStars.clear();
}

void StarBeamBatches::DrawStarsShaded(int count) {
  gfx::Effect* fx = Gfx::GetEffect();
  if (!fx) return;
  fx->SetTechnique("RenderStar");
  const xm::Matrix viewProj = ViewProjection();
  fx->SetMatrix("g_mWVP", &viewProj.m[0][0]);
  const int passes = fx->Begin();
  for (int pass = 0; pass < passes; ++pass) {
    fx->BeginPass(pass);
    Gfx::Disable(Gfx::GFX_BLEND);
    Gfx::Enable(Gfx::GFX_ALPHA_TEST);
    D3DDevice->SetRenderState(gfx::RenderState::AlphaRef, 128);
    SetVertexInput();
    Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, 2 * count, mVertices.data(), sizeof(CtnVertex));
    fx->EndPass();
  }
  fx->End();
  D3DDevice->SetRenderState(gfx::RenderState::AlphaRef, 1);
}

void StarBeamBatches::DrawStarsFixed(int count) {
  const size_t n = size_t(count) * kVerticesPerStar;
  std::vector<CtnVertex> core(mVertices.begin(), mVertices.begin() + std::ptrdiff_t(n));
  ApplyOffsets(mVertices, n, 1.0f);
  ApplyOffsets(core, n, kFixedCoreShrink);
  for (CtnVertex& v : core) v.colour = (v.colour & 0xFF000000u) | 0x00FFFFFFu;

  BeginFixedWorld();
  Gfx::DepthMask(false);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  D3DDevice->SetFvf(kCtnFormat);
  Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, 2 * count, mVertices.data(), sizeof(CtnVertex));
  Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, 2 * count, core.data(), sizeof(CtnVertex));
  Gfx::Disable(Gfx::GFX_BLEND);
  Gfx::Enable(Gfx::GFX_ALPHA_TEST);
  Gfx::DepthMask(true);
  Gfx::PopMatrix();
}

void StarBeamBatches::RenderBeams() {
  if (mBeams.empty()) return;
  if (D3DDevice) {
    const int count = std::min(int(mBeams.size()), kBeamDrawLimit);
    UseSceneTexture();
    const bool shaded = Gfx::IsShaderPath();
    const float f = shaded ? kBeamWidthScale / ScreenAspect() : kBeamWidthScale;
    BuildBeamVertices(mBeams.data(), count, mEffectTime, f, &Gfx::GetViewMatrix().m[0][0], mVertices);
    const int triangles = 6 * count;
    gfx::Effect* fx = Gfx::GetEffect();
    const auto beamStates = [] {
      Gfx::Enable(Gfx::GFX_BLEND);
      Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE);
      D3DDevice->SetCull(gfx::Cull::None);
    };
    if (shaded && fx) {
      fx->SetTechnique("RenderBeam");
      const xm::Matrix viewProj = ViewProjection();
      fx->SetMatrix("g_mWVP", &viewProj.m[0][0]);
      const int passes = fx->Begin();
      for (int pass = 0; pass < passes; ++pass) {
        fx->BeginPass(pass);
        beamStates();
        SetVertexInput();
        Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, triangles, mVertices.data(), sizeof(CtnVertex));
        fx->EndPass();
      }
      fx->End();
    } else if (!shaded) {
      for (CtnVertex& v : mVertices)
        for (int k = 0; k < 3; ++k) v.position[k] += v.normal[k];
      BeginFixedWorld();
      beamStates();
      D3DDevice->SetFvf(kCtnFormat);
      Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, triangles, mVertices.data(), sizeof(CtnVertex));
      Gfx::PopMatrix();
    }
    D3DDevice->SetCull(gfx::Cull::Clockwise);
    Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
    Gfx::Disable(Gfx::GFX_BLEND);
  }
  mBeams.clear();
}
