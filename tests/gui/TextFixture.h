#pragma once
// Text tests on the null device with a made-up font: every printable ASCII
// character is a glyph of advance 0.5 with the quad (0.1, 0)-(0.4, 0.8), and
// the screen is 800 x 600, so a 30-pixel style has a line height of 0.1
// screen units and each character advances 0.05. Draws are caught by the
// drawing layer's end hook, which records every batch handed over.

#include <gtest/gtest.h>

#include "NullScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "core/math/ScreenCoords.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "platform/gfx/NullDevice.h"
#include "render/engine/Font.h"
#include "render/engine/FontFile.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontTable.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

struct CaughtDraw {
  int mode;
  int font;  // the top style's font when it was drawn
  std::string technique;
  std::vector<Gfx::Vertex> vertices;
  bool blend = false;      // the device's blending as the batch was handed over
  bool alphaTest = false;  // and its alpha test, with the reference 0..255
  uint32_t alphaRef = 0;
  float worldX = 0;  // the world matrix's x translation at the draw
};

struct WrappedLine {
  std::string text;
  float x, y;
  int lineEnd;
};

class TextTest : public ::testing::Test {
 public:
  static constexpr float kH = 0.1f;        // line height of a 30-pixel style
  static constexpr float kAdvance = 0.05f;

  void SetUp() override {
    mScreen.Open();
    Gfx::SetInFrame(true);
    Gfx::SetEndHook(&TextTest::CatchEnd);
    sDraws.clear();
    FontFileData data;
    for (int c = 32; c < 127; ++c) {
      Glyph g;
      g.mCode = c;
      g.mX0 = 0.1f, g.mY0 = 0.0f, g.mX1 = 0.4f, g.mY1 = 0.8f;
      g.mU0 = 0.0f, g.mV0 = 0.0f, g.mU1 = 0.1f, g.mV1 = 0.1f;
      g.mAdvance = 0.5f;
      data.mGlyphs.push_back(g);
    }
    data.mSprites[16].SetFloat(4, 0.5f);
    data.mSprites[16].SetFloat(6, 0.6f);
    data.mSprites[3].SetFloat(2, 1.0f);  // symbol 3: a one-line-height square
    data.mSprites[3].SetFloat(3, 1.0f);
    data.mPixelSize = 30.0f;
    const std::vector<uint8_t> bytes = WriteFontFile(data);
    ASSERT_TRUE(mFont.LoadFromMemory(bytes.data(), bytes.size()));
    for (auto& f : mFonts) f = &mFont;
    SetTextFonts(mFonts);
    Font::setfont(0);
    RegisterTags();
    GetTextSwitches() = TextSwitches{};
    GetTextServices() = TextServices{};
    sMouse = {-1000, -1000};
    sLink = {0, 0};
    sTooltip = {-1, -1};
    GetTextServices().mMouse = [](float& x, float& y) {
      x = sMouse.x, y = sMouse.y;
      return true;
    };
    GetTextServices().mSetHoveredLink = [](int code, int arg) { sLink = {code, arg}; };
    GetTextServices().mSetTooltip = [](int id, int arg, const float*) { sTooltip = {id, arg}; };
  }

  void TearDown() override {
    EXPECT_EQ(GetTextStyleDepth(), 0) << "a pass left a style on the stack";
    EXPECT_EQ(GetTextColourDepth(), 0);
    SetTextFonts(nullptr);
    Font::setfont(-1);
    Gfx::SetEndHook(nullptr);
    Gfx::SetInFrame(false);
    GetTextServices() = TextServices{};
    GetTextSwitches() = TextSwitches{};
    mScreen.Close();
  }

  static TextStyle Style(int font = 0) {
    TextStyle s(font, 30, true);
    s.UpdateScale();
    return s;
  }

  static std::vector<WrappedLine> Wrap(const std::string& text, float width, float x = 0, float y = 0,
                                       TextStyle style = Style()) {
    std::vector<WrappedLine> lines;
    DrawWrappedText(text, Vec2{x, y}, style, width, [&](const std::string& line, Vec2& at, const TextStyle&) {
      lines.push_back({line, at.x, at.y, GetTextSwitches().mLineEnd});
      return 1;
    });
    return lines;
  }

  // Quads drawn, in order, one entry per End.
  static int CatchEnd() {
    const char* technique = Gfx::GetTopTechnique();
    CaughtDraw d{Gfx::GetMode(), CurrentTextStyle().mFont, technique ? technique : "", {}};
    d.vertices.assign(Gfx::GetBatch(), Gfx::GetBatch() + Gfx::GetBatchCount());
    d.blend = D3DDevice->GetRenderState(gfx::RenderState::BlendEnable) != 0;
    d.alphaTest = D3DDevice->GetRenderState(gfx::RenderState::AlphaTestEnable) != 0;
    d.alphaRef = D3DDevice->GetRenderState(gfx::RenderState::AlphaRef);
    d.worldX = Gfx::GetStackTop(Gfx::STACK_WORLD)(3, 0);
    if (!d.vertices.empty()) sDraws.push_back(std::move(d));
    return 0;
  }
  static std::vector<Gfx::Vertex> AllVertices() {
    std::vector<Gfx::Vertex> all;
    for (const CaughtDraw& d : sDraws) all.insert(all.end(), d.vertices.begin(), d.vertices.end());
    return all;
  }

  inline static std::vector<CaughtDraw> sDraws;
  inline static Vec2 sMouse;
  inline static std::pair<int, int> sLink, sTooltip;

  NullScreen mScreen;
  FontGlyphs mFont;
  FontGlyphs* mFonts[kFontCount] = {};
};
