/*
 * Draws puffs as camera-facing quads textured from a 16 x 16 cell atlas. PuffBillboards::Begin
 * sets the device up, opens the shader pass and borrows the batch memory; Add turns a puff's age
 * into an atlas frame and an interpolated key and appends six vertices; End draws what is left and
 * closes the pass. Add does nothing outside a Begin and End pair. DrawPuffPreview uses the same
 * helpers with its own small vertex array.
 */
#include "effects/puffs/PuffBillboards.h"

#include <cmath>

#include "core/math/Colour.h"
#include "core/math/ScreenCoords.h"
#include "effects/particles/FxVec.h"
#include "effects/particles/ParticleLinks.h"
#include "platform/gfx/Effect.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/DrawCalls.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

using namespace fxvec;

static_assert(sizeof(PuffVertex) * kPuffVertexCapacity <= Gfx::kBatchBytes,
              "the puff batch borrows the drawing layer's vertex memory");

namespace {

uint32_t Pack(const float* rgb, float alpha) { return ColourToARGB(Vec4{rgb[0], rgb[1], rgb[2], alpha}); }

void SetCorner(PuffVertex& v, const Vec3& p, float u, float w) {
  v.pos = xm::Vector3{p.x, p.y, p.z};
  v.tex0[0] = u;
  v.tex0[1] = w;
}

// count is in vertices and must be a multiple of 3. Without a device the vertices are dropped.
void DrawPending(const PuffVertex* vertices, int count) {
  if (count <= 0 || !D3DDevice) return;
  Gfx::DrawPrimitiveUP(gfx::Primitive::TriangleList, count / 3, vertices, int(sizeof(PuffVertex)));
}

}  // namespace

// Callers run FixDurations on the type first, as the key search below divides by a key's duration.
// keys[0] must exist, since its PS_META section steers the playback.
PuffFrame LookupPuffFrame(float age, float life, float timeScale, float phase, float totalDuration,
                          PuffKeyframe& out, const PuffKeyframe* keys, int keyCount) {
  const PuffKeyframe& key0 = keys[0];
  const float t = age / life;
  // The sum of an eased and a linear age, times the key's rate. With a rate of 1, age 2.5 and life
  // and timeScale 5, h is 0.75 + 0.5 = 1.25; 50 * 1.25 = 62.5 gives frame 62 and fraction 0.5.
  // Played backwards, -62.5 wraps to 1.5.
  float h = ((1.0f - (1.0f - t) * (1.0f - t)) * 0.5f + (age / timeScale) * 0.5f) * 2.0f * key0.sections[PS_META][3];
  if (key0.sections[PS_META][2] > 0.5f) h = -h;
  float x = std::fmod(50.0f * h + 64.0f * phase, 64.0f);
  if (x < 0.0f) x += 64.0f;
  // Float rounding leaves an exact frame a hair short of it (64 - 60.000002
  // for h = -1.2): within 1e-4 of a whole frame, x is that frame.
  const float whole = std::round(x);
  if (std::fabs(x - whole) < 1e-4f) x = whole >= 64.0f ? 0.0f : whole;
  PuffFrame result;
  // A non-finite age or life falls back to the first frame.
  if (x >= 0.0f && x < 64.0f) {
    result.frame = int(x);
    result.fraction = x - float(result.frame);
  }
  if (keyCount < 2) {
    out = keys[0];
    return result;
  }
  const float total = t * totalDuration;
  const int last = keyCount - 2;
  float start = 0.0f;
  int k = 0;
  // Finds the key segment holding this moment. With durations 1, 2, 3 and total = 2, segment 0 is
  // passed and segment 1 starts at 1, so f = 0.5. Stopping at the last segment keeps keys[k + 1]
  // inside the array.
  for (; k < last; ++k) {
    if (total < start + keys[k].Duration()) break;
    start += keys[k].Duration();
  }
  const float f = (total - start) / keys[k].Duration();
  out.Lerp(keys[k], keys[k + 1], f);
  return result;
}

// Frame 18 is column 2 of row 1, so left is 0.125 and top 0.0625. The 64 frames fill only the top
// four rows, the layout BuildBillowAnim makes. Swapping two edges mirrors the picture.
PuffUV PuffAtlasUV(const PuffKeyframe& key0, int frame) {
  PuffUV uv;
  uv.left = float(frame % 16) / 16.0f;
  uv.top = float(frame / 16) / 16.0f;
  uv.right = uv.left + 1.0f / 16.0f;
  uv.bottom = uv.top + 1.0f / 16.0f;
  if (key0.sections[PS_META][0] > 0.5f) std::swap(uv.left, uv.right);
  if (key0.sections[PS_META][1] > 0.5f) std::swap(uv.top, uv.bottom);
  return uv;
}

