// States by the layer's own codes, lights, fog, clearing and the reset.

#include <algorithm>
#include <cmath>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/GfxState.h"

namespace Gfx {

namespace detail {

// Puts identity in the bottom entry of each matrix stack, so a stack holds a usable matrix before
// anything is loaded.
LayerState::LayerState() {
  for (auto& st : stacks) st.entries[0] = xm::Identity();
}

// The one shared state is built on the first call, so code that runs during static initialisation
// can use it as well.
LayerState& State() {
  static LayerState state;
  return state;
}

// One index serves the light record, the shader's direction row and the device's light slot.
// Callers must test for -1 before using it as a subscript.
int LightIndex(int lightCode) {
  switch (lightCode) {
    case GFX_LIGHT0:
      return 0;
    case GFX_LIGHT1:
      return 1;
    case GFX_LIGHT2:
      return 2;
    default:
      return -1;
  }
}

}  // namespace detail

using detail::State;
using detail::WrappedByte;
using gfx::RenderState;

namespace {

void SetState(RenderState state, uint32_t value) { D3DDevice->SetRenderState(state, value); }

// Rounds to the nearest byte: 0.5 becomes floor(127.5 + 0.5) = 128, where the truncating
// conversions in AlphaFunc and FogColour give 127.
uint32_t RoundedByte(float f) { return uint32_t(std::floor(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f)); }

// The light record goes to the device at switch-on. Light edits just the stored record, so a
// change to a lit light needs another Enable to get there through this layer.
void EnableLight(int index, bool on) {
  if (on) D3DDevice->SetLight(index, State().lights[index]);
  D3DDevice->LightEnable(index, on);
}

}  // namespace

void Enable(int code) {
  auto& s = State();
  switch (code) {
    case GFX_LIGHTING:
      SetState(RenderState::Lighting, 1);
      break;
    case GFX_LIGHT0:
      EnableLight(0, true);
      break;
    case GFX_LIGHT1:
      EnableLight(1, true);
      break;
    // Sets the comparison to LessEqual whatever DepthFunc chose before, so a caller that wants
    // another comparison calls DepthFunc after this.
    case GFX_DEPTH_TEST:
      SetState(RenderState::DepthFunc, uint32_t(gfx::Compare::LessEqual));
      break;
    // Restores the mode CullFace stored. Disable sends None to the device but leaves the stored
    // mode alone for this purpose.
    case GFX_CULL_FACE:
      SetState(RenderState::CullMode, uint32_t(s.cullMode));
      break;
    // The flag follows the device state so that IsBlendEnabled can answer without asking the
    // device.
    case GFX_BLEND:
      SetState(RenderState::BlendEnable, 1);
      s.blend = true;
      break;
    case GFX_FOG:
      SetState(RenderState::FogEnable, 1);
      break;
    case GFX_TEXTURE_2D:
      s.texturing = true;
      break;
    case GFX_ALPHA_TEST:
      SetState(RenderState::AlphaTestEnable, 1);
      break;
    default:  // light 2 is only ever switched off
      break;
  }
}

void Disable(int code) {
  auto& s = State();
  switch (code) {
    case GFX_LIGHTING:
      SetState(RenderState::Lighting, 0);
      break;
    case GFX_LIGHT0:
      EnableLight(0, false);
      break;
    case GFX_LIGHT1:
      EnableLight(1, false);
      break;
    case GFX_LIGHT2:
      EnableLight(2, false);
      break;
    // Off is expressed as a comparison that every pixel passes.
    case GFX_DEPTH_TEST:
      // Depth writing is left as it is.
      SetState(RenderState::DepthFunc, uint32_t(gfx::Compare::Always));
      break;
    case GFX_CULL_FACE:
      SetState(RenderState::CullMode, uint32_t(gfx::Cull::None));
      break;
    case GFX_BLEND:
      SetState(RenderState::BlendEnable, 0);
      s.blend = false;
      break;
    case GFX_FOG:
      SetState(RenderState::FogEnable, 0);
      break;
    // Also unbinds the texture in slot 0. Enable sets just the flag, so a texture has to be bound
    // again after switching back on.
    case GFX_TEXTURE_2D:
      s.texturing = false;
      D3DDevice->SetTexture(0, nullptr);
      break;
    case GFX_ALPHA_TEST:
      SetState(RenderState::AlphaTestEnable, 0);
      break;
    default:
      break;
  }
}

bool IsTexturingEnabled() { return State().texturing; }

// Only the destination factor varies: GFX_ONE_MINUS_SRC_ALPHA gives ordinary transparency and
// GFX_ONE adds to the picture. Other codes keep the previous destination factor. Blending itself
// is switched by Enable and Disable.
void BlendFunc(int /*source*/, int destination) {
  // Every caller blends by source alpha, whatever source code it passes.
  SetState(RenderState::SrcBlend, uint32_t(gfx::Blend::SrcAlpha));
  if (destination == GFX_ONE_MINUS_SRC_ALPHA)
    SetState(RenderState::DestBlend, uint32_t(gfx::Blend::InvSrcAlpha));
  else if (destination == GFX_ONE)
    SetState(RenderState::DestBlend, uint32_t(gfx::Blend::One));
}

// Stores the mode for a later Enable and applies it at once, so a call after
// Disable(GFX_CULL_FACE) puts the stored mode back on the device. An unknown code sends the mode
// already stored.
void CullFace(int code) {
  auto& s = State();
  if (code == GFX_CCW)
    s.cullMode = gfx::Cull::CounterClockwise;
  else if (code == GFX_CW)
    s.cullMode = gfx::Cull::Clockwise;
  SetState(RenderState::CullMode, uint32_t(s.cullMode));
}

void DepthMask(bool on) { SetState(RenderState::DepthWrite, on); }

// Takes effect at once and is not remembered: the next Enable or Disable of GFX_DEPTH_TEST
// replaces it. Unknown codes change nothing.
void DepthFunc(int code) {
  switch (code) {
    case GFX_LEQUAL:
      SetState(RenderState::DepthFunc, uint32_t(gfx::Compare::LessEqual));
      break;
    case GFX_ALWAYS:
      SetState(RenderState::DepthFunc, uint32_t(gfx::Compare::Always));
      break;
    case GFX_LESS:
      SetState(RenderState::DepthFunc, uint32_t(gfx::Compare::Less));
      break;
    default:
      break;
  }
}

// The comparison function is ignored and just the reference is sent, clamped and cut down to a
// byte: 0.5 gives 127.
void AlphaFunc(int /*function*/, float reference) {
  SetState(RenderState::AlphaRef, uint32_t(std::clamp(reference, 0.0f, 1.0f) * 255.0f));
}

bool IsBlendEnabled() { return State().blend; }

// Skips the device call when the mask is unchanged. The mask must therefore be changed through
// here, or the cached copy no longer matches the device.
void SetClipPlanes(uint32_t mask) {
  auto& s = State();
  if (mask == s.clipMask) return;
  s.clipMask = mask;
  SetState(RenderState::ClipPlaneMask, mask);
}

void SetShaderActive(bool active) { State().shaderActive = active; }
bool IsShaderActive() { return State().shaderActive; }

// GFX_POSITION reads three floats and GFX_DIFFUSE four. A position is taken as a direction: (0, 1,
// 0) stores a light travelling along (0, -1, 0) and a shader row of (0, 1, 0, 0).
void Light(int lightCode, int parameter, const float* v) {
  int i = detail::LightIndex(lightCode);
  if (i < 0) return;
  auto& s = State();
  gfx::Light& light = s.lights[i];
  if (parameter == GFX_POSITION) {
    // The light record holds the direction the light travels, the shader
    // copy the direction towards the light.
    light.direction[0] = -v[0];
    light.direction[1] = -v[1];
    light.direction[2] = -v[2];
    float* d = s.shader.lightDir[i];
    d[0] = v[0];
    d[1] = v[1];
    d[2] = v[2];
    d[3] = 0;
  } else if (parameter == GFX_DIFFUSE) {
    light.diffuse = gfx::ColourF{v[0], v[1], v[2], v[3]};
  }
}

// Points into the shared state, so later calls to Light or Reset show through the pointer. Null
// for an unknown light code.
const gfx::Light* GetLight(int lightCode) {
  int i = detail::LightIndex(lightCode);
  return i < 0 ? nullptr : &State().lights[i];
}

// The input is in RGBA order and the device word in ARGB: (1, 0.5, 0, 1) becomes 0xFFFF8000. The
// shader copy keeps the floats unclamped.
void LightAmbient(int parameter, const float c[4]) {
  if (parameter != GFX_AMBIENT) return;
  auto& s = State();
  SetState(RenderState::Ambient,
           RoundedByte(c[3]) << 24 | RoundedByte(c[0]) << 16 | RoundedByte(c[1]) << 8 | RoundedByte(c[2]));
  std::copy(c, c + 4, s.shader.ambient);
}

// Start and end also go to the shader copy, so that shaded draws can fade over the same range as
// the device's own fog. Density goes to the device alone.
void Fog(int parameter, float value) {
  auto& s = State();
  switch (parameter) {
    case GFX_FOG_DENSITY:
      D3DDevice->SetRenderStateF(RenderState::FogDensity, value);
      break;
    case GFX_FOG_START:
      D3DDevice->SetRenderStateF(RenderState::FogStart, value);
      s.shader.fogStart = value;
      break;
    case GFX_FOG_END:
      D3DDevice->SetRenderStateF(RenderState::FogEnd, value);
      s.shader.fogEnd = value;
      break;
    default:
      break;
  }
}

// Packs the colour with full alpha and cuts each channel down to a byte: 0.5 grey becomes
// 0xFF7F7F7F.
void FogColour(int parameter, const Vec3& c) {
  if (parameter != GFX_FOG_COLOUR) return;
  auto byte = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f); };
  SetState(RenderState::FogColour, 0xFF000000u | byte(c.x) << 16 | byte(c.y) << 8 | byte(c.z));
}

