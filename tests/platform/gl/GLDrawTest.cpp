// Drawing through the OpenGL device, read back and compared by areas.

#include <cstring>
#include <memory>

#include "platform/gfx/DeviceCommon.h"

#include "GLTestContext.h"

namespace gltest {
namespace {

using gfx::RenderState;
using gfx::SamplerState;
using gfx::StageState;

constexpr uint32_t kRedTexel = 0xffff0000u;
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255};

class GLDraw : public GLTest {
 protected:
  // A managed texture of one level filled with 0xAARRGGBB texels, row 0 first.
  std::unique_ptr<gfx::Texture> MakeTexture(int w, int h, const std::vector<uint32_t>& texels, int levels = 1) {
    auto tex = Dev().CreateTexture(w, h, levels);
    gfx::LockedRect r = tex->Lock(0);
    EXPECT_NE(r.bits, nullptr);
    EXPECT_EQ(r.pitch, w * 4);
    std::memcpy(r.bits, texels.data(), texels.size() * 4);
    tex->Unlock(0);
    return tex;
  }
  void BlackFrame() { Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0); }
  // Clip x or y of a pixel edge coordinate, Direct3D style (pixel centres at
  // integers, y down).
  static float ClipX(float px) { return px / kSize * 2.0f - 1.0f; }
  static float ClipY(float py) { return 1.0f - py / kSize * 2.0f; }
};

TEST_F(GLDraw, ClearFillsTheViewportCountedFromTheTop) {
  Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xffff0000u, 1.0f, 0);
  Dev().SetViewport({0, 0, 32, 16, 0.0f, 1.0f});
  Dev().Clear(gfx::CLEAR_TARGET, 0xff00ff00u, 1.0f, 0);
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 32, 16, kGreen));
  EXPECT_TRUE(Area(img, 32, 0, 64, 16, kRed));
  EXPECT_TRUE(Area(img, 0, 16, 64, 64, kRed));
}

TEST_F(GLDraw, VertexColoursAreBgraAndClipYUpIsTheTop) {
  BlackFrame();
  Quad(-1, 0, 1, 1, 0.5f, 0xffff0000u);   // top half red
  Quad(-1, -1, 0, 0, 0.5f, 0xff0000ffu);  // bottom left blue
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 64, 32, kRed));
  EXPECT_TRUE(Area(img, 0, 32, 32, 64, kBlue));
  EXPECT_TRUE(Area(img, 32, 32, 64, 64, kBlack));
}

TEST_F(GLDraw, TextureRowZeroIsVZeroAndModulatesTheDiffuse) {
  // Memory order: row 0 = red, green; row 1 = blue, white.
  auto tex = MakeTexture(2, 2, {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu});
  Dev().SetTexture(0, tex.get());
  BlackFrame();
  Quad(-1, 0, 1, 1, 0.5f, 0xffffffffu, 0, 0, 1, 1);  // top half: the whole texture
  Quad(-1, -1, 1, 0, 0.5f, 0xff808080u, 0, 0, 1, 1);  // bottom half: the same at half brightness
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 32, 16, kRed));
  EXPECT_TRUE(Area(img, 32, 0, 64, 16, kGreen));
  EXPECT_TRUE(Area(img, 0, 16, 32, 32, kBlue));
  EXPECT_TRUE(Area(img, 32, 16, 64, 32, kWhite));
  EXPECT_TRUE(Area(img, 0, 32, 32, 48, {128, 0, 0, 255}));
  EXPECT_TRUE(Area(img, 32, 48, 64, 64, {128, 128, 128, 255}));
}

TEST_F(GLDraw, PixelCentresSitOnIntegerCoordinates) {
  // A picture drawn 1:1 with edges at -0.5 lands texel for pixel even with
  // linear filtering, as on the original device; a rectangle from 9.5 to
  // 19.5 covers pixels 10 to 19 exactly.
  std::vector<uint32_t> texels(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      texels[y * kSize + x] = 0xff000000u | uint32_t((x * 37 + y * 11) & 0xff) << 16 | uint32_t((x * 5 + y * 53) & 0xff) << 8 |
                              uint32_t(((x ^ y) * 29) & 0xff);
  auto tex = MakeTexture(kSize, kSize, texels);
  Dev().SetTexture(0, tex.get());
  Dev().SetFilters(0, gfx::Filter::Linear);
  Dev().SetSamplerState(0, SamplerState::MipFilter, uint32_t(gfx::Filter::None));
  BlackFrame();
  Quad(ClipX(-0.5f), ClipY(kSize - 0.5f), ClipX(kSize - 0.5f), ClipY(-0.5f), 0.5f, 0xffffffffu);
  auto img = Snapshot("_texels");
  int misses = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const uint32_t t = texels[y * kSize + x];
      const Rgba want{int(t >> 16 & 0xff), int(t >> 8 & 0xff), int(t & 0xff), 255};
      misses += !Area(img, x, y, x + 1, y + 1, want, 1);
    }
  EXPECT_EQ(misses, 0);

  Dev().SetTexture(0, nullptr);
  BlackFrame();
  Quad(ClipX(9.5f), ClipY(19.5f), ClipX(19.5f), ClipY(9.5f), 0.5f, 0xffffffffu);
  img = Snapshot("_rect");
  EXPECT_TRUE(Area(img, 10, 10, 20, 20, kWhite, 0));
  EXPECT_TRUE(Area(img, 9, 9, 21, 10, kBlack, 0));
  EXPECT_TRUE(Area(img, 9, 20, 21, 21, kBlack, 0));
  EXPECT_TRUE(Area(img, 9, 10, 10, 20, kBlack, 0));
  EXPECT_TRUE(Area(img, 20, 10, 21, 20, kBlack, 0));
}

