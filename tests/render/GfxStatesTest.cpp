/*
 * Calls the Gfx state layer and reads back what each call left behind: device render states, call
 * counters, bound textures and lights, plus the copies the layer keeps for shaders. A test usually
 * sets a known starting value, makes one call and compares both sides, so a value that stops in
 * the layer shows up as well as a wrong one. Unknown codes are tried throughout and must leave
 * earlier state as it was. Some layer state outlives a single call, such as the cull mode and the
 * clip plane mask, so the order of calls inside a test matters.
 */
#include <cmath>

#include "GfxFixture.h"

using namespace Gfx;
using gfx::RenderState;

// The cull mode the layer remembers outlives a test; these start from the
// counter-clockwise one the layer begins with.
class GfxStatesTest : public GfxTest {
 protected:
  // The base set-up runs first because CullFace does more than record a mode: it also writes to
  // the device at once.
  void SetUp() override {
    GfxTest::SetUp();
    CullFace(GFX_CCW);
  }
};

TEST_F(GfxStatesTest, StateCodesReachTheirDeviceStates) {
  struct Case {
    int code;
    RenderState state;
    uint32_t enabled, disabled;
  };
  // Two rows are not plain 1/0 flags. Switching the depth test off means comparing with Always,
  // and the enabled value for culling is the remembered mode, which is counter-clockwise only
  // because SetUp chose it.
  const Case cases[] = {
      {GFX_LIGHTING, RenderState::Lighting, 1, 0},
      {GFX_DEPTH_TEST, RenderState::DepthFunc, uint32_t(gfx::Compare::LessEqual), uint32_t(gfx::Compare::Always)},
      {GFX_BLEND, RenderState::BlendEnable, 1, 0},
      {GFX_FOG, RenderState::FogEnable, 1, 0},
      {GFX_ALPHA_TEST, RenderState::AlphaTestEnable, 1, 0},
      {GFX_CULL_FACE, RenderState::CullMode, uint32_t(gfx::Cull::CounterClockwise), uint32_t(gfx::Cull::None)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Enable(c.code);
    EXPECT_EQ(RS(c.state), c.enabled);
    Disable(c.code);
    EXPECT_EQ(RS(c.state), c.disabled);
  }
  // Codes a setter does not list change nothing on the device.
  int changes = Counts().renderStateChanges;
  Enable(12345);
  Disable(12345);
  Enable(GFX_LIGHT2);  // light 2 is only ever switched off
  EXPECT_EQ(Counts().renderStateChanges, changes);
  // This count is absolute, not a difference, so the loop above must not have switched a light
  // either, GFX_LIGHTING included.
  EXPECT_EQ(Counts().lightEnable, 0);
}

TEST_F(GfxStatesTest, DepthTestLeavesDepthWritingAlone) {
  // Writing is turned off first so that an Enable or Disable that touched DepthWrite would show as
  // a 1.
  DepthMask(false);
  Enable(GFX_DEPTH_TEST);
  Disable(GFX_DEPTH_TEST);
  EXPECT_EQ(RS(RenderState::DepthWrite), 0u);
  EXPECT_EQ(RS(RenderState::DepthFunc), uint32_t(gfx::Compare::Always));
  DepthMask(true);
  EXPECT_EQ(RS(RenderState::DepthWrite), 1u);

  struct Case {
    int code;
    gfx::Compare expected;
  };
  // The order of rows matters: code 77 expects the Always left by the row before it.
  const Case funcs[] = {{GFX_LESS, gfx::Compare::Less},
                        {GFX_LEQUAL, gfx::Compare::LessEqual},
                        {GFX_ALWAYS, gfx::Compare::Always},
                        {77, gfx::Compare::Always}};  // unknown: unchanged
  for (const auto& f : funcs) {
    DepthFunc(f.code);
    EXPECT_EQ(RS(RenderState::DepthFunc), uint32_t(f.expected)) << f.code;
  }
}

TEST_F(GfxStatesTest, CullFaceIsRememberedAcrossDisableAndEnable) {
  CullFace(GFX_CW);
  EXPECT_EQ(RS(RenderState::CullMode), uint32_t(gfx::Cull::Clockwise));
  Disable(GFX_CULL_FACE);
  CullFace(GFX_CCW);  // sets the device at once, even while culling is off
  EXPECT_EQ(RS(RenderState::CullMode), uint32_t(gfx::Cull::CounterClockwise));
  // The CullFace call above put a mode back on the device, so culling has to be disabled again
  // before Enable can be seen to restore it.
  Disable(GFX_CULL_FACE);
  EXPECT_EQ(RS(RenderState::CullMode), uint32_t(gfx::Cull::None));
  Enable(GFX_CULL_FACE);
  EXPECT_EQ(RS(RenderState::CullMode), uint32_t(gfx::Cull::CounterClockwise));
  CullFace(99);  // other codes keep the remembered mode
  EXPECT_EQ(RS(RenderState::CullMode), uint32_t(gfx::Cull::CounterClockwise));
}

TEST_F(GfxStatesTest, BlendingKeepsItsFlagAndFactors) {
  Enable(GFX_BLEND);
  EXPECT_TRUE(IsBlendEnabled());
  Disable(GFX_BLEND);
  EXPECT_FALSE(IsBlendEnabled());

  // Starts the source factor at One, so the SrcAlpha read next can only have come from BlendFunc.
  Dev().SetRenderState(RenderState::SrcBlend, uint32_t(gfx::Blend::One));
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE);
  EXPECT_EQ(RS(RenderState::SrcBlend), uint32_t(gfx::Blend::SrcAlpha));
  EXPECT_EQ(RS(RenderState::DestBlend), uint32_t(gfx::Blend::One));
  BlendFunc(GFX_ONE, 1234);  // source is source alpha whatever the code; destination kept
  EXPECT_EQ(RS(RenderState::SrcBlend), uint32_t(gfx::Blend::SrcAlpha));
  EXPECT_EQ(RS(RenderState::DestBlend), uint32_t(gfx::Blend::One));
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(RS(RenderState::DestBlend), uint32_t(gfx::Blend::InvSrcAlpha));

  AlphaFunc(0, 0.5f);
  // The reference is cut, not rounded: 0.5 x 255 = 127.5 gives 127, whereas the ambient colour
  // rounds the same value up to 128.
  EXPECT_EQ(RS(RenderState::AlphaRef), 127u);
}

