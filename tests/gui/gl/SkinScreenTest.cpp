// The starter skin on the OpenGL device: a screen of skinned panels with
// buttons, tabs, a tooltip, a notification and a line of linked text, and a
// sheet of every starter panel under its name, both drawn through the UI
// tree and the GUI renderer from the packed panel list and atlas, and written
// under $ORMHOLD_TEST_OUTPUT/gui/ for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GuiPanelTest.h"
#include "core/math/ScreenCoords.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "gui/tree/Notifications.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIPanel.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Font.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontSet.h"
#include "render/engine/FontTable.h"
#include "render/engine/ShaderEffect.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1024, kH = 640;

// Every panel name the game's screens look up.
const char* const kSkinNames[] = {
    "BackdropO", "Backdrop", "BackdropOL", "BackdropL", "PortraitOuter", "Portrait", "PortraitOuterL",
    "PortraitL", "BlackThin", "BlueThin", "CentreBright", "CentreMid", "FlatBlur", "FlatDark", "HeaderMid",
    "HeaderSub", "HeaderPortraitBack", "HeaderPortrait", "MainPortrait", "MainPortraitBack", "OptionPanel",
    "OptionPanelOrange", "OptionTextBk",
    "Option1", "OptionIco", "ResBk", "ResBkBorder", "ResBkSquare", "ResFateBorder", "Tab", "TabActive",
    "TabName", "TabNameActive", "TipBody", "TipBodyF", "TipCorner", "TipCornerF", "TitleIco", "TitleMain",
    "TitleMainCaps", "TitleMainPanel", "TitleSide", "TitleSideFooter", "TitleTop", "TopBar", "LilIco", "Name",
    "Date"};

class SkinScreenTest : public GuiPanelTest {
 protected:
  void SetUp() override {
    OpenPanels("skin test", kW, kH);
  }

  void TearDown() override {
    ClosePanels();
  }

  static void Quad(float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
    Vec2 a, b;
    PixelToScreen(a, Vec2{x0, y0});
    PixelToScreen(b, Vec2{x1, y1});
    Gfx::Begin(Gfx::GFX_QUADS);
    Gfx::SetColour(top);
    Gfx::Vertex2(a.x, a.y);
    Gfx::Vertex2(b.x, a.y);
    Gfx::SetColour(bottom);
    Gfx::Vertex2(b.x, b.y);
    Gfx::Vertex2(a.x, b.y);
    Gfx::End();
  }

  // A storm sky over the hull and the lights of a deck, drawn into the blur
  // target (what the blurred panels show through) and onto the screen.
  void DrawScene() {
    for (gfx::Texture* target : {RenderTargets::Get().Target(RenderTargets::BLUR_A), (gfx::Texture*)nullptr}) {
      mScreen.Device().SetRenderTarget(target);
      Gfx::Disable(Gfx::GFX_TEXTURE_2D);
      Gfx::SetClearColour(0.05f, 0.06f, 0.08f, 1.0f);
      Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      Quad(0, 0, kW, 380, 0xFF101A2Au, 0xFF5A4A52u);
      Quad(0, 380, kW, 430, 0xFF5A4A52u, 0xFFB0703Cu);
      Quad(0, 430, kW, kH, 0xFF2A2420u, 0xFF0E0C0Bu);
      for (int i = 0; i < 9; ++i) Quad(60.0f + i * 110, 470, 100.0f + i * 110, 482, 0xFFFFC070u, 0xFF905020u);
      Quad(300, 330, 720, 440, 0xFF1B2026u, 0xFF14181Cu);  // the hull
    }
  }

  gfx::ReadbackImage Snapshot(const std::string& name) { return mScreen.Snapshot(name); }

  static UIPanel* Skin(UIRect& parent, const char* skin, float x, float y, float w, float h, int32_t style = 0x43) {
    auto* p = new UIPanel(skin, UIInsets{});
    p->SetRect(x, y, w, h);
    p->mStyleBits = style;
    parent.AddChild(p);
    return p;
  }
  static UIPanel* Label(UIRect& parent, const char* skin, const std::string& text, float x, float y, float w,
                        float h) {
    UIPanel* p = Skin(parent, skin, x, y, w, h, 0x40);
    p->mLabel = text;
    return p;
  }
};

testsupport::Rgba Mean(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
  long s[4] = {0, 0, 0, 0}, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      s[0] += p.r, s[1] += p.g, s[2] += p.b, s[3] += p.a;
    }
  return {int(s[0] / n), int(s[1] / n), int(s[2] / n), int(s[3] / n)};
}

}  // namespace