TEST_F(GLDraw, BlendingCombinesSourceAndTarget) {
  struct Case {
    gfx::Blend src, dst;
    gfx::BlendOp op;
    uint32_t colour;
    Rgba want;  // over a blue target
  };
  const Case cases[] = {
      {gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha, gfx::BlendOp::Add, 0x80ff0000u, {128, 0, 127, 191}},
      {gfx::Blend::SrcAlpha, gfx::Blend::One, gfx::BlendOp::Add, 0x80ff0000u, {128, 0, 255, 255}},
      {gfx::Blend::One, gfx::Blend::One, gfx::BlendOp::RevSubtract, 0xff000080u, {0, 0, 127, 0}},
      {gfx::Blend::Zero, gfx::Blend::SrcColour, gfx::BlendOp::Add, 0xff808080u, {0, 0, 128, 255}},
  };
  Dev().SetStageState(0, StageState::AlphaOp, uint32_t(gfx::TexOp::SelectArg2));
  Dev().SetBlend(true);
  for (const Case& c : cases) {
    Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff0000ffu, 1.0f, 0);
    Dev().SetBlendFunc(c.src, c.dst);
    Dev().SetRenderState(RenderState::BlendOp, uint32_t(c.op));
    Quad(-1, -1, 0, 1, 0.5f, c.colour);
    auto img = Snapshot("_" + std::to_string(&c - cases));
    EXPECT_TRUE(Area(img, 0, 0, 32, 64, c.want)) << "case " << (&c - cases);
    EXPECT_TRUE(Area(img, 32, 0, 64, 64, kBlue)) << "case " << (&c - cases);
  }
}

TEST_F(GLDraw, AlphaTestDiscardsByTheEightBitAlpha) {
  Dev().SetStageState(0, StageState::AlphaOp, uint32_t(gfx::TexOp::SelectArg2));
  Dev().SetAlphaTest(true, 0x80);
  struct Case {
    gfx::Compare func;
    bool drawn[4];  // alphas 0x00, 0x7f, 0x80, 0xff
  };
  const Case cases[] = {{gfx::Compare::GreaterEqual, {false, false, true, true}},
                        {gfx::Compare::Less, {true, true, false, false}},
                        {gfx::Compare::Equal, {false, false, true, false}},
                        {gfx::Compare::Always, {true, true, true, true}}};
  const uint32_t alphas[4] = {0x00, 0x7f, 0x80, 0xff};
  for (const Case& c : cases) {
    BlackFrame();
    Dev().SetRenderState(RenderState::AlphaFunc, uint32_t(c.func));
    for (int i = 0; i < 4; ++i) Quad(-1 + i * 0.5f, -1, -0.5f + i * 0.5f, 1, 0.5f, alphas[i] << 24 | 0x00ffffffu);
    auto img = Snapshot("_" + std::to_string(int(c.func)));
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(Area(img, i * 16, 0, i * 16 + 16, 64,
                       c.drawn[i] ? Rgba{255, 255, 255, int(alphas[i])} : kBlack))
          << "function " << int(c.func) << ", column " << i;
  }
}

TEST_F(GLDraw, DepthTestsAndWritesAsSet) {
  // The near quad (z 0.2) covers the left 3/4, the far one (z 0.8) the right 3/4.
  auto scene = [&](bool nearWrites) {
    BlackFrame();
    Dev().SetRenderState(RenderState::DepthWrite, nearWrites);
    Quad(-1, -1, 0.5f, 1, 0.2f, 0xffff0000u);
    Dev().SetRenderState(RenderState::DepthWrite, 1);
    Quad(-0.5f, -1, 1, 1, 0.8f, 0xff0000ffu);
  };
  scene(true);
  auto img = Snapshot("_writes");
  EXPECT_TRUE(Area(img, 0, 0, 48, 64, kRed));
  EXPECT_TRUE(Area(img, 48, 0, 64, 64, kBlue));
  scene(false);
  img = Snapshot("_nowrites");
  EXPECT_TRUE(Area(img, 0, 0, 16, 64, kRed));
  EXPECT_TRUE(Area(img, 16, 0, 64, 64, kBlue));
  // Without a depth surface the later draw always wins.
  Dev().SetDepthSurface(nullptr);
  scene(true);
  img = Snapshot("_nodepth");
  EXPECT_TRUE(Area(img, 0, 0, 16, 64, kRed));
  EXPECT_TRUE(Area(img, 16, 0, 64, 64, kBlue));
  Dev().SetDepthSurface(Dev().DefaultDepthSurface());
  Dev().SetRenderState(RenderState::DepthFunc, uint32_t(gfx::Compare::Always));
  scene(true);
  img = Snapshot("_always");
  EXPECT_TRUE(Area(img, 16, 0, 64, 64, kBlue));
}

