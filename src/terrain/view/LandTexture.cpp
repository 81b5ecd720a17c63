/*
 * Paints the ground colours on the CPU, lowers the alpha where things stand, and uploads the
 * result when it is bound. Build writes each texel with full alpha and then runs the darkening
 * passes, which multiply what is already there, so overlapping shadows deepen. A reload brings
 * back the finished alpha and needs no shading pass. Changes to the texels set a dirty flag, which
 * Bind clears after copying them to the device texture.
 */
#include "terrain/view/LandTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/BmpFile.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Technique.h"
#include "terrain/CCubeMap.h"
#include "terrain/view/Foliage.h"

namespace {
constexpr int S = LandTexture::kSize;
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

bool LandPicture::Load(const std::string& path) {
  bytes.clear();
  BmpFile bmp;
  if (!bmp.Load(path.c_str(), false) || !bmp.mPixels) return false;
  // At indexes without bounds checks and assumes 1024 texels of three bytes per row, so a picture
  // of another shape must not get in.
  if (bmp.mWidth != S || bmp.mHeight != S || bmp.mRowBytes != S * 3) return false;
  bytes.assign(bmp.mPixels, bmp.mPixels + size_t(S) * S * 3);
  return true;
}

void LandPicture::Fill(uint8_t blue, uint8_t green, uint8_t red) {
  bytes.resize(size_t(S) * S * 3);
  for (size_t i = 0; i < bytes.size(); i += 3) bytes[i] = blue, bytes[i + 1] = green, bytes[i + 2] = red;
}

// Defined here because the header only forward-declares gfx::Texture, and the unique_ptr needs the
// full type to destroy it.
LandTexture::LandTexture() = default;
LandTexture::~LandTexture() = default;

std::array<uint8_t, 3> LandTexture::Texel(const CCubeMap& g, const LandInputs& in, int x, int y) {
  const float u = float(x) / 8.0f, v = float(y) / 8.0f;
  const int i = int(std::floor(u)), j = int(std::floor(v));
  const float fu = u - float(i), fv = v - float(j);
  float d[4], o[4];
  const int cells[4][2] = {{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}};
  for (int k = 0; k < 4; ++k) {
    // The right and lower neighbours can fall off the grid: on a 128-cell map texel 1023 lies in
    // cell 127 and asks for cell 128, which is clamped back to 127.
    const int cx = std::clamp(cells[k][0], 0, std::max(g.mWidth - 1, 0));
    const int cy = std::clamp(cells[k][1], 0, std::max(g.mHeight - 1, 0));
    const GridCell& c = g.CellAt(cx, cy);
    d[k] = float(c.Clearance) / 6.0f + float(c.HighClearance) * 0.125f;
    o[k] = c.Type == kCellRockWall ? 1.0f : 0.0f;
  }
  const float D = (d[0] * (1 - fu) + d[1] * fu) * (1 - fv) + (d[2] * (1 - fu) + d[3] * fu) * fv;
  const float O = (o[0] * (1 - fu) + o[1] * fu) * (1 - fv) + (o[2] * (1 - fu) + o[3] * fu) * fv;
  const uint8_t* nz = in.noise.At(x, y);
  const float A = float(nz[0]) / 255.0f, B = float(nz[1]) / 255.0f;
  // With mid-level noise, D = 0 gives F = 0.5 and D = 0.5 already saturates at 1, so the noise
  // mainly shows close to blocked cells.
  const float F = Clamp01((1.0f - (1.0f - D) * (1.0f - D) + A - 0.5f) * 5.0f + 0.5f);
  const float H = Clamp01(B - 0.5f + F);
  const int k = int(H * 255.0f), l = int(O * 255.0f);
  // The weights add up to at most 255, so the blend below fits a byte. With k = 200 and l = 0 they
  // are 199, 54 and 0, and a channel of 255 in both patches comes out as 252.
  const int w0 = ((255 - l) * k) >> 8, w1 = ((255 - k) * (255 - l)) >> 8, w2 = l;
  std::array<uint8_t, 3> out{};
  const uint8_t* p0 = in.patches[0].At(x, y);
  const uint8_t* p1 = in.patches[1].At(x, y);
  const uint8_t* p2 = in.patches[2].At(x, y);
  for (int c = 0; c < 3; ++c) out[size_t(c)] = uint8_t((w0 * p0[c] + w1 * p1[c] + w2 * p2[c]) >> 8);
  return out;
}

void LandTexture::Build(const CCubeMap& g, const LandInputs& in) {
  // Returning before the assignment keeps the previous texels when the grid or a picture is
  // missing.
  if (g.mWidth <= 0 || g.mHeight <= 0 || !in.noise.Loaded()) return;
  for (const LandPicture& p : in.patches)
    if (!p.Loaded()) return;
  mTexels.assign(size_t(S) * S * 4, 255);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const auto c = Texel(g, in, x, y);
      uint8_t* t = &mTexels[(size_t(y) * S + size_t(x)) * 4];
      t[0] = c[0], t[1] = c[1], t[2] = c[2], t[3] = 255;
    }
  // This switch covers the rocks' shadows as well as the plants'.
  if (in.shadePlants) ShadeFoliage(in);
  ShadeEdges(g);
  // Full strength takes the alpha to 0 at the base itself, fading out over 80 texels, or 10 cells.
  Darken(in.enemyMain, 1.0f, 80);
  mDirty = true;
}

