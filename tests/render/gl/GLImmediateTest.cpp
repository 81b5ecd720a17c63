// The immediate-mode layer drawing on the OpenGL device. With every matrix
// the identity, vertices are in clip space: x from -1 (left) to 1, y from -1
// (bottom) to 1; the 64-pixel target maps each half to 32 pixels.

#include "GLFixture.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/TextureDecode.h"
#include "render/textures/Texturehandler.h"
#include "support/ScratchFolder.h"

using namespace Gfx;

namespace {

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kGrey{51, 51, 51, 255};

void ClearTo(float r, float g, float b) {
  SetClearColour(r, g, b, 1);
  Clear(GFX_COLOUR_BUFFER_BIT | GFX_DEPTH_BUFFER_BIT);
}

}  // namespace

using GLImmediate = GLGfxTest;

TEST_F(GLImmediate, QuadsFansAndStripsLandWhereDrawn) {
  ClearTo(0.2f, 0.2f, 0.2f);
  Disable(GFX_CULL_FACE);
  // Left half: one quad, split into two triangles by the layer.
  Begin(GFX_QUADS);
  SetColour(0xFFFF0000u);
  Vertex2(-1, -1);
  Vertex2(0, -1);
  Vertex2(0, 1);
  Vertex2(-1, 1);
  End();
  // Top right quarter: a fan.
  Begin(GFX_TRIANGLE_FAN);
  SetColour(0xFF00FF00u);
  Vertex2(0, 0);
  Vertex2(1, 0);
  Vertex2(1, 1);
  Vertex2(0, 1);
  End();
  // Bottom right quarter, left part only: a quad strip of one quad.
  Begin(GFX_QUAD_STRIP);
  SetColour(0xFF0000FFu);
  Vertex2(0, -1);
  Vertex2(0.5f, -1);
  Vertex2(0, 0);
  Vertex2(0.5f, 0);
  End();
  // Too few vertices for a strip: nothing appears.
  Begin(GFX_QUAD_STRIP);
  SetColour(0xFFFFFFFFu);
  Vertex2(0.5f, -1);
  Vertex2(1, -1);
  Vertex2(1, 0);
  End();

  gfx::ReadbackImage img = Snapshot();
  EXPECT_TRUE(Area(img, 1, 1, 31, 63, kRed));
  EXPECT_TRUE(Area(img, 33, 1, 63, 31, kGreen));
  EXPECT_TRUE(Area(img, 33, 33, 47, 63, kBlue));
  EXPECT_TRUE(Area(img, 49, 33, 63, 63, kGrey));
}

TEST_F(GLImmediate, CullingRemovesTheRememberedWinding) {
  ClearTo(0.2f, 0.2f, 0.2f);
  CullFace(GFX_CCW);
  Enable(GFX_CULL_FACE);
  // Left: clockwise on the screen (kept). Right: counter-clockwise (culled).
  Begin(GFX_TRIANGLES);
  SetColour(0xFFFF0000u);
  Vertex2(-1, -1);
  Vertex2(-1, 1);
  Vertex2(0, -1);
  SetColour(0xFF00FF00u);
  Vertex2(0, -1);
  Vertex2(1, -1);
  Vertex2(0, 1);
  End();
  // Switching culling off and on restores the remembered mode.
  Disable(GFX_CULL_FACE);
  Enable(GFX_CULL_FACE);
  Begin(GFX_TRIANGLES);
  SetColour(0xFF00FF00u);
  Vertex2(0, -1);
  Vertex2(1, -1);
  Vertex2(1, 1);
  End();

  gfx::ReadbackImage img = Snapshot();
  EXPECT_TRUE(Area(img, 2, 40, 8, 62, kRed));
  EXPECT_TRUE(Area(img, 36, 50, 42, 62, kGrey));
  EXPECT_TRUE(Area(img, 56, 50, 63, 62, kGrey));
}

TEST_F(GLImmediate, TexturedQuadShowsTheHandlersPictureUpright) {
  // The handler writes its cache of decoded textures below the working folder.
  testsupport::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeAndEnter("immediate"));
  Texturehandler handler;
  int cursor = handler.LoadTexture(kCursorTextureName, false);
  ClearTo(0, 0, 1);
  Disable(GFX_CULL_FACE);
  Enable(GFX_BLEND);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  BindTexture(GFX_TEXTURE_2D, cursor);
  SetColour(0xFFFFFFFFu);
  // The handler's rows run bottom-up, so v = 1 is the top of the picture.
  Begin(GFX_QUADS);
  SetTexCoord(0, 1);
  Vertex2(-1, 1);
  SetTexCoord(1, 1);
  Vertex2(1, 1);
  SetTexCoord(1, 0);
  Vertex2(1, -1);
  SetTexCoord(0, 0);
  Vertex2(-1, -1);
  End();

  gfx::ReadbackImage img = Snapshot();
  // The pointer's tip is in the top-left corner (its outline is dark; the
  // picture's texels cover 2 x 2 pixels)...
  int dark = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) dark += At(img, x, y).r < 40 && At(img, x, y).b < 40;
  EXPECT_GE(dark, 4);
  // ...and its light fill runs down column 3 of the picture from row 4.
  EXPECT_TRUE(Area(img, 6, 10, 8, 24, Rgba{240, 240, 240, 255}));
  // Transparent texels show the cleared target.
  EXPECT_TRUE(Area(img, 40, 0, 64, 16, kBlue));
  EXPECT_TRUE(Area(img, 0, 48, 64, 64, kBlue));
  Disable(GFX_TEXTURE_2D);
}

TEST_F(GLImmediate, TechniqueUsesTheMatricesOfItsPush) {
  gfx::EffectDesc desc;
  gfx::EffectParamDesc wvp;
  wvp.name = "g_mWVP";
  wvp.type = gfx::ParamType::Matrix;
  desc.params.push_back(wvp);
  desc.techniques.push_back({"Flat",
                             {{"P0",
                               R"(
in vec3 aPosition;
in vec4 aColour0;
uniform mat4 g_mWVP;
out vec4 vColour;
void main() {
  gl_Position = g_mWVP * vec4(aPosition, 1.0);
  vColour = aColour0;
})",
                               R"(
in vec4 vColour;
void main() { oColour = vColour; })",
                               {}}}});
  std::string log;
  std::unique_ptr<gfx::Effect> effect = Dev().CreateEffect(desc, &log);
  ASSERT_NE(effect, nullptr) << log;
  SetEffect(effect.get());

  ClearTo(0.2f, 0.2f, 0.2f);
  Disable(GFX_CULL_FACE);
  auto square = [](uint32_t colour, float y0, float y1) {
    Begin(GFX_QUADS);
    SetColour(colour);
    Vertex2(-0.25f, y0);
    Vertex2(0.25f, y0);
    Vertex2(0.25f, y1);
    Vertex2(-0.25f, y1);
    End();
  };
  Translate(0.5f, 0, 0);
  PushTechnique("Flat");
  LoadIdentity();  // the shader keeps the matrix of the push
  square(0xFF00FF00u, 0, 1);
  PopTechnique();
  square(0xFFFF0000u, -1, 0);  // the fixed path follows the stacks as they are now
  SetEffect(nullptr);

  gfx::ReadbackImage img = Snapshot();
  EXPECT_TRUE(Area(img, 42, 2, 54, 30, kGreen));
  EXPECT_TRUE(Area(img, 26, 2, 38, 30, kGrey));
  EXPECT_TRUE(Area(img, 26, 34, 38, 62, kRed));
  EXPECT_TRUE(Area(img, 42, 34, 54, 62, kGrey));
}