TEST_F(GLDraw, CullingRemovesTheNamedScreenWindingOnEveryTarget) {
  // Triangle over the whole left half, listed clockwise or counter-clockwise
  // as seen on the screen.
  const Vertex cw[3] = {{-1, 1, 0.5f, 0xffffffffu, 0, 0}, {0, 1, 0.5f, 0xffffffffu, 0, 0}, {-1, -1, 0.5f, 0xffffffffu, 0, 0}};
  const Vertex ccw[3] = {cw[0], cw[2], cw[1]};
  struct Case {
    gfx::Cull mode;
    bool cwDrawn, ccwDrawn;
  };
  const Case cases[] = {{gfx::Cull::None, true, true},
                        {gfx::Cull::CounterClockwise, true, false},
                        {gfx::Cull::Clockwise, false, true}};
  auto target = Dev().CreateRenderTarget(kSize, kSize);
  for (gfx::Texture* rt : {static_cast<gfx::Texture*>(nullptr), target.get()}) {
    Dev().SetRenderTarget(rt);
    for (const Case& c : cases)
      for (bool clockwise : {true, false}) {
        BlackFrame();
        Dev().SetCull(c.mode);
        Dev().DrawPrimitiveUP(gfx::Primitive::TriangleList, 1, clockwise ? cw : ccw, sizeof(Vertex));
        auto img = Snapshot(std::string(rt ? "_target" : "_back") + "_" + std::to_string(int(c.mode)) +
                            (clockwise ? "_cw" : "_ccw"));
        const bool drawn = clockwise ? c.cwDrawn : c.ccwDrawn;
        EXPECT_EQ(At(img, 4, 4).r, drawn ? 255 : 0)
            << (rt ? "target" : "back buffer") << ", mode " << int(c.mode) << (clockwise ? ", cw" : ", ccw");
      }
  }
  Dev().SetRenderTarget(nullptr);
}

TEST_F(GLDraw, LinearFogBlendsByViewDepthPerVertexOrPerPixel) {
  Dev().SetRenderState(RenderState::FogEnable, 1);
  Dev().SetRenderState(RenderState::FogColour, 0xff0000ffu);
  Dev().SetRenderStateF(RenderState::FogStart, 0.0f);
  Dev().SetRenderStateF(RenderState::FogEnd, 1.0f);
  for (RenderState mode : {RenderState::FogVertexMode, RenderState::FogTableMode}) {
    Dev().SetRenderState(RenderState::FogVertexMode, 0);
    Dev().SetRenderState(RenderState::FogTableMode, 0);
    Dev().SetRenderState(mode, uint32_t(gfx::FogMode::Linear));
    BlackFrame();
    Quad(-1, -1, 0, 1, 0.25f, 0xffff0000u);
    Quad(0, -1, 1, 1, 0.75f, 0xffff0000u);
    auto img = Snapshot(mode == RenderState::FogVertexMode ? "_vertex" : "_table");
    EXPECT_TRUE(Area(img, 0, 0, 32, 64, {191, 0, 64, 255}, 3));
    EXPECT_TRUE(Area(img, 32, 0, 64, 64, {64, 0, 191, 255}, 3));
  }
  Dev().SetRenderState(RenderState::FogEnable, 0);
  BlackFrame();
  Quad(-1, -1, 1, 1, 0.75f, 0xffff0000u);
  EXPECT_TRUE(Area(Snapshot("_off"), 0, 0, 64, 64, kRed));
}

TEST_F(GLDraw, LightsColourByNormalRangeAndAmbient) {
  struct LitVertex {
    float x, y, z, nx, ny, nz;
    uint32_t colour;
  };
  Dev().SetFvf(gfx::VF_POSITION | gfx::VF_NORMAL | gfx::VF_DIFFUSE);
  Dev().SetRenderState(RenderState::Lighting, 1);
  Dev().SetRenderState(RenderState::Ambient, 0xff404040u);
  gfx::Material m;
  m.ambient = {1, 1, 1, 1};
  Dev().SetMaterial(m);
  gfx::Light sun;
  sun.type = gfx::LightType::Directional;
  sun.diffuse = {1, 1, 1, 1};
  sun.direction[0] = 0, sun.direction[1] = 0, sun.direction[2] = 1;  // travels into the screen
  Dev().SetLight(0, sun);
  Dev().LightEnable(0, true);
  auto quad = [&](float x0, float x1, float nz, uint32_t colour) {
    const LitVertex v[4] = {{x0, 1, 0.5f, 0, 0, nz, colour},
                            {x1, 1, 0.5f, 0, 0, nz, colour},
                            {x0, -1, 0.5f, 0, 0, nz, colour},
                            {x1, -1, 0.5f, 0, 0, nz, colour}};
    Dev().DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, v, sizeof(LitVertex));
  };
  BlackFrame();
  quad(-1, 0, -1, 0xff00ff00u);  // faces the light: ambient + full diffuse
  quad(0, 1, 1, 0xff00ff00u);    // faces away: ambient only
  auto img = Snapshot("_directional");
  EXPECT_TRUE(Area(img, 0, 0, 32, 64, {64, 255, 64, 255}));
  EXPECT_TRUE(Area(img, 32, 0, 64, 64, {64, 64, 64, 255}));

  // Lighting is per vertex: a point light in front of the left edge reaches
  // every corner of the left quad (1.41 to 1.73 away) and none of the right
  // one (2.06 and more).
  Dev().LightEnable(0, false);
  gfx::Light lamp;
  lamp.type = gfx::LightType::Point;
  lamp.diffuse = {1, 0, 0, 1};
  lamp.position[0] = -1, lamp.position[1] = 0, lamp.position[2] = -0.5f;
  lamp.range = 1.8f;
  lamp.attenuation0 = 1;
  Dev().SetLight(1, lamp);
  Dev().LightEnable(1, true);
  Dev().SetRenderState(RenderState::Ambient, 0);
  BlackFrame();
  quad(-1, 0, -1, 0xffffffffu);
  quad(0.5f, 1, -1, 0xffffffffu);
  img = Snapshot("_point");
  EXPECT_GT(At(img, 16, 32).r, 140);
  EXPECT_LT(At(img, 16, 32).r, 185);
  EXPECT_EQ(At(img, 16, 32).g, 0);
  EXPECT_TRUE(Area(img, 50, 0, 64, 64, kBlack));
}

