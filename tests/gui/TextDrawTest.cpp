// The entry points: measuring, bounds capture, tab stops, the first glyph's
// bearing and the state they leave behind.

#include <algorithm>
#include <cmath>
#include <vector>

#include "TextFixture.h"
#include "core/tweaks/Tweaks.h"
#include "gui/text/TextState.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Technique.h"

using TextDrawTest = TextTest;

TEST_F(TextDrawTest, EmptyStringMeasuresAsTheSnappedStart) {
  const float want = std::trunc(400.0f + 0.5f) * 2 / (600 + 0.5f) - 800.0f / 600;
  EXPECT_FLOAT_EQ(MeasureTextWidth("", Style()), want);
  EXPECT_LT(want, 0.0f);
  EXPECT_GT(want, -2.0f / 600);  // a fraction of a pixel
  GetTextSwitches().mSnapX = false;
  EXPECT_EQ(MeasureTextWidth("", Style()), 0.0f);
  EXPECT_NEAR(MeasureTextWidth("abc", Style()), 3 * kAdvance, 1e-6);
}

TEST_F(TextDrawTest, SnappingHoldsFarPositionsToAnIntOfPixels) {
  // 1e9 pixels, where the snapping stops, on an 800 x 600 screen.
  EXPECT_FLOAT_EQ(SnapTextX(1e30f), 1e9f * 2 / 600.5f - 800.0f / 600);
  EXPECT_FLOAT_EQ(SnapTextY(-1e30f), -1e9f * 2 / 600.5f - 1.0f);
  EXPECT_FLOAT_EQ(SnapTextX(INFINITY), SnapTextX(1e30f));
  EXPECT_TRUE(std::isnan(SnapTextX(NAN)));
  EXPECT_TRUE(std::isnan(SnapTextY(NAN)));
}

TEST_F(TextDrawTest, NothingIsDrawnWithoutTheFontTextureOrText) {
  EXPECT_EQ(DrawTextBlock("", Vec2{0, 0}, Style()), 0);
  Font::setfont(-1);
  EXPECT_EQ(DrawTextBlock("abc", Vec2{0, 0}, Style()), 0);
  EXPECT_TRUE(sDraws.empty());
  Font::setfont(0);
  EXPECT_EQ(DrawTextBlock("abc", Vec2{0, 0}, Style()), 1);
  ASSERT_EQ(sDraws.size(), 1u);  // one batch for the whole block
  EXPECT_EQ(sDraws[0].vertices.size(), 18u);  // quads arrive as triangle pairs
  EXPECT_EQ(sDraws[0].mode, Gfx::GFX_QUADS);
  EXPECT_FALSE(Gfx::IsTexturingEnabled());
}

TEST_F(TextDrawTest, TabsGoToStopsCountedFromTheTextStart) {
  GetTextSwitches().mSnapX = false;
  struct Case {
    const char* text;
    float want;
  } cases[] = {
      {"a\tb", 4 * kH + kAdvance},
      {"abcdefghijklm\tb", 4 * kH + kAdvance},  // the word reaches past stop 1: the tab goes back to it
      {"a\t\tb", 8 * kH + kAdvance},
      {"\tb", 4 * kH + kAdvance},
      {"a\bb", 2 * kAdvance},                   // backspace has no width here
  };
  for (const Case& c : cases) EXPECT_NEAR(MeasureTextWidth(c.text, Style()), c.want, 1e-5) << c.text;
}

TEST_F(TextDrawTest, DrawingAppliesTheFirstGlyphBearingAndMeasuringDoesNot) {
  GetTextSwitches().mSnapX = GetTextSwitches().mSnapY = false;
  DrawTextBlock("x", Vec2{0, 0}, Style());
  const auto v = AllVertices();
  ASSERT_EQ(v.size(), 6u);
  // The pen moves left by the bearing (0.1 h); the origin a quarter pixel more.
  EXPECT_NEAR(v[0].x, -0.5f / 600, 1e-6);
  EXPECT_NEAR(v[0].y, -0.5f / 600, 1e-6);
  EXPECT_NEAR(v[2].y, 0.8f * kH - 0.5f / 600, 1e-6);
  EXPECT_NEAR(MeasureTextWidth("x", Style()), kAdvance, 1e-6);
}