void FogMode(int mode) {
  if (mode == GFX_FOG_LINEAR) SetState(RenderState::FogVertexMode, uint32_t(gfx::FogMode::Linear));
}

const ShaderLighting& GetShaderLighting() { return State().shader; }

// Packs the colour into one ARGB word here, so that Clear and ClearAll can hand it straight to the
// device.
void SetClearColour(float r, float g, float b, float a) {
  State().clearColour = WrappedByte(a) << 24 | WrappedByte(r) << 16 | WrappedByte(g) << 8 | WrappedByte(b);
}

uint32_t GetClearColour() { return State().clearColour; }

// Translates the layer's bits to device flags and makes no call when neither known bit is set.
// Depth is cleared to 1.0, the far end of the range, so that new geometry passes a LessEqual test.
// Stencil is cleared by ClearAll alone.
void Clear(unsigned bits) {
  unsigned flags = 0;
  if (bits & GFX_COLOUR_BUFFER_BIT) flags |= gfx::CLEAR_TARGET;
  if (bits & GFX_DEPTH_BUFFER_BIT) flags |= gfx::CLEAR_ZBUFFER;
  if (flags) D3DDevice->Clear(flags, State().clearColour, 1.0f, 0);
}

void ClearAll() {
  D3DDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER | gfx::CLEAR_STENCIL, State().clearColour, 1.0f, 0);
}