TEST_F(GLDraw, WorldSpaceClipPlanesCutFixedFunctionDraws) {
  const float keepRight[4] = {1, 0, 0, 0};
  Dev().SetClipPlane(0, keepRight);
  Dev().SetRenderState(RenderState::ClipPlaneMask, 1);
  // The world matrix moves the quad left by 0.5: the plane applies after it.
  const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5f, 0, 0, 1};
  Dev().SetTransform(gfx::TransformKind::World, world);
  BlackFrame();
  Quad(-0.5f, -1, 1.5f, 1, 0.5f, 0xffffffffu);
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 32, 64, kBlack));
  EXPECT_TRUE(Area(img, 32, 0, 64, 64, kWhite));
  Dev().SetRenderState(RenderState::ClipPlaneMask, 0);
  BlackFrame();
  Quad(-0.5f, -1, 1.5f, 1, 0.5f, 0xffffffffu);
  EXPECT_TRUE(Area(Snapshot("_off"), 0, 0, 64, 64, kWhite));
}

TEST_F(GLDraw, RenderTargetIsReadAndSampledRightSideUp) {
  auto rt = Dev().CreateRenderTarget(32, 32);
  ASSERT_NE(rt, nullptr);
  Dev().SetRenderTarget(rt.get());
  Dev().SetDepthSurface(nullptr);
  EXPECT_EQ(Dev().GetViewport().width, 32);
  EXPECT_EQ(Dev().GetViewport().height, 32);
  Dev().Clear(gfx::CLEAR_TARGET, 0xff000000u, 1.0f, 0);
  Quad(-1, 0, 1, 1, 0.5f, 0xffff0000u);   // top red
  Quad(-1, -1, 0, 0, 0.5f, 0xff00ff00u);  // bottom left green
  std::vector<uint8_t> bgra;
  ASSERT_TRUE(Dev().ReadTargetPixels(rt.get(), bgra));
  ASSERT_EQ(bgra.size(), 32u * 32u * 4u);
  EXPECT_EQ(bgra[2], 255);                        // row 0 (the top) is red
  EXPECT_EQ(bgra[(31 * 32 + 0) * 4 + 1], 255);    // bottom-left green
  EXPECT_EQ(bgra[(31 * 32 + 31) * 4 + 1], 0);     // bottom-right black
  Snapshot("_target");

  Dev().SetRenderTarget(nullptr);
  Dev().SetDepthSurface(Dev().DefaultDepthSurface());
  EXPECT_EQ(Dev().GetViewport().width, kSize);
  BlackFrame();
  Dev().SetTexture(0, rt.get());
  Quad(-1, -1, 1, 1, 0.5f, 0xffffffffu, 0, 0, 1, 1);
  auto img = Snapshot();
  // Pixel centres of a full-target quad fall on texel edges: skip the seams.
  EXPECT_TRUE(Area(img, 0, 0, 64, 31, kRed));
  EXPECT_TRUE(Area(img, 0, 33, 31, 64, kGreen));
  EXPECT_TRUE(Area(img, 33, 33, 64, 64, kBlack));

  // A stretch copy of the back buffer keeps the orientation too.
  auto small = Dev().CreateRenderTarget(16, 16);
  ASSERT_TRUE(Dev().CopyRenderTarget(nullptr, small.get(), false));
  ASSERT_TRUE(Dev().ReadTargetPixels(small.get(), bgra));
  EXPECT_EQ(bgra[2], 255);
  EXPECT_EQ(bgra[(15 * 16) * 4 + 1], 255);
  EXPECT_EQ(bgra[(15 * 16 + 15) * 4 + 1], 0);
}

TEST_F(GLDraw, AddressModesRepeatClampOrMirror) {
  auto tex = MakeTexture(2, 1, {0xffff0000u, 0xff00ff00u});
  Dev().SetTexture(0, tex.get());
  struct Case {
    gfx::Address mode;
    Rgba quarters[4];
  };
  const Case cases[] = {{gfx::Address::Wrap, {kRed, kGreen, kRed, kGreen}},
                        {gfx::Address::Clamp, {kRed, kGreen, kGreen, kGreen}},
                        {gfx::Address::Mirror, {kRed, kGreen, kGreen, kRed}}};
  for (const Case& c : cases) {
    Dev().SetAddress(0, c.mode);
    BlackFrame();
    Quad(-1, -1, 1, 1, 0.5f, 0xffffffffu, 0, 0, 2, 1);
    auto img = Snapshot("_" + std::to_string(int(c.mode)));
    for (int q = 0; q < 4; ++q)
      EXPECT_TRUE(Area(img, q * 16 + 1, 0, q * 16 + 15, 64, c.quarters[q])) << "mode " << int(c.mode) << ", quarter " << q;
  }
}