TEST_F(TextDrawTest, BoundsCaptureGrowsARectangleInsteadOfDrawing) {
  GetTextSwitches().mSnapX = GetTextSwitches().mSnapY = false;
  float bounds[4] = {0, 0, 0, 0};
  GetTextSwitches().mBounds = bounds;
  DrawTextAt("x", Vec2{400, 300}, TextStyle(0, 30, true));
  EXPECT_TRUE(sDraws.empty());
  // One glyph: the line-height square at the (bearing-adjusted) pen.
  EXPECT_NEAR(bounds[0], -0.1f * kH, 1e-6);
  EXPECT_NEAR(bounds[1], 0, 1e-6);
  EXPECT_NEAR(bounds[2], 0.9f * kH, 1e-6);
  EXPECT_NEAR(bounds[3], kH, 1e-6);
  DrawTextAt("xxxxxxxxxxxxxxxxxxxx", Vec2{400, 300}, TextStyle(0, 30, true));
  EXPECT_GT(bounds[2], 19 * kAdvance);
  EXPECT_NEAR(bounds[3], kH, 1e-6);  // glyph tops stay inside the first square
  GetTextSwitches().mBounds = nullptr;
}

TEST_F(TextDrawTest, SpacedWrappingRestoresTheHeightLimit) {
  DrawTextWrappedSpaced("a\nb\nc\nd", Vec2{100, 100}, TextStyle(0, 30, true), 500, 30);
  EXPECT_EQ(GetTextSwitches().mHeightLimit, -1.0f);
  // A 30-pixel limit leaves room for the line at the start and one more.
  EXPECT_EQ(sDraws.size(), 2u);
}

TEST_F(TextDrawTest, CentredAndRightAlignedTextEndWhereAsked) {
  GetTextSwitches().mSnapX = GetTextSwitches().mSnapY = false;
  DrawTextRight("ab", Vec2{400, 300}, TextStyle(0, 30, true));
  DrawTextCentred("ab", Vec2{400, 300}, TextStyle(0, 30, true));
  ASSERT_EQ(sDraws.size(), 2u);
  // Left edges of the first glyph: pen - 0.1 h + bearing 0.1 h - a quarter pixel.
  EXPECT_NEAR(sDraws[0].vertices[0].x, -2 * kAdvance - 0.5f / 600, 1e-6);
  EXPECT_NEAR(sDraws[1].vertices[0].x, -kAdvance - 0.5f / 600, 1e-6);
}

TEST_F(TextDrawTest, DistanceFontsDrawPlainlyWhenNoEffectIsLoaded) {
  DrawTextAt("abc", Vec2{100, 100}, TextStyle(10, 40, true));
  ASSERT_EQ(sDraws.size(), 1u);
  EXPECT_EQ(sDraws[0].font, 10);
  // Cut at the field's middle and drawn opaque, not blended at its alpha.
  EXPECT_TRUE(sDraws[0].alphaTest);
  EXPECT_EQ(sDraws[0].alphaRef, 127u);
  EXPECT_FALSE(sDraws[0].blend);
  // Then blending is back on and the alpha test off for the next text.
  EXPECT_TRUE(Gfx::IsBlendEnabled());
  EXPECT_NE(D3DDevice->GetRenderState(gfx::RenderState::BlendEnable), 0u);
  EXPECT_EQ(D3DDevice->GetRenderState(gfx::RenderState::AlphaTestEnable), 0u);
  EXPECT_EQ(Gfx::GetTechniqueDepth(), 0);
  // A bitmap font blends as before.
  sDraws.clear();
  DrawTextAt("abc", Vec2{100, 100}, TextStyle(0, 30, true));
  ASSERT_EQ(sDraws.size(), 1u);
  EXPECT_TRUE(sDraws[0].blend);
  EXPECT_FALSE(sDraws[0].alphaTest);
}

namespace {
// Corners as the device places them: through the world matrix of the draw.
std::vector<Vec3> gTurned;
int CatchTurned() {
  const xm::Matrix& world = Gfx::GetStackTop(Gfx::STACK_WORLD);
  for (int i = 0; i < Gfx::GetBatchCount(); ++i) {
    const Gfx::Vertex& v = Gfx::GetBatch()[i];
    const xm::Vector3 p = xm::TransformCoord(xm::Vector3{v.x, v.y, v.z}, world);
    gTurned.push_back({p.x, p.y, p.z});
  }
  return 0;
}
}  // namespace