TEST_F(GfxStatesTest, TexturingOffUnbindsStageZero) {
  auto tex = Dev().CreateTexture(4, 4, 1);
  Dev().SetTexture(0, tex.get());
  Enable(GFX_TEXTURE_2D);
  EXPECT_TRUE(IsTexturingEnabled());
  EXPECT_EQ(Dev().GetTexture(0), tex.get());
  // Disabling drops the binding itself as well as the flag, while Enable above left the bound
  // texture in place.
  Disable(GFX_TEXTURE_2D);
  EXPECT_FALSE(IsTexturingEnabled());
  EXPECT_EQ(Dev().GetTexture(0), nullptr);
}

TEST_F(GfxStatesTest, ClipPlaneMaskReachesTheDeviceOnlyWhenItChanges) {
  int before = Counts().setRenderState;
  SetClipPlanes(0);  // differs from the all-bits cache: goes through
  SetClipPlanes(0);
  SetClipPlanes(3);
  SetClipPlanes(3);
  // Of the four calls, the first 0 and the first 3 get through; each repeat matches the cached
  // mask and is dropped.
  EXPECT_EQ(Counts().setRenderState - before, 2);
  EXPECT_EQ(RS(RenderState::ClipPlaneMask), 3u);
}

TEST_F(GfxStatesTest, LightsAreRestoredOnResetAndHandedOverWhenEnabled) {
  const gfx::Light* l0 = GetLight(GFX_LIGHT0);
  ASSERT_NE(l0, nullptr);
  EXPECT_EQ(GetLight(17), nullptr);
  const float d = 0.70710677f;
  EXPECT_EQ(l0->type, gfx::LightType::Directional);
  EXPECT_FLOAT_EQ(l0->direction[0], d);
  EXPECT_FLOAT_EQ(l0->direction[2], -d);
  EXPECT_EQ(l0->diffuse.g, 1.0f);
  EXPECT_EQ(l0->ambient.a, 1.0f);
  EXPECT_EQ(l0->ambient.r, 0.0f);
  // Held by reference, so the Light calls further down show through it without fetching it again.
  const auto& sh = GetShaderLighting();
  EXPECT_FLOAT_EQ(sh.lightDir[0][0], d);
  EXPECT_FLOAT_EQ(sh.lightDir[1][0], -d);
  EXPECT_FLOAT_EQ(sh.lightDir[1][2], d);
  // Negative zero compares equal to zero, so only signbit can check the sign here.
  EXPECT_TRUE(std::signbit(sh.lightDir[1][3]));
  EXPECT_FLOAT_EQ(sh.lightDir[2][0], 1.0f);  // light 2's shader copy is not reset

  // Only three floats are passed, so the fourth shader component, expected to be 0 below, cannot
  // come from the caller.
  const float dir[3] = {0, 0, 1};
  Light(GFX_LIGHT1, GFX_POSITION, dir);
  const float diffuse[4] = {0.5f, 0.25f, 1, 1};
  Light(GFX_LIGHT1, GFX_DIFFUSE, diffuse);
  // The record holds the travelling direction, the shader copy the given one.
  EXPECT_EQ(GetLight(GFX_LIGHT1)->direction[2], -1.0f);
  EXPECT_EQ(sh.lightDir[1][2], 1.0f);
  EXPECT_EQ(sh.lightDir[1][3], 0.0f);

  Enable(GFX_LIGHT1);
  EXPECT_TRUE(Dev().IsLightEnabled(1));
  EXPECT_EQ(Dev().GetLight(1).direction[2], -1.0f);
  EXPECT_EQ(Dev().GetLight(1).diffuse.g, 0.25f);
  Disable(GFX_LIGHT1);
  EXPECT_FALSE(Dev().IsLightEnabled(1));
  Disable(GFX_LIGHT2);
  EXPECT_FALSE(Dev().IsLightEnabled(2));
}