TEST_F(GLDraw, MipFilterPicksTheLevelsFilledOneByOne) {
  auto tex = Dev().CreateTexture(8, 8, 0);
  ASSERT_EQ(tex->Levels(), 4);
  const uint32_t colours[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
  for (int l = 0; l < tex->Levels(); ++l) {
    gfx::LockedRect r = tex->Lock(l);
    ASSERT_EQ(r.pitch, tex->LevelWidth(l) * 4);
    for (int i = 0; i < tex->LevelWidth(l) * tex->LevelHeight(l); ++i) std::memcpy(r.bits + 4 * i, &colours[l], 4);
    tex->Unlock(l);
  }
  Dev().SetTexture(0, tex.get());
  // Half the texture's size on screen: level 1.
  for (auto [mip, want] : {std::pair{gfx::Filter::None, kRed}, std::pair{gfx::Filter::Point, kGreen}}) {
    Dev().SetSamplerState(0, SamplerState::MipFilter, uint32_t(mip));
    BlackFrame();
    Quad(ClipX(-0.5f), ClipY(3.5f), ClipX(3.5f), ClipY(-0.5f), 0.5f, 0xffffffffu);
    EXPECT_TRUE(Area(Snapshot("_" + std::to_string(int(mip))), 0, 0, 4, 4, want)) << "mip filter " << int(mip);
  }
}

// A managed texture's levels are given storage only when made; a level no
// upload has filled is zero-filled when the texture is first used, so it
// samples as zeros as it did when every level was uploaded as zeros at once.
TEST_F(GLDraw, ALevelNeverUploadedSamplesAsZerosAndUploadsSkipTheZeroFill) {
  auto tex = Dev().CreateTexture(8, 8, 0);
  ASSERT_EQ(tex->Levels(), 4);
  const auto* res = dynamic_cast<const gfx::Resource*>(tex.get());
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->glUnfilled, 0xFu);
  gfx::LockedRect r = tex->Lock(0);
  for (int i = 0; i < 64; ++i) std::memcpy(r.bits + 4 * i, &kRedTexel, 4);
  tex->Unlock(0);
  EXPECT_EQ(res->glUnfilled, 0xEu);  // level 0 uploaded, 1 to 3 still to fill
  Dev().SetTexture(0, tex.get());
  // Half the texture's size on screen with the point mip filter: level 1,
  // transparent black over a blue frame, where level 0 shows red.
  Dev().SetSamplerState(0, SamplerState::MipFilter, uint32_t(gfx::Filter::Point));
  for (auto [size, want] : {std::pair{8.0f, Rgba{255, 0, 0, 255}}, std::pair{4.0f, Rgba{0, 0, 0, 0}}}) {
    Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff0000ffu, 1.0f, 0);
    Quad(ClipX(-0.5f), ClipY(size - 0.5f), ClipX(size - 0.5f), ClipY(-0.5f), 0.5f, 0xffffffffu);
    const Rgba got = At(Snapshot("_unfilled" + std::to_string(int(size))), 1, 1);
    EXPECT_EQ(got.r, want.r) << "size " << size;
    EXPECT_EQ(got.g, want.g) << "size " << size;
    EXPECT_EQ(got.b, want.b) << "size " << size;
    EXPECT_EQ(res->glUnfilled, 0u);  // filled by the first draw that used it
  }
  Dev().SetTexture(0, nullptr);
}

// OpenGL holds the only copy of an uploaded level: a later lock reads the
// level back, a read-only one lets the copy go again, and a level rewritten
// through a later lock keeps its copy from then on.
TEST_F(GLDraw, UploadedLevelsKeepNoCopyAndLaterLocksReadThemBack) {
  const size_t held = Dev().TextureCopyBytes();
  auto tex = Dev().CreateTexture(8, 4, 2);  // 8 x 4 and 4 x 2
  ASSERT_EQ(tex->Levels(), 2);
  // Texel i of level l: red 8 i, green 100 l, blue 255 - 8 i.
  auto texel = [](int l, int i) { return 0xff000000u | uint32_t(8 * i) << 16 | uint32_t(100 * l) << 8 | uint32_t(255 - 8 * i); };
  for (int l = 0; l < 2; ++l) {
    gfx::LockedRect r = tex->Lock(l);
    ASSERT_NE(r.bits, nullptr);
    const int n = tex->LevelWidth(l) * tex->LevelHeight(l);
    EXPECT_EQ(Dev().TextureCopyBytes(), held + size_t(n) * 4) << "level " << l;
    for (int i = 0; i < n; ++i) {
      const uint32_t t = texel(l, i);
      std::memcpy(r.bits + 4 * i, &t, 4);
    }
    tex->Unlock(l);
    EXPECT_EQ(Dev().TextureCopyBytes(), held) << "level " << l;
  }
  for (int l = 1; l >= 0; --l) {
    gfx::LockedRect r = tex->Lock(l, gfx::LOCK_READONLY);
    ASSERT_NE(r.bits, nullptr);
    for (int i = 0; i < tex->LevelWidth(l) * tex->LevelHeight(l); ++i) {
      uint32_t got;
      std::memcpy(&got, r.bits + 4 * i, 4);
      ASSERT_EQ(got, texel(l, i)) << "level " << l << " texel " << i;
    }
    tex->Unlock(l);
    EXPECT_EQ(Dev().TextureCopyBytes(), held);
  }
  // Rows 0 and 1 of level 0 rewritten blue: rows 2 and 3 come back as they were.
  gfx::LockedRect r = tex->Lock(0);
  ASSERT_NE(r.bits, nullptr);
  const uint32_t blue = 0xff0000ffu;
  for (int i = 0; i < 16; ++i) std::memcpy(r.bits + 4 * i, &blue, 4);
  tex->Unlock(0);
  EXPECT_EQ(Dev().TextureCopyBytes(), held + 128);  // kept
  Dev().SetTexture(0, tex.get());
  BlackFrame();
  Quad(-1, -1, 1, 1, 0.5f, 0xffffffffu);  // each texel 8 x 16 pixels
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 64, 32, kBlue));
  for (int i = 16; i < 32; ++i) {
    const int x = (i % 8) * 8 + 4, y = (i / 8) * 16 + 8;
    EXPECT_EQ(At(img, x, y).r, 8 * i) << "texel " << i;
    EXPECT_EQ(At(img, x, y).b, 255 - 8 * i) << "texel " << i;
  }
  Dev().SetTexture(0, nullptr);
  tex.reset();
  EXPECT_EQ(Dev().TextureCopyBytes(), held);

  auto cube = Dev().CreateCubeTexture(2, 1);
  for (int f = 0; f < 6; ++f) {
    gfx::LockedRect c = cube->Lock(f, 0);
    ASSERT_NE(c.bits, nullptr);
    for (int i = 0; i < 16; ++i) c.bits[i] = uint8_t(40 * f + i);
    cube->Unlock(f, 0);
  }
  EXPECT_EQ(Dev().TextureCopyBytes(), held);
  gfx::LockedRect c = cube->Lock(3, 0, gfx::LOCK_READONLY);
  ASSERT_NE(c.bits, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(c.bits[i], 120 + i) << "byte " << i;
  cube->Unlock(3, 0);
}