void ContrastPair(const float* section, float out[2]) {
  out[0] = section[0];
  // Taken as a scale and an offset, the pair pivots on 0.5: section values 2 and 0 give 2 and
  // -0.5, which map 0.5 to itself.
  out[1] = section[1] + 0.5f - 0.5f * section[0];
}

// The next frame is normally the cell to the right. After 15, 31 and 47 it starts a new row, and
// after 63 the animation returns to frame 0; the two flags mark these cases.
void PuffRowFlags(int frame, float& rowEnd, float& lastFrame) {
  rowEnd = (frame % 16 == 15 && frame != 63) ? 1.0f : 0.0f;
  lastFrame = frame == 63 ? 1.0f : 0.0f;
}

// The frame fraction and the two flags travel in the alpha of the last three colours. Position and
// the first two texture coordinates are left to SetCorner.
void FillPuffVertex(const PuffKeyframe& key, PuffVertex& v, float fraction, float rowEnd, float lastFrame) {
  ContrastPair(key.Section(PS_ADJUST_FIRE), &v.tex0[2]);
  ContrastPair(key.Section(PS_ADJUST_DENSITY), &v.tex1[0]);
  ContrastPair(key.Section(PS_ADJUST_SHADE), &v.tex1[2]);
  v.colours[0] = Pack(key.Section(PS_COL_A), key.Section(PS_PARAM)[0]);
  v.colours[1] = Pack(key.Section(PS_COL_B), key.Section(PS_PARAM)[1]);
  v.colours[2] = Pack(key.Section(PS_COL_C), fraction);
  v.colours[3] = Pack(key.Section(PS_COL_GLOW_A), rowEnd);
  v.colours[4] = Pack(key.Section(PS_COL_GLOW_B), lastFrame);
}

void BindBillowTexture() {
  if (D3DDevice) {
    D3DDevice->SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  }
  const int id = LoadTexture(kBillowAtlas);
  if (gfx::Effect* fx = Gfx::GetEffect()) {
    const Texturehandler* handler = Texturehandler::Get();
    fx->SetTexture("g_txScene", handler ? handler->GetTexture(id) : nullptr);
    fx->SetMatrix("g_mWVP", &Gfx::GetWorldViewProj().m[0][0]);
  }
}

void BeginSmokyPass() {
  gfx::Effect* fx = Gfx::GetEffect();
  if (fx) fx->SetMatrix("g_mWVP", &Gfx::GetWorldViewProj().m[0][0]);
  if (const gfx::VertexDecl* decl = GetPuffVertexDecl(); decl && D3DDevice) D3DDevice->SetVertexDecl(decl);
  // Without the technique no pass is opened; EndSmokyPass tests InPass, so the two still match.
  if (fx && fx->SetTechnique("Smoky3")) {
    fx->Begin();
    fx->BeginPass(0);
  }
}

void EndSmokyPass() {
  gfx::Effect* fx = Gfx::GetEffect();
  if (fx && fx->InPass()) {
    fx->EndPass();
    fx->End();
  }
}

void PuffBillboards::Begin() {
  mKey.index = 0;
  mKey.SetDefaults();
  Vec3 look;
  ParticleLinked::CameraAxes(mRight, mUp, look);
  if (D3DDevice) {
    // The quads are translucent, so they must not write depth and hide one another.
    D3DDevice->SetRenderState(gfx::RenderState::DepthWrite, 0);
    D3DDevice->SetCull(gfx::Cull::None);
    D3DDevice->SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  }
  BindBillowTexture();
  BeginSmokyPass();
  // Done once here, before Add starts to look up keys.
  for (int i = 0; i < kPuffTypeCount; ++i) GetPuffType(i).FixDurations();
  // The vertices live in the drawing layer's memory, so nothing else may fill that memory between
  // Begin and End.
  mVertices = static_cast<PuffVertex*>(Gfx::BatchMemory());
  mCount = 0;
  mCapacity = kPuffVertexCapacity;
  mDraws = 0;
  mBegun = true;
}

