// Effects on the OpenGL device: GLSL passes with their parameters, pass
// states, device states around them, and cube textures.

#include <cstring>

#include "GLTestContext.h"
#include "platform/gfx/Effect.h"

namespace gltest {
namespace {

using gfx::ParamType;
using gfx::RenderState;

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255}, kMagenta{255, 0, 255, 255};

// The matrix stands left of a column vector, so a matrix written for row vectors, with its
// translation in elements 12 to 14, works when its sixteen floats are uploaded untransposed.
const char* kVertex = R"(
in vec3 aPosition;
in vec4 aColour0;
in vec2 aTexCoord0;
uniform mat4 g_mWVP;
out vec4 vColour;
out vec2 vUV;
void main() {
  gl_Position = g_mWVP * vec4(aPosition, 1.0);
  vColour = aColour0;
  vUV = aTexCoord0;
}
)";

// Describes the effect that the fixture compiles before each test. The fragment sources write to
// oColour without declaring it, so CreateEffect has to supply that output. With the defaults,
// Tinted shows a quad in its own vertex colour.
gfx::EffectDesc TestEffect() {
  gfx::EffectDesc d;
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  d.params.push_back({"g_mWVP", ParamType::Matrix, 1, {identity, identity + 16}, {}, {}});
  d.params.push_back({"gTint", ParamType::Vector, 1, {1, 1, 1, 1}, {}, {}});
  d.params.push_back({"g_txScene", ParamType::Texture, 1, {}, {}, {}});
  d.params.push_back({"bTextured", ParamType::Bool, 1, {0}, {}, {}});
  d.params.push_back({"gDir", ParamType::Vector, 1, {1, 0, 0, 0}, {}, {}});
  d.techniques.push_back({"Tinted",
                          {{"P0", kVertex,
                            R"(
in vec4 vColour;
in vec2 vUV;
uniform vec4 gTint;
uniform bool bTextured;
uniform sampler2D g_txScene;
void main() { oColour = gTint * vColour * (bTextured ? texture(g_txScene, vUV) : vec4(1.0)); }
)",
                            {}}}});
  // AddBlue needs its One/One blend states: the red (1, 0, 0) already in the target plus blue (0,
  // 0, 1) gives magenta. Without them the second pass would replace the red. The alphas add to 2
  // and clamp to 1.
  d.techniques.push_back({"TwoPass",
                          {{"Red", kVertex, "void main() { oColour = vec4(1.0, 0.0, 0.0, 1.0); }", {}},
                           {"AddBlue",
                            kVertex,
                            "void main() { oColour = vec4(0.0, 0.0, 1.0, 1.0); }",
                            {{RenderState::BlendEnable, 1},
                             {RenderState::SrcBlend, uint32_t(gfx::Blend::One)},
                             {RenderState::DestBlend, uint32_t(gfx::Blend::One)}}}}});
  // sStage1 is not among the effect's parameters. It reads the texture set on the device's stage
  // 1, so that must be set before drawing.
  d.techniques.push_back({"Stage",
                          {{"P0", kVertex,
                            "in vec2 vUV; uniform sampler2D sStage1; void main() { oColour = texture(sStage1, vUV); }",
                            {}}}});
  d.techniques.push_back({"Cube",
                          {{"P0", kVertex,
                            "uniform samplerCube sStage0; uniform vec4 gDir; void main() { oColour = texture(sStage0, gDir.xyz); }",
                            {}}}});
  return d;
}

class GLEffect : public GLTest {
 protected:
  // The base fixture must run first, since it makes the device behind Dev(). The clear to opaque
  // black is what the kBlack checks rely on where no quad has drawn.
  void SetUp() override {
    GLTest::SetUp();
    std::string log;
    mFx = Dev().CreateEffect(TestEffect(), &log);
    ASSERT_NE(mFx, nullptr) << log;
    Dev().Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff000000u, 1.0f, 0);
  }
  void TearDown() override {
    mFx.reset();
    GLTest::TearDown();
  }
  std::unique_ptr<gfx::Effect> mFx;
};