TEST_F(GfxStatesTest, AmbientAndFogKeepShaderCopies) {
  // Packed as alpha, red, green, blue: 0.2 gives 33, 0.5 gives 80, 1.5 clamps to FF and -1 clamps
  // to 00.
  const float ambient[4] = {0.5f, 1.5f, -1, 0.2f};
  LightAmbient(GFX_AMBIENT, ambient);
  // Clamped, x 255, rounded half up: 127.5 -> 128, 51 -> 51.
  EXPECT_EQ(RS(RenderState::Ambient), 0x3380FF00u);
  // The shader copy keeps the value as given, without the clamping applied to the device colour.
  EXPECT_EQ(GetShaderLighting().ambient[1], 1.5f);

  Fog(GFX_FOG_START, 3);
  Fog(GFX_FOG_END, 90);
  Fog(GFX_FOG_DENSITY, 0.5f);
  EXPECT_EQ(Dev().GetRenderStateF(RenderState::FogStart), 3.0f);
  EXPECT_EQ(Dev().GetRenderStateF(RenderState::FogEnd), 90.0f);
  EXPECT_EQ(Dev().GetRenderStateF(RenderState::FogDensity), 0.5f);
  EXPECT_EQ(GetShaderLighting().fogStart, 3.0f);
  EXPECT_EQ(GetShaderLighting().fogEnd, 90.0f);
  FogColour(GFX_FOG_COLOUR, Vec3(1, 0, 0.5f));
  // Fog colour is cut like the alpha reference, so 0.5 becomes 7F, and the alpha byte is FF
  // although Vec3 carries none.
  EXPECT_EQ(RS(RenderState::FogColour), 0xFFFF007Fu);
  FogMode(GFX_FOG_LINEAR);
  EXPECT_EQ(RS(RenderState::FogVertexMode), uint32_t(gfx::FogMode::Linear));
}

TEST_F(GfxStatesTest, ClearAndViewport) {
  SetClearColour(0, 0, 1, 1);
  int clears = Counts().clear;
  Clear(GFX_STENCIL_BUFFER_BIT);  // no colour or depth bit: nothing
  EXPECT_EQ(Counts().clear, clears);
  // Several bits together still make a single device clear, using the colour stored earlier by
  // SetClearColour.
  Clear(GFX_COLOUR_BUFFER_BIT | GFX_DEPTH_BUFFER_BIT | GFX_STENCIL_BUFFER_BIT);
  EXPECT_EQ(Counts().clear, clears + 1);
  EXPECT_EQ(Dev().LastClearColour(), 0xFF0000FFu);

  gfx::Viewport before = Dev().GetViewport();
  SetViewport(10, 20, 300, 200);
  // Filled with -1 so that a query that writes nothing can be told from one that writes zeros.
  int out[4] = {-1, -1, -1, -1};
  GetViewport(7, out);
  EXPECT_EQ(out[0], -1);  // other query codes write nothing
  GetViewport(GFX_VIEWPORT, out);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 20);
  EXPECT_EQ(out[2], 300);
  EXPECT_EQ(out[3], 200);
  EXPECT_EQ(Dev().GetViewport().width, before.width);  // the device's is untouched
}