// A level written whole from the caller's pixels: OpenGL takes them with no
// copy in memory at any moment; the levels never written read as zeros, a
// level written again is overwritten, and a locked level refuses the write.
TEST_F(GLDraw, WrittenLevelsComeFromTheCallersPixelsWithNoCopy) {
  const size_t held = Dev().TextureCopyBytes();
  auto tex = Dev().CreateTexture(8, 4, 3);  // 8 x 4, 4 x 2, 2 x 1
  ASSERT_EQ(tex->Levels(), 3);
  // Texel i of level l: red 8 i, green 90 + 50 l, blue 255 - 8 i.
  auto level = [](int l, int n) {
    std::vector<uint32_t> px(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      px[size_t(i)] = 0xff000000u | uint32_t(8 * i) << 16 | uint32_t(90 + 50 * l) << 8 | uint32_t(255 - 8 * i);
    return px;
  };
  for (int l : {1, 0}) {
    const std::vector<uint32_t> px = level(l, tex->LevelWidth(l) * tex->LevelHeight(l));
    EXPECT_TRUE(tex->WriteLevel(l, reinterpret_cast<const uint8_t*>(px.data()))) << "level " << l;
    EXPECT_EQ(Dev().TextureCopyBytes(), held) << "level " << l;
  }
  // Level 0 again, its first texel now white.
  std::vector<uint32_t> again = level(0, 32);
  again[0] = 0xffffffffu;
  EXPECT_TRUE(tex->WriteLevel(0, reinterpret_cast<const uint8_t*>(again.data())));
  for (int l = 0; l < 3; ++l) {
    const int n = tex->LevelWidth(l) * tex->LevelHeight(l);
    const std::vector<uint32_t> want = l == 0 ? again : l == 1 ? level(1, n) : std::vector<uint32_t>(size_t(n), 0u);
    gfx::LockedRect r = tex->Lock(l, gfx::LOCK_READONLY);
    ASSERT_NE(r.bits, nullptr);
    for (int i = 0; i < n; ++i) {
      uint32_t got;
      std::memcpy(&got, r.bits + 4 * i, 4);
      ASSERT_EQ(got, want[size_t(i)]) << "level " << l << " texel " << i;
    }
    tex->Unlock(l);
    // Read back, the written levels keep no copy either.
    if (l < 2) {
      EXPECT_EQ(Dev().TextureCopyBytes(), held) << "level " << l;
    }
  }
  // The texture draws as written.
  Dev().SetTexture(0, tex.get());
  BlackFrame();
  Quad(-1, -1, 1, 1, 0.5f, 0xffffffffu);  // each texel of level 0 8 x 16 pixels
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 8, 16, Rgba{255, 255, 255, 255}));
  EXPECT_EQ(At(img, 5 * 8 + 4, 2 * 16 + 8).r, 8 * 21);
  EXPECT_EQ(At(img, 5 * 8 + 4, 2 * 16 + 8).g, 90);
  Dev().SetTexture(0, nullptr);
  // Refused: a locked level, a level out of range, a render target.
  ASSERT_NE(tex->Lock(2).bits, nullptr);
  EXPECT_FALSE(tex->WriteLevel(2, reinterpret_cast<const uint8_t*>(again.data())));
  tex->Unlock(2);
  EXPECT_FALSE(tex->WriteLevel(3, reinterpret_cast<const uint8_t*>(again.data())));
  auto target = Dev().CreateRenderTarget(8, 4);
  EXPECT_FALSE(target->WriteLevel(0, reinterpret_cast<const uint8_t*>(again.data())));
}

TEST_F(GLDraw, ColourWriteMaskAndFillMode) {
  BlackFrame();
  Dev().SetRenderState(RenderState::ColourWriteMask, 1);  // red only
  Quad(-1, -1, 1, 1, 0.5f, 0xffffffffu);
  EXPECT_TRUE(Area(Snapshot("_mask"), 0, 0, 64, 64, kRed));
  Dev().SetRenderState(RenderState::ColourWriteMask, 0xF);
  BlackFrame();
  Dev().SetRenderState(RenderState::FillMode, uint32_t(gfx::Fill::Wireframe));
  Quad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0xffffffffu);
  auto img = Snapshot("_wire");
  EXPECT_TRUE(Area(img, 20, 20, 28, 28, kBlack));  // inside the outline
  int lit = 0;
  for (int x = 16; x < 48; ++x) lit += At(img, x, 16).r > 0 || At(img, x, 15).r > 0;
  EXPECT_GT(lit, 28);  // the top edge
}