// Turned by -90 degrees about its start, "ab" reads upwards and its pen ends
// at the position (the screen's centre, (0, 0) in screen units): each glyph
// runs 0.3 line heights along +y, its top (0.8 line heights) towards -x.
// Every corner also carries the quarter-pixel offset q, turned with it.
TEST_F(TextDrawTest, RotatedTextTurnsAboutItsStartAndRestoresTheMatrix) {
  gTurned.clear();
  Gfx::SetEndHook(&CatchTurned);
  GetTextSwitches().mSnapX = GetTextSwitches().mSnapY = false;
  TextStyle style(0, 30, true);
  style.mRotation = -90;
  const int depth = Gfx::GetStackDepth(Gfx::STACK_WORLD);
  DrawTextRotatedUp("ab", Vec2{400, 300}, style);
  EXPECT_EQ(Gfx::GetStackDepth(Gfx::STACK_WORLD), depth);
  ASSERT_EQ(gTurned.size(), 12u);  // two quads as triangle pairs
  const float q = 0.5f / 600;
  // Pen starts at y = -0.1 (two advances below the end); the first glyph's
  // bearing is taken out, so both quads start 0.1 line heights early.
  const float starts[2] = {-0.1f, -0.05f};
  for (int g = 0; g < 2; ++g) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int i = g * 6; i < g * 6 + 6; ++i) {
      x0 = std::min(x0, gTurned[size_t(i)].x), x1 = std::max(x1, gTurned[size_t(i)].x);
      y0 = std::min(y0, gTurned[size_t(i)].y), y1 = std::max(y1, gTurned[size_t(i)].y);
    }
    EXPECT_NEAR(y0, starts[g] - q, 1e-6) << g;
    EXPECT_NEAR(y1, starts[g] + 0.3f * kH - q, 1e-6) << g;
    EXPECT_NEAR(x0, -0.8f * kH + q, 1e-6) << g;
    EXPECT_NEAR(x1, q, 1e-6) << g;
  }
}

// With the effect's distance-edge techniques present, the four shader values
// follow from the font's tweak vector, its own size and the size drawn.
TEST_F(TextDrawTest, DistanceFontsHandTheirEdgeValuesToTheTechnique) {
  gfx::EffectDesc desc;
  gfx::EffectParamDesc wvp, edge;
  wvp.name = "g_mWVP";
  wvp.type = gfx::ParamType::Matrix;
  edge.name = "gSignedEdgeAA";
  edge.type = gfx::ParamType::Vector;
  desc.params = {wvp, edge};
  for (const char* name : {"UISignedEdge", "UISignedEdgeOutline"}) desc.techniques.push_back({name, {{"P0", "", "", {}}}});
  std::unique_ptr<gfx::Effect> effect = mScreen.Device().CreateEffect(desc, nullptr);
  ASSERT_NE(effect, nullptr);
  Gfx::SetEffect(effect.get());

  struct Case {
    int font;
    float size;
    const char* technique;
    float aa, mid, outline, shadow;
  } cases[] = {
      // Font 9 at its own 30 pixels: t = 2, r = 1; the small-size correction lowers the middle.
      {9, 30, "UISignedEdge", 8.5665f, 0.37578f, 0.075f, 0.0015f},
      // Font 12 (flags 4, drawn outlined) at twice its size: corrected only above 1.5 times.
      {12, 60, "UISignedEdgeOutline", 20.625f, 0.5439f, 0.075f, 0.001434f},
  };
  for (const Case& c : cases) {
    sDraws.clear();
    DrawTextAt("ab", Vec2{100, 100}, TextStyle(c.font, c.size, true));
    ASSERT_EQ(sDraws.size(), 1u);
    EXPECT_EQ(sDraws[0].technique, c.technique);
    float v[4] = {};
    effect->GetFloats("gSignedEdgeAA", v, 4);
    EXPECT_NEAR(v[0], c.aa, 1e-3) << c.font;
    EXPECT_NEAR(v[1], c.mid, 1e-4) << c.font;
    EXPECT_NEAR(v[2], c.outline, 1e-5) << c.font;
    EXPECT_NEAR(v[3], c.shadow, 1e-5) << c.font;
  }
  EXPECT_EQ(Gfx::GetTechniqueDepth(), 0);
  // The four shading vectors joined the tweak registry, font 9's first.
  for (int i = 0; i < 4; ++i) {
    TweakVal* t = Tweaks::Get().Find("Font.Tweak." + std::to_string(i));
    ASSERT_NE(t, nullptr) << i;
    EXPECT_EQ(t->Target(), FontTweak(9 + i).data());
    std::string aa, shad;
    t->GetLabel(aa, 0);
    t->GetLabel(shad, 3);
    EXPECT_EQ(aa + shad, "AAShad");
  }
  Gfx::SetEffect(nullptr);
}