void LandTexture::Darken(const Vec3& p, float s, int r) {
  if (mTexels.empty() || r <= 0 || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(s)) return;
  // The inner clamp keeps the float within int range before the conversion; the outer one moves a
  // point off the map to the nearest border texel.
  const int cx = std::clamp(int(std::clamp(8.0f * p.x, -1e6f, 1e6f)), 0, S - 1);
  const int cy = std::clamp(int(std::clamp(8.0f * p.y, -1e6f, 1e6f)), 0, S - 1);
  for (int y = std::max(cy - r, 0); y <= std::min(cy + r, S - 1); ++y)
    for (int x = std::max(cx - r, 0); x <= std::min(cx + r, S - 1); ++x) {
      const float dx = float(x - cx), dy = float(y - cy);
      const float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / float(r));
      uint8_t& a = mTexels[(size_t(y) * S + size_t(x)) * 4 + 3];
      // With strength 0.44, an alpha of 255 becomes 142 at the centre and 198 halfway out. At or
      // beyond the radius the factor is 1, so the corners of the square stay unchanged.
      a = uint8_t(std::clamp((1.0f - (1.0f - t) * s) * float(a), 0.0f, 255.0f));
    }
  mDirty = true;
}

void LandTexture::ShadeFoliage(const LandInputs& in) {
  if (in.plants)
    for (const FoliageItem& it : *in.plants) {
      // Lower slots cast larger shadows: model 1 gets strength 0.5 and radius 24, model 24 gets
      // 0.2 and 6. Desert slots make a negative, so model 29 ends at radius 2.
      const float a = 1.0f - float(it.model - 1) / 23.0f;
      Darken(it.position, 0.3f * a + 0.2f, int(18.0f * a + 6.0f));
    }
  if (in.rocks)
    for (const FoliageItem& it : *in.rocks) Darken(it.position, 0.56f, 6);
}

void LandTexture::ShadeEdges(const CCubeMap& g) {
  // The loop bounds keep all four neighbours inside the grid. A wall cell darkens once however
  // many open sides it has, but the 3-cell radius overlaps that of nearby wall cells.
  for (int j = 2; j <= g.mHeight - 2; ++j)
    for (int k = 1; k <= g.mWidth - 2; ++k) {
      if (g.CellAt(k, j).Type != kCellRockWall) continue;
      if (g.TypeAt(k - 1, j) == kCellOpen || g.TypeAt(k + 1, j) == kCellOpen || g.TypeAt(k, j - 1) == kCellOpen ||
          g.TypeAt(k, j + 1) == kCellOpen)
        Darken(Vec3(float(k), float(j), 0.0f), 0.44f, 24);
    }
}

bool LandTexture::SaveOrLoad(bool load, const std::string& base) {
  const std::string colour = base + "Col.BMP";
  if (!load) {
    if (mTexels.empty()) return false;
    return WriteBmpFlipped(colour.c_str(), mTexels.data(), S * 4, S, S, true);
  }
  // The saver writes the last texel row first, so a file's stored row k is
  // texel row S - 1 - k.
  BmpFile c, a;
  // Both files are read and checked before mTexels is touched, so a failed load leaves the current
  // texels alone.
  if (!c.Load(colour.c_str(), false) || !a.Load(MakeBmpNameA(colour.c_str()), false)) return false;
  if (c.mWidth != S || c.mHeight != S || a.mWidth != S || a.mHeight != S || !c.mPixels || !a.mPixels) return false;
  mTexels.assign(size_t(S) * S * 4, 255);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const size_t src = (size_t(S - 1 - y) * S + size_t(x)) * 3;
      uint8_t* t = &mTexels[(size_t(y) * S + size_t(x)) * 4];
      t[0] = c.mPixels[src], t[1] = c.mPixels[src + 1], t[2] = c.mPixels[src + 2], t[3] = a.mPixels[src];
    }
  mDirty = true;
  return true;
}

void LandTexture::Bind() {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!D3DDevice || !effect || mTexels.empty()) return;
  if (!mTexture) {
    mTexture = D3DDevice->CreateTexture(S, S, 1);
    // A new texture has no contents, so a full upload is forced even if the texels have not
    // changed.
    mDirty = true;
  }
  if (!mTexture) return;
  if (mDirty) {
    gfx::LockedRect r = mTexture->Lock(0);
    if (r.bits) {
      // Copied row by row because the device's pitch may be wider than 4096 bytes. If the lock
      // fails, the dirty flag stays set and the next Bind tries again.
      for (int y = 0; y < S; ++y) std::memcpy(r.bits + size_t(y) * size_t(r.pitch), &mTexels[size_t(y) * S * 4], S * 4);
      mTexture->Unlock(0);
      mDirty = false;
    }
  }
  effect->SetTexture("g_txLandTex", mTexture.get());
}

// The CPU texels stay, so a later Bind can create and fill the texture again.
void LandTexture::Release() { mTexture.reset(); }

void PrepareOpenFieldGrid(CCubeMap& g) {
  g.Resize({128, 128});
  // 145 is 12 squared plus one, so a distance of exactly 12 still counts: cell (76, 64) gives 144
  // and is wall, (76, 65) gives 145 and is void.
  for (int r = 0; r < 128; ++r)
    for (int c = 0; c < 128; ++c)
      g.CellAt(c, r).Type = (r - 64) * (r - 64) + (c - 64) * (c - 64) < 145 ? kCellRockWall : kCellVoid;
}