TEST_F(GLDraw, BufferDrawsWith16And32BitIndicesAndBaseVertex) {
  // Two quads: vertices 0-3 red over the left half, 4-7 blue over the right.
  std::vector<Vertex> verts;
  for (auto [x0, x1, c] : {std::tuple{-1.0f, 0.0f, 0xffff0000u}, std::tuple{0.0f, 1.0f, 0xff0000ffu}}) {
    verts.push_back({x0, 1, 0.5f, c, 0, 0});
    verts.push_back({x1, 1, 0.5f, c, 0, 0});
    verts.push_back({x1, -1, 0.5f, c, 0, 0});
    verts.push_back({x0, -1, 0.5f, c, 0, 0});
  }
  auto vb = Dev().CreateVertexBuffer(verts.size() * sizeof(Vertex), gfx::BufferUsage::Static);
  std::memcpy(vb->Lock(0, 0, gfx::LOCK_NONE), verts.data(), verts.size() * sizeof(Vertex));
  vb->Unlock();
  Dev().SetStreamSource(vb.get(), 0, sizeof(Vertex));

  // A plain fan from vertex 4 draws the right quad.
  BlackFrame();
  Dev().DrawPrimitive(gfx::Primitive::TriangleFan, 4, 2);
  auto img = Snapshot("_plain");
  EXPECT_TRUE(Area(img, 0, 0, 32, 64, kBlack));
  EXPECT_TRUE(Area(img, 32, 0, 64, 64, kBlue));

  for (gfx::IndexFormat format : {gfx::IndexFormat::U16, gfx::IndexFormat::U32}) {
    const bool wide = format == gfx::IndexFormat::U32;
    auto ib = Dev().CreateIndexBuffer((wide ? 4 : 2) * 6, format, gfx::BufferUsage::Dynamic);
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    void* p = ib->Lock(0, 0, gfx::LOCK_DISCARD);
    for (int i = 0; i < 6; ++i) {
      if (wide)
        std::memcpy(static_cast<uint8_t*>(p) + 4 * i, &idx[i], 4);
      else {
        const uint16_t s = uint16_t(idx[i]);
        std::memcpy(static_cast<uint8_t*>(p) + 2 * i, &s, 2);
      }
    }
    ib->Unlock();
    Dev().SetIndices(ib.get());
    BlackFrame();
    Dev().DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 4, 0, 2);  // left, red
    Dev().DrawIndexedPrimitive(gfx::Primitive::TriangleList, 4, 0, 4, 3, 1);  // right, second triangle only
    img = Snapshot(wide ? "_32" : "_16");
    EXPECT_TRUE(Area(img, 0, 0, 32, 64, kRed)) << (wide ? "32-bit" : "16-bit");
    EXPECT_TRUE(Area(img, 34, 60, 36, 62, kBlue)) << (wide ? "32-bit" : "16-bit");  // below the diagonal
    EXPECT_TRUE(Area(img, 60, 2, 62, 4, kBlack)) << (wide ? "32-bit" : "16-bit");   // above it
    Dev().SetIndices(nullptr);
  }
  EXPECT_EQ(Dev().Counters().drawsRejected, 0);
}

TEST_F(GLDraw, AUserPointerDrawAfterABufferDrawReadsItsOwnVertices) {
  // The same format and stride all the way: only the source changes, from
  // the user pointer to a buffer and back.
  const Vertex right[4] = {{0, 1, 0.5f, 0xff0000ffu, 0, 0},
                           {1, 1, 0.5f, 0xff0000ffu, 0, 0},
                           {1, -1, 0.5f, 0xff0000ffu, 0, 0},
                           {0, -1, 0.5f, 0xff0000ffu, 0, 0}};
  auto vb = Dev().CreateVertexBuffer(sizeof right, gfx::BufferUsage::Static);
  std::memcpy(vb->Lock(0, 0, gfx::LOCK_NONE), right, sizeof right);
  vb->Unlock();
  BlackFrame();
  Quad(-1, -1, 1, 1, 0.5f, 0xffff0000u);  // all red
  Dev().SetStreamSource(vb.get(), 0, sizeof(Vertex));
  Dev().DrawPrimitive(gfx::Primitive::TriangleFan, 0, 2);  // right half blue
  Quad(-1, -1, 0, 1, 0.5f, 0xff00ff00u);                   // left half green
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 32, 64, kGreen));
  EXPECT_TRUE(Area(img, 32, 0, 64, 64, kBlue));
  EXPECT_EQ(Dev().Counters().drawsRejected, 0);
}

TEST_F(GLDraw, RepeatedStatesDoNotReachOpenGL) {
  BlackFrame();
  Dev().SetBlend(true);
  Dev().SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  Quad(-1, -1, 1, 1, 0.5f, 0x80ffffffu);
  const long long first = Dev().GLStateCalls();
  Dev().SetBlend(true);
  Dev().SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::InvSrcAlpha);
  Quad(-1, -1, 1, 1, 0.5f, 0x80ffffffu);
  EXPECT_EQ(Dev().GLStateCalls(), first);
  Dev().SetBlendFunc(gfx::Blend::SrcAlpha, gfx::Blend::One);
  Quad(-1, -1, 1, 1, 0.5f, 0x80ffffffu);
  EXPECT_EQ(Dev().GLStateCalls(), first + 1);
}