// Changes matrix and tint twice inside one open pass, with no new BeginPass between, so each Quad
// has to pick up the values set just before it.
TEST_F(GLEffect, MatricesGoUpAsGivenAndParametersReachTheNextDraw) {
  ASSERT_TRUE(mFx->SetTechnique("Tinted"));
  ASSERT_EQ(mFx->Begin(), 1);
  ASSERT_TRUE(mFx->BeginPass(0));
  // Row-vector translation by +1 in x (elements 12 to 14): the left-half
  // quad lands on the right half.
  const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  // The quad spans x from -1 to 0. Adding 1 moves it to 0 to 1, which is pixel columns 32 to 64 of
  // the target.
  mFx->SetMatrix("g_mWVP", shift);
  const float red[4] = {1, 0, 0, 1};
  mFx->SetVector("gTint", red);
  Quad(-1, 0, 0, 1, 0.5f, 0xffffffffu);  // top right, red
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  mFx->SetMatrix("g_mWVP", identity);
  const float blue[4] = {0, 0, 1, 1};
  mFx->SetVector("gTint", blue);
  Quad(-1, -1, 0, 0, 0.5f, 0xffffffffu);  // bottom left, blue
  mFx->EndPass();
  mFx->End();
  auto img = Snapshot();
  // Rows count from the top, so clip-space y from 0 to 1 is rows 0 to 32 and the blue quad fills
  // rows 32 to 64.
  EXPECT_TRUE(Area(img, 32, 0, 64, 32, kRed));
  EXPECT_TRUE(Area(img, 0, 0, 32, 32, kBlack));
  EXPECT_TRUE(Area(img, 0, 32, 32, 64, kBlue));
  EXPECT_TRUE(Area(img, 32, 32, 64, 64, kBlack));
}

// Draws the left half once per pass, then checks picture and device state. The passes must run in
// order, as the second adds to what the first left.
TEST_F(GLEffect, PassStatesHoldForTheirPassAndEndRestoresTheDevice) {
  ASSERT_TRUE(mFx->SetTechnique("TwoPass"));
  const int passes = mFx->Begin();
  ASSERT_EQ(passes, 2);
  for (int p = 0; p < passes; ++p) {
    mFx->BeginPass(p);
    Quad(-1, -1, 0, 1, 0.5f, 0xffffffffu);
    mFx->EndPass();
  }
  mFx->End();
  EXPECT_EQ(Dev().GetRenderState(RenderState::BlendEnable), 0u);
  EXPECT_EQ(Dev().GetRenderState(RenderState::DestBlend), uint32_t(gfx::Blend::Zero));
  // After End the fixed-function program draws again.
  Quad(0, -1, 1, 1, 0.5f, 0xff00ff00u);
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 32, 64, kMagenta));
  EXPECT_TRUE(Area(img, 32, 0, 64, 64, {0, 255, 0, 255}));
}

// Covers the two routes by which a texture reaches a shader: a named effect parameter (g_txScene,
// left half) and a device stage read through a stage sampler (sStage1, right half).
TEST_F(GLEffect, TextureParametersAndStageSamplers) {
  auto make = [&](uint32_t colour) {
    auto tex = Dev().CreateTexture(2, 2, 1);
    gfx::LockedRect r = tex->Lock(0);
    for (int i = 0; i < 4; ++i) std::memcpy(r.bits + 4 * i, &colour, 4);
    tex->Unlock(0);
    return tex;
  };
  auto green = make(0xff00ff00u), blue = make(0xff0000ffu);
  mFx->SetTexture("g_txScene", green.get());
  mFx->SetBool("bTextured", true);
  mFx->SetTechnique("Tinted");
  mFx->Begin();
  mFx->BeginPass(0);
  Quad(-1, -1, 0, 1, 0.5f, 0xffffffffu);
  mFx->EndPass();
  mFx->End();
  Dev().SetTexture(1, blue.get());
  mFx->SetTechnique("Stage");
  mFx->Begin();
  mFx->BeginPass(0);
  Quad(0, -1, 1, 1, 0.5f, 0xffffffffu);
  mFx->EndPass();
  mFx->End();
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 32, 64, {0, 255, 0, 255}));
  EXPECT_TRUE(Area(img, 32, 0, 64, 64, kBlue));
  // A destroyed texture is dropped from the effect, not left dangling.
  green.reset();
  EXPECT_EQ(mFx->GetTextureParam("g_txScene"), nullptr);
}

