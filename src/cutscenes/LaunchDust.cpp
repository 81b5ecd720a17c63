/*
 * Simulates and draws a cloud of dust puffs that slide off an invisible dome and fall past its
 * base. Draw is the frame's entry: it refills the cloud if a reset is pending, moves it with Step,
 * then emits one blended quad per puff. Each puff waits on the dome until the launch progress
 * reaches its birth value, falls under gravity, and returns to the dome once it is well below the
 * base. The particle list carries all of this from frame to frame, so Step should run once per
 * frame.
 */
#include "cutscenes/LaunchDust.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/data/DataTable.h"
#include "cutscenes/PlayScript.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "terrain/view/EnvPresets.h"

namespace {

constexpr float kPi = 3.14159265f;
// The environment's colour entry the dust takes.
constexpr int kDustColourEntry = 10;
// The sky scene's cloud-puff sheet, four by four puffs.
constexpr const char* kDustTexture = "Particles/Cloud.BMP";

// Clamping first keeps the cast in range, and the added 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t Byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

LaunchDust& LaunchDust::Get() {
  static LaunchDust dust;
  return dust;
}

void LaunchDust::Fill(const float colour[3]) {
  mResetNeeded = false;
  mParticles.assign(kCount, DustParticle{});
  for (DustParticle& p : mParticles) {
    const Vec3 u = RandomUnitVector();
    p.rest[0] = kRadius * u.x;
    p.rest[1] = kRadius * u.y;
    // The absolute value folds the sphere onto its upper half, so puffs rest only at or above the
    // centre, up to 11.25 high.
    p.rest[2] = kRadius * 1.5f * std::fabs(u.z);
    // Half a unit of fade is already full alpha, so a fresh cloud shows at once instead of fading
    // in.
    p.fade = 0.5f;
    // Births spread from 0.333 to 1, so no puff is released during the first third of the launch.
    p.birth = 0.333f + RandomRange(0.0f, 0.667f);
    // The shade runs from 0.25 on the +x side to 0.75 on the -x side; blue gets a further factor
    // of 0.74 to 1.74 that grows with u.z.
    const float shade = 0.5f - 0.25f * u.x;
    const float blue = shade * ((u.z + 1.0f) * 0.5f + 0.74f);
    p.colour = 0xFF000000u | uint32_t(Byte(colour[0] * shade)) << 16 | uint32_t(Byte(colour[1] * shade)) << 8 |
               uint32_t(Byte(colour[2] * blue));
    p.size = 0.5f + RandomRange(0.0f, 1.5f);
  }
}

void LaunchDust::Step(float step, float progress, const Vec3& centre, const Vec3& base, float angle) {
  const float a = angle * kPi / 180.0f, ca = std::cos(a), sa = std::sin(a);
  const float rz = kRadius * 1.5f;
  for (size_t k = 0; k < mParticles.size(); ++k) {
    DustParticle& p = mParticles[k];
    p.fade += step;
    // Tested on the position left by the previous step, before this step moves the puff.
    const bool fallen = p.position[2] < base.z - 5.0f;
    if (p.birth > progress || fallen) {
      p.position[0] = centre.x + ca * p.rest[0] - sa * p.rest[1];
      p.position[1] = centre.y + sa * p.rest[0] + ca * p.rest[1];
      p.position[2] = centre.z + p.rest[2];
      p.velocity[0] = p.velocity[1] = p.velocity[2] = 0;
      p.age = 0;
      // Only a recycled puff starts transparent and fades in again; one still waiting for its
      // birth keeps its fade.
      if (fallen) p.fade = 0;
    } else {
      // Gravity changes only the z speed. Sideways motion comes from the push off the dome and the
      // creep below, not from the velocity.
      p.velocity[2] -= 4.0f * step;
      for (int i = 0; i < 3; ++i) p.position[i] += p.velocity[i] * step;
      const float dx = p.position[0] - centre.x, dy = p.position[1] - centre.y, dz = p.position[2] - centre.z;
      // The offset measured in dome radii: below 1 is inside. An offset of (2.25, 0, 4.5) gives
      // sqrt(0.09 + 0.16) = 0.5, and dividing by that moves the puff to (4.5, 0, 9), on the
      // surface.
      const float e = std::sqrt(dx * dx / (kRadius * kRadius) + dy * dy / (kRadius * kRadius) + dz * dz / (rz * rz));
      if (dz > 0 && e < 1.0f && e > 0) {
        // Pushed out onto the ellipsoid along its offset from the centre.
        p.position[0] = centre.x + dx / e;
        p.position[1] = centre.y + dy / e;
        p.position[2] = centre.z + dz / e;
      } else {
        // A step that pushes the puff adds no age, so it does not grow while it slides on the
        // dome.
        p.age += step;
      }
    }
    if (p.position[2] < centre.z) {
      // Odd puffs creep in towards the centre, even ones out.
      const float dx = p.position[0] - centre.x, dy = p.position[1] - centre.y;
      const float d = std::hypot(dx, dy);
      if (d > 0) {
        // Dividing by d makes the offset a unit direction, so the creep speed does not depend on
        // the distance.
        const float move = (k % 2 == 1 ? -3.0f : 1.5f) * step / d;
        p.position[0] += dx * move;
        p.position[1] += dy * move;
      }
    }
  }
}

// Indices wrap after 16 and the four columns span the left half of the texture. Index 22 is cell
// 6, column 2 of row 1, so u = 0.25 and v = 0.25.
void LaunchDust::AtlasCell(int index, float& u, float& v) {
  const int cell = index % 16;
  u = float(cell % 4) * 0.125f;
  v = float(cell / 4) * 0.25f;
}

float LaunchDust::Alpha(const DustParticle& p) { return std::clamp(2.0f * p.fade, 0.0f, 1.0f); }

void LaunchDust::Draw(float step, float progress, const Vec3& centre, const Vec3& base, float angle) {
  if (mResetNeeded) {
    const std::array<float, 4> c = Env::Row() ? Env::Colour(kDustColourEntry) : std::array<float, 4>{0.6f, 0.55f, 0.5f, 1};
    Fill(c.data());
  }
  // Runs before the device check, so the cloud keeps moving even when nothing can be drawn.
  Step(step, progress, centre, base, angle);
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !D3DDevice) return;
  TechniqueScope technique("DustTex");
  if (const Texturehandler* h = Texturehandler::Get()) {
    h->Bind(LoadTexture(kDustTexture), 0);
    h->SetSceneTexture(LoadTexture(kDustTexture));
    effect->CommitChanges();
  }
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
  // Puffs write no depth, so overlapping ones blend instead of cutting each other out; the mask is
  // turned on again after the quads.
  Gfx::DepthMask(false);
  Gfx::Begin(Gfx::GFX_QUADS);
  for (size_t k = 0; k < mParticles.size(); ++k) {
    const DustParticle& p = mParticles[k];
    // The right axis lies across the direction from the centre and z.
    float rx = -(p.position[1] - centre.y), ry = p.position[0] - centre.x;
    const float len = std::hypot(rx, ry);
    if (len > 0) rx /= len, ry /= len;
    else rx = 1, ry = 0;
    const float w = HalfWidth(p), h = HalfHeight(p);
    float u, v;
    AtlasCell(int(k), u, v);
    // The alpha from Fill is replaced by the current fade.
    const uint32_t c = (p.colour & 0x00FFFFFFu) | uint32_t(Byte(Alpha(p))) << 24;
    const float corners[4][4] = {{-1, -1, u, v + 0.25f}, {1, -1, u + 0.125f, v + 0.25f}, {1, 1, u + 0.125f, v}, {-1, 1, u, v}};
    for (const auto& q : corners) {
      Gfx::SetColour(c);
      Gfx::SetTexCoord(q[2], q[3]);
      Gfx::Vertex3(p.position[0] + rx * w * q[0], p.position[1] + ry * w * q[0], p.position[2] + h * q[1]);
    }
  }
  Gfx::End();
  Gfx::DepthMask(true);
  Gfx::Disable(Gfx::GFX_BLEND);
}