TEST_F(GLDraw, ADeviceMadeAgainOnTheSameContextAssumesNothing) {
  // The framework makes the device again on a mode change, on the context
  // the last one left: a state the new device sets must reach OpenGL even
  // if it equals what the new device would take for granted.
  mDevice->EndScene();
  mDevice.reset();
  {
    gfx::GLDevice old(kSize, kSize);
    old.SetRenderState(RenderState::Lighting, 0);
    old.SetFvf(kVertexFormat);
    old.SetBlend(true);
    old.SetBlendFunc(gfx::Blend::One, gfx::Blend::One);
    const Vertex v[3] = {{-1, 1, 0.5f, 0xffffffffu, 0, 0}, {1, 1, 0.5f, 0xffffffffu, 0, 0}, {-1, -1, 0.5f, 0xffffffffu, 0, 0}};
    old.DrawPrimitiveUP(gfx::Primitive::TriangleList, 1, v, sizeof(Vertex));
  }
  mDevice = std::make_unique<gfx::GLDevice>(kSize, kSize);
  Dev().SetRenderState(RenderState::Lighting, 0);
  Dev().SetCull(gfx::Cull::None);
  Dev().SetFvf(kVertexFormat);
  Dev().BeginScene();
  Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff0000ffu, 1.0f, 0);
  Dev().SetBlend(true);
  Dev().SetBlendFunc(gfx::Blend::Zero, gfx::Blend::Zero);
  Quad(-1, -1, 1, 1, 0.5f, 0xffff0000u);
  EXPECT_TRUE(Area(Snapshot(), 0, 0, 64, 64, {0, 0, 0, 0}));
}

// Lower levels deferred when a texture is made are made only when a draw
// samples the texture through a mip filter or one of them is locked, from
// level 0 as it then is; until then a draw without mips shows level 0.
TEST_F(GLDraw, DeferredLevelsAreMadeWhenFirstSampled) {
  struct Made {
    int calls = 0;
    std::vector<uint8_t> level0;
  };
  auto made = std::make_shared<Made>();
  // Every texel of level l: red 80 l, green 250 - 100 l, blue 30.
  auto maker = [made](gfx::Texture& t, std::vector<uint8_t>& level0) {
    ++made->calls;
    made->level0 = level0;
    for (int l = 1; l < t.Levels(); ++l) {
      std::vector<uint32_t> px(size_t(t.LevelWidth(l) * t.LevelHeight(l)),
                               0xff000000u | uint32_t(80 * l) << 16 | uint32_t(250 - 100 * l) << 8 | 30u);
      t.WriteLevel(l, reinterpret_cast<const uint8_t*>(px.data()));
    }
  };
  auto tex = Dev().CreateTexture(16, 16, 0);
  ASSERT_EQ(tex->Levels(), 5);
  ASSERT_TRUE(tex->DeferLowerLevels(maker));
  std::vector<uint32_t> level0(16 * 16);
  for (int i = 0; i < 16 * 16; ++i) level0[size_t(i)] = 0xff000000u | uint32_t(i * 13 & 0xff) << 16 | 40u << 8 | 200u;
  ASSERT_TRUE(tex->WriteLevel(0, reinterpret_cast<const uint8_t*>(level0.data())));

  // Magnified without mips: level 0, nothing made.
  Dev().SetTexture(0, tex.get());
  Dev().SetFilters(0, gfx::Filter::Point);
  Dev().SetSamplerState(0, SamplerState::MipFilter, uint32_t(gfx::Filter::None));
  BlackFrame();
  Quad(-1, -1, 1, 1, 0.5f, 0xffffffffu);
  auto img = Snapshot("_deferred_level0");
  EXPECT_EQ(At(img, kSize / 16 * 3 + 1, 1).r, 3 * 13);
  EXPECT_EQ(At(img, kSize / 16 * 3 + 1, 1).b, 200);
  EXPECT_EQ(made->calls, 0);

  // 16 x 16 texels on 4 x 4 pixels through a point mip filter read level 2.
  Dev().SetSamplerState(0, SamplerState::MipFilter, uint32_t(gfx::Filter::Point));
  for (int frame = 0; frame < 2; ++frame) {
    BlackFrame();
    Quad(ClipX(-0.5f), ClipY(3.5f), ClipX(3.5f), ClipY(-0.5f), 0.5f, 0xffffffffu);
    img = Snapshot("_deferred_level2");
    EXPECT_TRUE(Area(img, 0, 0, 4, 4, Rgba{160, 50, 30, 255}, 1)) << "frame " << frame;
  }
  EXPECT_EQ(made->calls, 1);  // made once, from the level 0 written
  ASSERT_EQ(made->level0.size(), level0.size() * 4);
  EXPECT_EQ(std::memcmp(made->level0.data(), level0.data(), made->level0.size()), 0);
  Dev().SetTexture(0, nullptr);
  Dev().SetSamplerState(0, SamplerState::MipFilter, uint32_t(gfx::Filter::None));

  // A lock of a lower level makes them first.
  auto small = Dev().CreateTexture(4, 4, 0);
  ASSERT_TRUE(small->DeferLowerLevels(maker));
  ASSERT_TRUE(small->WriteLevel(0, reinterpret_cast<const uint8_t*>(level0.data())));
  EXPECT_EQ(made->calls, 1);
  gfx::LockedRect r = small->Lock(1, gfx::LOCK_READONLY);
  ASSERT_NE(r.bits, nullptr);
  uint32_t got;
  std::memcpy(&got, r.bits + 4 * 3, 4);
  EXPECT_EQ(got, 0xff000000u | 80u << 16 | 150u << 8 | 30u);
  small->Unlock(1);
  EXPECT_EQ(made->calls, 2);
  // One level has nothing to defer.
  EXPECT_FALSE(Dev().CreateTexture(4, 4, 1)->DeferLowerLevels(maker));
}

}  // namespace
}  // namespace gltest
