#pragma once
// State shared by the drawing layer's source files (not for drawers).

#include <cmath>
#include <cstdint>

#include "platform/gfx/Device.h"
#include "render/gfx/GfxMath.h"
#include "render/gfx/Gfx.h"

namespace Gfx::detail {

struct MatrixStack {
  xm::Matrix entries[kStackDepth];
  int depth = 0;
  // Pushes beyond the last entry: counted so that pops stay paired, but the
  // matrix they would have saved is not kept.
  int overflow = 0;
  xm::Matrix& Top() { return entries[depth]; }
};

struct LayerState {
  Vec3 normal{0, 0, 0};
  int beginBalance = 0;
  EndHook endHook = nullptr;
  bool inFrame = false;
  int frameDraws = 0;

  MatrixStack stacks[STACK_COUNT];
  int selected = STACK_WORLD;
  xm::Matrix uploaded[STACK_COUNT] = {};
  bool ortho2D = false;

  gfx::Light lights[3];
  ShaderLighting shader = {{{0, 0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}}, {0.5f, 0.5f, 0.5f, 0.5f}, 1.0f, 50.0f};

  uint32_t clearColour = 0;
  int viewport[4] = {0, 0, 0, 0};  // left, top, right, bottom
  gfx::Cull cullMode = gfx::Cull::CounterClockwise;
  bool blend = false;
  bool texturing = false;
  uint32_t clipMask = 0xFFFFFFFFu;
  bool shaderActive = false;

  LayerState();
};

LayerState& State();

// Light code 18, 19 or 60 to its record index, -1 for other codes.
int LightIndex(int lightCode);

// x 255, truncated, then taken modulo 256 as a byte store would. Done in
// double so that values far outside a byte wrap instead of overflowing.
inline uint32_t WrappedByte(float f) {
  double v = std::trunc(double(f * 255.0f));
  if (!std::isfinite(v)) return 0;
  v = std::fmod(v, 256.0);
  if (v < 0) v += 256.0;
  return uint32_t(v);
}

}  // namespace Gfx::detail