// Changes device states while the pass is open, so they have to act on the effect's next draw
// without another BeginPass.
TEST_F(GLEffect, DeviceAlphaTestCullingAndClipSpacePlanesApplyToEffects) {
  mFx->SetTechnique("Tinted");
  const float faint[4] = {1, 1, 1, 0.25f};
  mFx->SetVector("gTint", faint);
  // The reference 0x80 is 128 of 255. Vertex alpha is 1, so the tint decides: 0.25 gives about 64
  // and fails, 1.0 gives 255 and passes.
  Dev().SetAlphaTest(true, 0x80);
  Dev().SetRenderState(RenderState::AlphaFunc, uint32_t(gfx::Compare::GreaterEqual));
  mFx->Begin();
  mFx->BeginPass(0);
  Quad(-1, 0, 1, 1, 0.5f, 0xffffffffu);  // alpha 0.25: discarded
  const float opaque[4] = {1, 1, 1, 1};
  mFx->SetVector("gTint", opaque);
  // Clip space plane x >= 0, and culling of the clockwise quad strip.
  const float plane[4] = {1, 0, 0, 0};
  // The plane's dot product with the clip-space position is simply x here, so the half with
  // negative x is cut away. Bit 0 of the mask switches on plane 0.
  Dev().SetClipPlane(0, plane);
  Dev().SetRenderState(RenderState::ClipPlaneMask, 1);
  Quad(-1, -1, 1, 0, 0.5f, 0xffff0000u);
  // Quad's strip runs clockwise on the screen. Blue in the lower right would mean that culling did
  // not reach the effect.
  Dev().SetCull(gfx::Cull::Clockwise);
  Quad(-1, -1, 1, 0, 0.5f, 0xff0000ffu);  // culled
  mFx->EndPass();
  mFx->End();
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 64, 32, kBlack));
  EXPECT_TRUE(Area(img, 0, 32, 32, 64, kBlack));
  EXPECT_TRUE(Area(img, 32, 32, 64, 64, kRed));
}