void PuffBillboards::Add(const Vec3& position, float age, float life, float timeScale, float phase, float halfSize,
                         PuffType& type) {
  if (!mBegun) return;
  const PuffFrame frame = LookupPuffFrame(age, life, timeScale, phase, type.totalDuration, mKey, type.keys,
                                          kPuffKeyframes);
  if (type.lit) {
    const Vec3 tint = ParticleLinked::EnvironmentTint();
    // The tint goes into the interpolated copy, so the type's own keys keep their colours.
    mKey.Tint(tint.x, tint.y, tint.z);
  }
  const PuffUV uv = PuffAtlasUV(type.keys[0], frame.frame);
  // Flushing before the quad is written keeps its six vertices in one draw.
  if (mCount > 0 && mCount + 6 > mCapacity) Flush();
  float rowEnd, lastFrame;
  PuffRowFlags(frame.frame, rowEnd, lastFrame);
  const Vec3 r = mRight * halfSize, u = mUp * halfSize;
  PuffVertex* v = mVertices + mCount;
  FillPuffVertex(mKey, v[0], frame.fraction, rowEnd, lastFrame);
  // The corners differ only in position and texture coordinates, so the rest is copied from the
  // first.
  for (int i = 1; i < 6; ++i) v[i] = v[0];
  SetCorner(v[0], position + u - r, uv.left, uv.top);
  SetCorner(v[1], position + u + r, uv.right, uv.top);
  SetCorner(v[2], position - u + r, uv.right, uv.bottom);
  SetCorner(v[3], position - u - r, uv.left, uv.bottom);
  // The second triangle shares the diagonal: corners 0, 1, 2 and 3, 0, 2. These copies must follow
  // the SetCorner calls.
  v[4] = v[0];
  v[5] = v[2];
  mCount += 6;
}

void PuffBillboards::Flush() {
  if (mCount > 0) {
    DrawPending(mVertices, mCount);
    ++mDraws;
  }
  mCount = 0;
}

void PuffBillboards::End() {
  if (!mBegun) return;
  // The remaining quads have to be drawn while the pass is still open.
  Flush();
  EndSmokyPass();
  mBegun = false;
}

void DrawPuffPreview(float effectTime) {
  BindBillowTexture();
  BeginSmokyPass();
  PuffType& type = GetPuffType(kEditedPuff);
  type.FixDurations();
  PuffKeyframe key;
  key.SetDefaults();
  // The age runs from 0 to 5 and starts again every 10 units of effectTime.
  const float age = std::fmod(0.1f * effectTime, 1.0f) * 5.0f;
  const PuffFrame frame = LookupPuffFrame(age, 5.0f, 5.0f, 0.0f, type.totalDuration, key, type.keys, kPuffKeyframes);
  const PuffUV uv = PuffAtlasUV(type.keys[0], frame.frame);
  float rowEnd, lastFrame;
  PuffRowFlags(frame.frame, rowEnd, lastFrame);
  PuffVertex vertices[48];
  for (int tile = 0; tile < 8; ++tile) {
    // Tiles 0 to 5 show the type's keys in a row, 100 pixels apart and 128 wide, so neighbours
    // overlap. Tile 6 (large) and tile 7 show the interpolated key; the eight tiles share one
    // atlas frame.
    const float x = tile < 6 ? 350.0f + 100.0f * float(tile) : tile == 6 ? 550.0f : 1050.0f;
    const float y = tile == 6 ? 256.0f : 512.0f;
    const float size = tile == 6 ? 256.0f : 128.0f;
    const PuffKeyframe& look = tile < 6 ? type.keys[tile] : key;
    const auto screen = [](float px, float py) {
      Vec2 out;
      PixelToScreen(out, Vec2{px, py});
      return Vec3(out.x, out.y, 0.999f);
    };
    PuffVertex* v = vertices + tile * 6;
    FillPuffVertex(look, v[0], frame.fraction, rowEnd, lastFrame);
    for (int i = 1; i < 6; ++i) v[i] = v[0];
    SetCorner(v[0], screen(x, y), uv.left, uv.top);
    SetCorner(v[1], screen(x + size, y), uv.right, uv.top);
    SetCorner(v[2], screen(x + size, y + size), uv.right, uv.bottom);
    SetCorner(v[3], screen(x, y + size), uv.left, uv.bottom);
    v[4] = v[0];
    v[5] = v[2];
  }
  DrawPending(vertices, 48);
  EndSmokyPass();
}