TEST_F(SkinScreenTest, TheStarterSkinHoldsEveryPanelTheScreensLookUp) {
  GUIRenderer& gui = GUIRenderer::Get();
  for (const char* name : kSkinNames) EXPECT_GE(gui.FindPanel(name), 0) << name;
  for (int i = 0; i < gui.PanelCount(); ++i)
    for (const auto& s : gui.Panel(i)->slices) EXPECT_GE(s->atlasX, 0) << gui.Panel(i)->name;
}

TEST_F(SkinScreenTest, AScreenOfSkinnedPanelsButtonsANotificationAndLinkedText) {
  DrawScene();
  UIRect& root = *mRoot->Root();

  UIPanel* bar = Skin(root, "TopBar", 24, -12, 330, 52, 0x41);
  bar->mColour1 = GetUIColour(7), bar->mColour2 = GetUIColour(6);
  Label(*bar, "HeaderSub", "Day 14   <#fc9>3 March 2072<#>   Speed 2", 22, 34, 300, 20);

  auto* page = new UIRect;
  page->SetRect(150, 64, 724, 540);
  root.AddChild(page);
  // Tabs above the page frame: two rear, one front.
  const char* tabs[] = {"Crew", "Squads", "Research"};
  for (int i = 0; i < 3; ++i) {
    const bool front = i == 2;
    Skin(*page, front ? "TabActive" : "Tab", 40.0f + i * 130, 0, 124, front ? 40 : 36, 0x41)->y = front ? 0 : 4;
    Label(*page, front ? "TabNameActive" : "TabName", tabs[i], 62.0f + i * 130, 28, 100, 16);
  }
  Skin(*page, "CentreMid", 0, 36, 724, 504);
  Skin(*page, "TitleMainPanel", 20, 52, 360, 60);
  Label(*page, "TitleIco", "", 30, 98, 32, 32);  // symbols stand on their corner
  Label(*page, "TitleMain", "Research Station", 72, 94, 300, 24);
  Skin(*page, "BlueThin", 20, 124, 684, 4, 0x41);
  Skin(*page, "CentreBright", 20, 140, 440, 380);
  // The research tiles.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 5; ++col) {
      UIPanel* tile = Skin(*page, col == 0 ? "ResBk" : "ResBkSquare", 40.0f + col * 80, 160.0f + row * 80, 64, 64);
      // Each tile shows a symbol of the markup over its skin.
      auto* symbol = new UIPanel(nullptr, UIInsets{});
      symbol->SetRect(16, 46, 32, 32);
      symbol->mStyleBits = UIPanel::STYLE_SYMBOL;
      symbol->mSkinIndex = (row * 5 + col) * 2 + 1;
      symbol->mColour1 = row == 0 && col == 2 ? GetUIColour(4) : GetUIColour(3);
      tile->AddChild(symbol);
    }
  Skin(*page, "ResBkBorder", 40, 330, 390, 116);
  Label(*page, "HeaderSub", "<#5ab>Storm Shielding<#>  -  3 of 5 insights, 62% done", 58, 366, 360, 20);
  Label(*page, "HeaderSub", "Progress  <|62,85>    Crew  <|40,40,9,7,13>", 58, 400, 360, 20);
  Label(*page, "HeaderSub", "<#8a9>Lead: Vesna Orlov, 2 assistants<#>", 58, 428, 360, 20);
  // Buttons: two plain, one under the pointer.
  const char* buttons[] = {"Assign Crew", "Queue Project", "Cancel"};
  for (int i = 0; i < 3; ++i) {
    UIPanel* b = Skin(*page, i == 1 ? "OptionPanelOrange" : "OptionPanel", 480, 160.0f + i * 56, 220, 44);
    Label(*b, "Option1", i == 1 ? std::string("<#fc9>") + buttons[i] + "<#>" : buttons[i], 44, 29, 170, 20);
    Label(*b, "OptionIco", "", 10, 36, 28, 28);
  }
  // The crew portrait frame.
  Skin(*page, "MainPortraitBack", 480, 340, 220, 180);
  UIPanel* face = Skin(*page, "MainPortrait", 496, 356, 188, 148);
  face->mColour1 = 0xFFFFFFFFu, face->mColour2 = 0xFFB0C4C0u;
  Label(*page, "Name", "Vesna Orlov", 500, 500, 180, 18);

  // A tooltip beside the button under the pointer.
  Skin(root, "TipBody", 600, 330, 250, 64);
  Label(root, "HeaderSub", "Queue this project after", 612, 356, 230, 16);
  Label(root, "HeaderSub", "<#fc9>Hull Plating<#> (4 days)", 612, 378, 230, 16);

  // The notification queue's newest entry, drawn as the HUD draws its column.
  Notifications queue;
  Notify("Lander Arrived at Destination");
  queue.Update(0.1f);
  ASSERT_EQ(queue.Shown().size(), 1u);
  Skin(root, "FlatBlur", 700, 12, 300, 40);
  Skin(root, "FlatDark", 700, 12, 300, 40);
  Label(root, "HeaderSub", queue.Shown().front().mText, 716, 38, 280, 18)->mColour1 =
      0x00FFFFFFu | uint32_t(255 * Notifications::GetFade(queue.Shown().front())) << 24;

  UpdateHoverAt(400, 590);
  mRoot->Update();
  // A line of text with two links; the pointer rests on the second.
  Gfx::SetColour(0xFFEAF5BBu);
  ResetHoveredLink();
  DrawTextAt("Insight gained.  </2,3>Open the research page<!>   </6,1>What are insights?<!>", Vec2{190, 590},
             TextStyle(3, 20, true));
  int code = 0, argument = 0;
  EXPECT_TRUE(ClickHoveredLink(1)) << "the pointer is over the second link";
  (void)code, (void)argument;

  const gfx::ReadbackImage img = Snapshot("SkinScreen");
  // Inside the page frame the body is dark and nearly opaque over the sky.
  const testsupport::Rgba body = Mean(img, 640, 420, 680, 440);
  EXPECT_LT(body.r + body.g + body.b, 3 * 60);
  // The frame's rim is teal: green and blue above red.
  bool rim = false;
  for (int x = 150; x < 170 && !rim; ++x) {
    const testsupport::Rgba p = testsupport::At(img, x, 300);
    rim = p.g > p.r + 30 && p.g > 90;
  }
  EXPECT_TRUE(rim) << "a teal rim down the frame's left edge";
  // The hovered button is warm, the others cool.
  const testsupport::Rgba hot = Mean(img, 800, 288, 840, 296), cold = Mean(img, 800, 232, 840, 240);
  EXPECT_GT(hot.r, hot.b + 15);
  EXPECT_LE(cold.r, cold.b + 5);
}