// Colours a cube map so that a sampled pixel names its face and quadrant, then looks it up along
// known directions. A swapped or mirrored face gives another colour.
TEST_F(GLEffect, CubeFacesKeepTheOriginalOrientation) {
  auto cube = Dev().CreateCubeTexture(4, 1);
  ASSERT_NE(cube, nullptr);
  // Each face in quadrants (top-left, top-right, bottom-left, bottom-right),
  // colour = face x 40 in red, quadrant x 60 + 30 in green.
  for (int f = 0; f < 6; ++f) {
    gfx::LockedRect r = cube->Lock(f, 0);
    ASSERT_NE(r.bits, nullptr);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const int q = (y >= 2) * 2 + (x >= 2);
        // Face 5, quadrant 3 gives red 200 and green 210, so both fit in a byte. Green starts at
        // 30, which sets even face 0, quadrant 0 apart from the black clear.
        const uint32_t c = 0xff000000u | uint32_t(f * 40) << 16 | uint32_t(q * 60 + 30) << 8;
        std::memcpy(r.bits + y * r.pitch + x * 4, &c, 4);
      }
    cube->Unlock(f, 0);
  }
  Dev().SetTexture(0, cube.get());
  // A component of 0.5 beside a main axis of 1 lands in the middle of a quadrant. For (1, 0.5,
  // 0.5), u = v = (1 - 0.5) / 2 = 0.25, which is texel coordinate 1 of 4. Linear filtering there
  // mixes only texels 0 and 1, both in quadrant 0, so the colour stays exact.
  struct Case {
    float dir[3];
    int face, quadrant;
  };
  // Looking along the face's axis: +X has u towards -z and v towards -y, and
  // so on for the other five.
  const Case cases[] = {{{1, 0.5f, 0.5f}, 0, 0},  {{1, -0.5f, -0.5f}, 0, 3}, {{-1, 0.5f, 0.5f}, 1, 1},
                        {{0.5f, 1, 0.5f}, 2, 3},  {{0.5f, -1, 0.5f}, 3, 1},  {{0.5f, 0.5f, 1}, 4, 1},
                        {{0.5f, 0.5f, -1}, 5, 0}, {{-0.5f, -0.5f, -1}, 5, 3}};
  mFx->SetTechnique("Cube");
  for (const Case& c : cases) {
    const float dir[4] = {c.dir[0], c.dir[1], c.dir[2], 0};
    mFx->SetVector("gDir", dir);
    mFx->Begin();
    mFx->BeginPass(0);
    // No clear runs between the cases, so this quad has to replace the previous one at the same
    // depth.
    Quad(-1, -1, 1, 1, 0.5f, 0xffffffffu);
    mFx->EndPass();
    mFx->End();
    // The loop variable must stay a reference: its address minus the array start is the case's
    // index, which names the pictures _0 to _7.
    auto img = Snapshot("_" + std::to_string(&c - cases));
    EXPECT_TRUE(Area(img, 0, 0, 64, 64, {c.face * 40, c.quadrant * 60 + 30, 0, 255}))
        << "direction " << c.dir[0] << ", " << c.dir[1] << ", " << c.dir[2];
  }
}

// Adds one broken technique to a description that otherwise compiles. A single failing shader must
// leave no effect at all, and the log must name the technique and the stage.
TEST_F(GLEffect, ShadersThatDoNotCompileMakeNoEffect) {
  gfx::EffectDesc d = TestEffect();
  d.techniques.push_back({"Broken", {{"P0", kVertex, "void main() { oColour = undefinedThing; }", {}}}});
  std::string log;
  EXPECT_EQ(Dev().CreateEffect(d, &log), nullptr);
  EXPECT_NE(log.find("Broken"), std::string::npos) << log;
  EXPECT_NE(log.find("fragment"), std::string::npos) << log;
}

}  // namespace
}  // namespace gltest