// Stores the edges rather than the size: (10, 20, 300, 200) is kept as 10, 20, 310, 220, and
// GetViewport subtracts to give the size back. The device's viewport is not touched.
void SetViewport(int x, int y, int width, int height) {
  int* v = State().viewport;
  v[0] = x;
  v[1] = y;
  v[2] = x + width;
  v[3] = y + height;
}

void GetViewport(int query, int out[4]) {
  if (query != GFX_VIEWPORT) return;
  const int* v = State().viewport;
  out[0] = v[0];
  out[1] = v[1];
  out[2] = v[2] - v[0];
  out[3] = v[3] - v[1];
}

// Resets the stored lights, the first two shader directions and the matrix stacks without calling
// the device. The blend and texturing flags, cull mode, clip mask and clear colour keep their
// values. The default lights reach the device when Enable next switches them on.
void Reset() {
  auto& s = State();
  // (0.5, 0, -0.5) normalised.
  const float d = float(1.0 / std::sqrt(2.0));
  for (auto& light : s.lights) {
    light = gfx::Light{};
    light.type = gfx::LightType::Directional;
    light.diffuse = gfx::ColourF{1, 1, 1, 1};
    light.specular = gfx::ColourF{0, 0, 0, 0};
    light.ambient = gfx::ColourF{0, 0, 0, 1};
    light.direction[0] = d;
    light.direction[1] = 0;
    light.direction[2] = -d;
  }
  float* l0 = s.shader.lightDir[0];
  float* l1 = s.shader.lightDir[1];
  l0[0] = d, l0[1] = 0, l0[2] = -d, l0[3] = 0;
  l1[0] = -d, l1[1] = -0.0f, l1[2] = d, l1[3] = -0.0f;

  s.selected = STACK_WORLD;
  // Only the bottom entry is rewritten; entries above it keep their old matrices.
  for (auto& st : s.stacks) {
    st.depth = 0;
    st.overflow = 0;
    st.entries[0] = xm::Identity();
  }
}

}  // namespace Gfx