TEST_F(SkinScreenTest, ASheetOfEveryStarterPanelUnderItsName) {
  Gfx::SetClearColour(0.28f, 0.33f, 0.38f, 1.0f);
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
  mScreen.Device().SetRenderTarget(RenderTargets::Get().Target(RenderTargets::BLUR_A));
  Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT);
  mScreen.Device().SetRenderTarget(nullptr);
  GUIRenderer& gui = GUIRenderer::Get();
  UIRect& root = *mRoot->Root();
  const int columns = 8;
  const float cw = float(kW) / columns, ch = 80;
  std::vector<std::pair<float, float>> polyCentres;
  std::vector<Vec2> portraits;
  for (int i = 0; i < gui.PanelCount(); ++i) {
    const GuiPanel& p = *gui.Panel(i);
    const float x = (i % columns) * cw + 8, y = float(i / columns) * ch + 6;
    const bool thin = p.name == "BlackThin" || p.name == "BlueThin";
    UIPanel* e = Skin(root, p.name.c_str(), x, y, cw - 16, thin ? 6 : ch - 28, 0x43);
    if (p.type == PANEL_TEXT || p.type == PANEL_MULTI) {
      e->SetRect(x + 4, y + 34, cw - 24, 20);
      e->mLabel = "Sample";
    }
    if (p.type == PANEL_ICON) e->SetRect(x + cw / 2 - 24, y + 40, 32, 32);
    if (p.type == PANEL_PORTRAIT) portraits.push_back(Vec2{x, y});
    if (p.type == PANEL_POLY && !thin) polyCentres.push_back({x + cw / 2 - 8, y + (ch - 28) / 2});
    UIPanel* name = Label(root, nullptr, p.name, x, y + ch - 8, cw - 16, 14);
    name->mStyle = TextStyle(0, 13, true);
    name->mStyleBits = UIPanel::STYLE_LABEL;
    name->mColour1 = 0xFFEAF5BBu;
  }
  mRoot->Update();
  // Portrait panels only mark where a face goes; the sheet outlines the place.
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::SetColour(0x9951AB92u);
  for (const Vec2& p : portraits) DrawRectOutline(Vec2{p.x + 30, p.y + 4}, Vec2{cw - 76, ch - 32});
  const gfx::ReadbackImage img = Snapshot("SkinSheet");
  // Every polygon panel shows across its cell's middle row: its rim, and
  // its body unless it is a frame with a clear window.
  const testsupport::Rgba bare = testsupport::At(img, 5, kH - 5);
  for (const auto& [cx, cy] : polyCentres) {
    int changed = 0;
    for (int x = int(cx - cw / 2 + 8); x < int(cx + cw / 2 - 8); ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, int(cy));
      changed += std::abs(p.r - bare.r) + std::abs(p.g - bare.g) + std::abs(p.b - bare.b) > 30;
    }
    EXPECT_GT(changed, 16) << cx << "," << cy;
  }
}