namespace gltest {
namespace {

// The renderer's declared vertices: elements reach the programs by usage,
// wherever they sit in the vertex.
TEST_F(GLEffect, DeclaredElementsReachTheirAttributes) {
  // 60-byte vertex: position, texture coordinate, colour, normal, tangent,
  // binormal (the static-model layout), drawn by the fixed-function program.
  struct Simp {
    float pos[3], uv[2];
    uint32_t colour;
    float n[3], t[3], b[3];
  };
  // 12 + 8 + 4 + 3 x 12 = 60 bytes without padding, so the hand-written offsets below match the
  // members. Change both together.
  static_assert(sizeof(Simp) == 60);
  const gfx::VertexElement simp[] = {{0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
                                     {12, gfx::DeclType::Float2, gfx::DeclUsage::TexCoord, 0},
                                     {20, gfx::DeclType::Colour, gfx::DeclUsage::Colour, 0},
                                     {24, gfx::DeclType::Float3, gfx::DeclUsage::Normal, 0},
                                     {36, gfx::DeclType::Float3, gfx::DeclUsage::Tangent, 0},
                                     {48, gfx::DeclType::Float3, gfx::DeclUsage::Binormal, 0}};
  auto simpDecl = Dev().CreateVertexDecl(simp);
  auto tex = Dev().CreateTexture(2, 1, 1);
  gfx::LockedRect r = tex->Lock(0);
  const uint32_t texels[2] = {0xffffffffu, 0xff000000u};  // white, black
  std::memcpy(r.bits, texels, 8);
  tex->Unlock(0);
  Dev().SetTexture(0, tex.get());
  Dev().SetStageState(0, gfx::StageState::AlphaOp, uint32_t(gfx::TexOp::Modulate));
  const uint32_t yellow = 0xffffff00u;
  // u stays 0.25 (the white texel): the quad shows the vertex colour.
  const Simp sv[4] = {{{-1, 1, 0.5f}, {0.25f, 0}, yellow, {}, {}, {}},
                      {{0, 1, 0.5f}, {0.25f, 0}, yellow, {}, {}, {}},
                      {{-1, -1, 0.5f}, {0.25f, 1}, yellow, {}, {}, {}},
                      {{0, -1, 0.5f}, {0.25f, 1}, yellow, {}, {}, {}}};
  Dev().SetVertexDecl(simpDecl.get());
  Dev().DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, sv, sizeof(Simp));

  // A vertex whose colours travel as texture coordinates (the smoke-puff
  // layout), read by an effect.
  struct Puff {
    float pos[3], t0[4], t1[4];
    uint32_t c2, c3, c4, c5, c6;
  };
  static_assert(sizeof(Puff) == 64);
  // The usage index picks the attribute: TexCoord 5 at offset 56 is c5 and feeds aTexCoord5,
  // although it is the seventh element.
  const gfx::VertexElement puff[] = {{0, gfx::DeclType::Float3, gfx::DeclUsage::Position, 0},
                                     {12, gfx::DeclType::Float4, gfx::DeclUsage::TexCoord, 0},
                                     {28, gfx::DeclType::Float4, gfx::DeclUsage::TexCoord, 1},
                                     {44, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 2},
                                     {48, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 3},
                                     {52, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 4},
                                     {56, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 5},
                                     {60, gfx::DeclType::Colour, gfx::DeclUsage::TexCoord, 6}};
  auto puffDecl = Dev().CreateVertexDecl(puff);
  gfx::EffectDesc d;
  d.techniques.push_back({"Puff",
                          {{"P0",
                            R"(
in vec3 aPosition;
in vec4 aTexCoord1;
in vec4 aTexCoord5;
out vec4 vMix;
void main() { gl_Position = vec4(aPosition, 1.0); vMix = vec4(aTexCoord5.rgb, 1.0) * aTexCoord1; }
)",
                            "in vec4 vMix; void main() { oColour = vMix; }",
                            {}}}});
  std::string log;
  auto fx = Dev().CreateEffect(d, &log);
  ASSERT_NE(fx, nullptr) << log;
  // Only c5 is cyan, so reading a neighbouring colour instead turns the right half red. Cyan also
  // shows the channel order: with its red and blue swapped it would come out yellow.
  auto make = [](float x, float y) {
    return Puff{{x, y, 0.5f}, {9, 9, 9, 9}, {1, 1, 1, 1}, 0xffff0000u, 0xffff0000u, 0xffff0000u, 0xff00ffffu,
                0xffff0000u};
  };
  const Puff pv[4] = {make(0, 1), make(1, 1), make(0, -1), make(1, -1)};
  Dev().SetVertexDecl(puffDecl.get());
  fx->SetTechnique("Puff");
  fx->Begin();
  fx->BeginPass(0);
  Dev().DrawPrimitiveUP(gfx::Primitive::TriangleStrip, 2, pv, sizeof(Puff));
  fx->EndPass();
  fx->End();
  auto img = Snapshot();
  EXPECT_TRUE(Area(img, 0, 0, 32, 64, {255, 255, 0, 255}));
  EXPECT_TRUE(Area(img, 32, 0, 64, 64, {0, 255, 255, 255}));
}

}  // namespace
}  // namespace gltest
