// The widgets and pages on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/gui/ for a person to look at: a strategy page with
// its header, tabs, lists, slots, gauges and an open drop-down; the help
// screen on a topic of the starter help text; a story page mid-fade. The
// icon sheet stands in for the HUD atlas.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GuiPanelTest.h"
#include "app/clock/GameClock.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "gui/pages/ComboButton.h"
#include "gui/pages/PageLayout.h"
#include "gui/tree/UIRect.h"
#include "gui/pages/QuadLayout.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Slots.h"
#include "gui/pages/Sortable.h"
#include "gui/pages/Tabs.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextServices.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/Gauges.h"
#include "gui/widgets/HelpScreen.h"
#include "gui/widgets/HelpTopics.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/Story.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "gui/widgets/WidgetDraw.h"
#include "gui/tree/ModalMgr.h"
#include "hud/HUD.h"
#include "render/engine/ShaderEffect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"
#include "render/textures/Texturehandler.h"
#include "research/TechItem.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

// Cell n of the icon sheet over a rectangle of pixels.
void DrawSheetCell(int n, float x, float y, float w, float h) {
  const float u0 = float(n % 32) / 32.0f, u1 = u0 + 1 / 32.0f;
  const float v0 = 1 - float(n / 32) / 32.0f, v1 = v0 - 1 / 32.0f;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  Texturehandler::Get()->Bind(Texturehandler::Get()->gettextureid(TEX_ICONS), 0);
  DrawTexturedQuad(Vec2{x, y}, Vec2{w, h}, Vec2{u0, v1}, Vec2{u1, v0});
}

testsupport::Rgba Mean(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
  long s[3] = {0, 0, 0}, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      s[0] += p.r, s[1] += p.g, s[2] += p.b;
    }
  return {int(s[0] / n), int(s[1] / n), int(s[2] / n), 255};
}

// The equipment page of a crew member: weapons, armour and items.
class GearPage : public UILayoutFullscreenQuad {
 public:
  bool IsAvailable() override { return true; }
  std::string CentreImage() override { return "Heads/Equip.BMP"; }
  int SelectionKind() override { return 4; }
  void FillSlots(Slots* strip) override {
    strip->AddSlot(-120, -150, "Primary", 0);
    strip->AddSlot(120, -150, "Sidearm", 1);
    strip->AddSlot(0, -40, "Armour", 2);
    for (int i = 0; i < 4; ++i) strip->AddSlot(-180.0f + float(i) * 120, 110, "Item", 3 + i);
    strip->AddSlot(0, 0, "Discard", 101);
  }
  int SlotContent(int slot) override {
    auto it = mContent.find(slot);
    return it == mContent.end() ? -1 : it->second;
  }
  void GetSlotState(SlotState& state, int slot) override {
    state.mProgress = slot == 4 ? 140.0f : 0.0f;
    state.mOccupied = SlotContent(slot) >= 0;
  }
  std::map<int, int> mContent{{0, 0}, {2, 1}, {3, 2}, {4, 3}};
};

class OtherPage : public UILayoutFullscreenQuad {
 public:
  explicit OtherPage(bool available) : mAvailable(available) {}
  bool IsAvailable() override { return mAvailable; }
  bool mAvailable;
};

// The stores list: a title row per group of the "Purpose" order's labels.
class StoresSource : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override {
    const char* groups[] = {"Light Weapon", "Armor", "Unit Equipment"};
    const char* items[][3] = {{"Storm Rifle", "Flechette Pistol", "Arc Carbine"},
                              {"Plate Vest", "Weather Cloak", nullptr},
                              {"Med Kit", "Grapple Line", "Flare Pack"}};
    for (int g = 0; g < 3; ++g) {
      list.AddChild(MakeTitleRow(list.width, g != 1, groups[g], {101, g}));
      if (g == 1) continue;
      for (const char* item : items[g]) {
        if (!item) continue;
        auto* row = new InterfaceLeftAlignedText;
        row->mText = std::string("   ") + item + "\t\t\t<r>" + std::to_string(3 + g * 2);
        row->mStyle = TextStyle(3, 20.0f, true);
        row->mEvent = {102, g};
        row->mSelected = std::string(item) == "Med Kit";
        row->height = 30;
        list.AddChild(row);
      }
    }
  }
};

class CrewSource : public ScrollSrc {
 public:
  void MakeRows(InterfaceScrollList& list) override {
    const char* names[] = {"Vesna Orlov", "Tamsin Reyes", "Ilko Brand", "Maren Solt", "Oda Quill",  "Pell Harrow",
                           "Sunniva Ek",  "Dray Morrow",  "Yusra Bell", "Corin Vale", "Ash Tennet", "Liv Carrow"};
    const char* jobs[] = {"Soldier", "Engineer", "Research", "Medical", "Scavenger"};
    for (int i = 0; i < 12; ++i) {
      auto* row = new InterfaceLeftAlignedText;
      row->mText =
          std::string("  ") + names[i] + "\t\t\t<r><#8a9>" + jobs[i % 5] + "<#>  " + GradeLetter(40.0f + float(i) * 11);
      row->mStyle = TextStyle(3, 20.0f, true);
      row->mEvent = {103, i};
      row->height = 30;
      list.AddChild(row);
    }
  }
};

// Gauges of the information box.
class GaugeStrip : public UIRect {
 public:
  void Draw(const Vec2& p) override {
    const float values[] = {0, 18, 60, 150, 400};
    for (int i = 0; i < 5; ++i) {
      Gfx::SetColour(GetUIColour(3));
      DrawStatBarCurved(Vec2{p.x + float(i) * 74, p.y}, values[i], 0.9f);
      DrawTextCentred(std::to_string(int(values[i])), Vec2{p.x + float(i) * 74 + 29, p.y + 76}, TextStyle(4, -1.0f));
    }
    Gfx::SetColour(0xFFFFB040u);
    DrawArcGauge64(Vec2{p.x + 380, p.y - 2}, 0.62f, 1.0f);
    for (int k = 0; k < 4; ++k) {
      Gfx::SetColour(GetUIColour(5));
      DrawHudSprite(DigitIconId(k * 4), Vec2{p.x + 470 + float(k) * 34, p.y + 18}, Vec2{28, 28});
    }
  }
};

class JobChooser : public ComboButton {
 public:
  std::string Title() override { return "Job"; }
  int OptionCount() override { return 5; }
  std::string OptionLabel(int i) override {
    static const char* const jobs[] = {"Soldier", "Scavenger", "Engineer", "Research", "Medical"};
    return jobs[i];
  }
  int Current() override { return 2; }
  void Select(int) override {}
  void OptionColour(int i) override {
    if (i == 2) Gfx::SetColour(GetUIColour(10));
  }
  void DrawOptionExtra(const Vec2& p, int i, float offset) override {
    DrawTextRight(GradeLetter(60.0f + float(i) * 23), Vec2{p.x + width - 8, p.y + 21 + offset}, TextStyle(5, -1.0f));
  }
};

class WidgetScreensTest : public GuiPanelTest {
 protected:
  void SetUp() override {
    OpenPanels("widget screens", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    GetTextServices().mDrawAtlasSprite = DrawSheetCell;
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
  }
  void TearDown() override {
    SetCurrentPage(nullptr);
    ClosePanels();
  }
  // The frame's sky, also in the blur target the blurred panels show.
  void ClearScene(float r, float g, float b) {
    for (gfx::Texture* target : {RenderTargets::Get().Target(RenderTargets::BLUR_A), (gfx::Texture*)nullptr}) {
      mScreen.Device().SetRenderTarget(target);
      Gfx::SetClearColour(r, g, b, 1.0f);
      Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ClearScene(0.07f, 0.09f, 0.12f);
      mRoot->Update();
    }
  }

  // A storm sky over the ring of the Ormhold, the story page's picture.
  static void DrawStormScene() {
    auto quad = [](float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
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
    };
    Gfx::Disable(Gfx::GFX_TEXTURE_2D);
    quad(0, 0, kW, 430, 0xFF1A2438u, 0xFF6A5060u);
    quad(0, 430, kW, 500, 0xFF6A5060u, 0xFFC07840u);
    quad(0, 500, kW, kH, 0xFF2A2420u, 0xFF0E0C0Bu);
    quad(120, 300, 560, 330, 0xFF303844u, 0xFF1C2026u);  // the ring's rim
    for (int i = 0; i < 6; ++i)
      quad(140.0f + float(i) * 70, 330, 150.0f + float(i) * 70, 480, 0xFF222830u, 0xFF101214u);
    for (int i = 0; i < 7; ++i)
      quad(150.0f + float(i) * 62, 312, 170.0f + float(i) * 62, 318, 0xFFFFC070u, 0xFFB06020u);
  }

};

}  // namespace

TEST_F(WidgetScreensTest, AGearPageWithHeaderTabsListsSlotsGaugesAndAnOpenDropDown) {
  std::vector<std::unique_ptr<TechItem>> items;
  const struct {
    const char* name;
    int icon;
  } gear[] = {{"Storm Rifle", 225}, {"Plate Vest", 65}, {"Med Kit", 75}, {"Flare Pack", 1}};
  auto& techs = GetTechList();
  const size_t oldSize = techs.size();
  for (const auto& g : gear) {
    items.push_back(std::make_unique<TechItem>());
    items.back()->mName = g.name;
    items.back()->mIcon = g.icon;
    items.back()->mIndex = int(techs.size());
    techs.push_back(items.back().get());
  }
  auto& page = *new GearPage;
  page.mPageId = 2;
  page.SetRect(0, 0, kW, kH);
  mRoot->Root()->AddChild(&page);
  // Its tab group: five pages, the fourth not open yet.
  std::vector<std::unique_ptr<OtherPage>> others;
  std::vector<ProtoPage*> group;
  const int ids[] = {0, 1, 2, 4, 5};
  for (int id : ids) {
    if (id == 2) {
      group.push_back(&page);
      continue;
    }
    others.push_back(std::make_unique<OtherPage>(id != 4));
    others.back()->mPageId = id;
    group.push_back(others.back().get());
  }
  page.mTabs->Build(group);
  page.AddSlots("EQUIPMENT");
  CrewSource crew;
  crew.mSortOrders = GetTechSortOrders();
  page.AddScroll(0, &crew, "CREW");
  StoresSource stores;
  page.AddScroll(2, &stores, "STORES");
  auto* gauges = new GaugeStrip;
  gauges->SetRect(24, 66, 600, 90);
  page.mInfoArea->AddChild(gauges);
  auto* chooser = new JobChooser;
  chooser->mOpensDown = false;
  auto* holder = new UIRect;
  holder->SetRect(340, 160, 300, 28);
  page.mInfoArea->AddChild(holder);
  holder->AddChild(chooser);
  SetCurrentPage(&page);
  Frames(2);
  chooser->Open(true);
  UpdateHoverAt(800, 513 + 160 - 28 * 2 + 10);  // over the fourth choice of the open list
  Frames(2);
  EXPECT_TRUE(chooser->mListPart->visible);
  EXPECT_EQ(page.mHeaderTitle->mLabel, "ENGINEERING");
  const gfx::ReadbackImage img = mScreen.Snapshot("WidgetPage");
  techs.resize(oldSize);

  // The open list's rows sit on a solid bar above the chooser.
  const testsupport::Rgba list = Mean(img, 430, 513 + 160 - 100, 620, 513 + 160 - 10);
  const testsupport::Rgba sky = testsupport::Rgba{18, 23, 31, 255};
  EXPECT_GT(std::abs(list.r - sky.r) + std::abs(list.g - sky.g) + std::abs(list.b - sky.b), 20);
  // The centre picture is tinted teal.
  const testsupport::Rgba centre = Mean(img, 600, 200, 680, 240);
  EXPECT_GT(centre.g, centre.r);
  // The rifle shows in its socket, bright green on the dark slot.
  int rifle = 0;
  for (int y = 230; y < 290; ++y)
    for (int x = 520; x < 610; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      rifle += p.g > 90 && p.g > p.r + 40 && p.g > p.b + 40;
    }
  EXPECT_GT(rifle, 60);
}

TEST_F(WidgetScreensTest, TheHelpScreenOnATopicOfTheStarterText) {
  HelpTopicList topics;
  ASSERT_GT(topics.TopicCount(), 8) << "readme.orig in the packages";
  ASSERT_NE(topics.FindTopic("Credits", false), nullptr);
  // Every numbered chapter has its picture.
  for (int i = 0; i < topics.TopicCount(); ++i) {
    const std::string label = topics.Topic(i)->mLabel;
    if (label.empty()) continue;
    FILE* f = PakFOpen(("Tex/Help/" + label + ".png").c_str(), "rb");
    EXPECT_NE(f, nullptr) << label;
    if (f) PakFClose(f);
  }
  auto* help = new InterfaceHelp;
  mRoot->Root()->AddChild(help);
  HelpTopic* slots = topics.FindTopic("Time and Speed", true);
  ASSERT_NE(slots, nullptr);
  Frames(1);
  InterfaceHelp::ShowTopic(slots->mIndex);
  UpdateHoverAt(120, 24 * 3 + 10);
  Frames(3);
  EXPECT_EQ(help->mTitle->mText, "Time and Speed");
  EXPECT_GT(help->mBody->children.size(), 5u);
  const gfx::ReadbackImage img = mScreen.Snapshot("HelpScreen");
  // The illustration shows on the right, brighter at its right edge than
  // where it fades in on the left.
  const testsupport::Rgba left = Mean(img, 912, 100, 930, 400), right = Mean(img, 1250, 100, 1270, 400);
  EXPECT_GT(right.r + right.g + right.b, left.r + left.g + left.b);
  EXPECT_GT(right.r + right.g + right.b, 18 + 23 + 31 + 12);  // above the bare background

  // The topic's heading ("SPEED KEYS", in the highlight colour alone) keeps
  // a blank 18-pixel row between it and the white line of text above it.
  int lastWhite = -1, headingTop = -1;
  for (int y = 75; y < 400 && headingTop < 0; ++y) {
    bool white = false, orange = false;
    for (int x = 386; x < 890; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      white = white || (p.r > 200 && p.g > 200 && p.b > 200);
      orange = orange || (p.r > 200 && p.g > 110 && p.g < 190 && p.b < 90);
    }
    if (white) lastWhite = y;
    else if (orange && lastWhite >= 0) headingTop = y;
  }
  ASSERT_GE(headingTop, 0) << "no heading under a line of text";
  EXPECT_GE(headingTop - lastWhite, 18);
}

TEST_F(WidgetScreensTest, AStoryPageMidFade) {
  // The backdrop is drawn in the game views' projection, which this fixture
  // does not set up: the page's picture is the scene drawn under it here.
  StoryPage first{"",
                  "The storm front broke over the Ormhold at dawn. For three days the ring shook on its cables, "
                  "and the crew worked in shifts to keep the lift vanes turning.\n\nWhen the clouds opened, the "
                  "planet below was changed: new ground had risen from the sea, and on it, the lights of a "
                  "settlement no survey had ever shown.",
                  "<#F93>DAY 14<#>  The Long Squall", 0};
  StoryPage second{"", "The lander is fuelled and waiting.", "", 0};
  StoryPage* pages[] = {&first, &second, nullptr};
  auto* story = new UIStory;
  mRoot->Root()->AddChild(story);
  StartStory(pages);
  StepStoryFade(1.0f, false);  // a page shown in full
  ClearScene(0.07f, 0.09f, 0.12f);
  DrawStormScene();
  mRoot->Update();
  ClearScene(0.07f, 0.09f, 0.12f);
  DrawStormScene();
  mRoot->Update();
  const gfx::ReadbackImage clear = mScreen.Snapshot("StoryPageClear");
  StartStory(pages);
  StepStoryFade(1.0f / 3, true);  // half way in
  ClearScene(0.07f, 0.09f, 0.12f);
  DrawStormScene();
  mRoot->Update();
  const gfx::ReadbackImage img = mScreen.Snapshot("StoryPage");
  EXPECT_TRUE(story->mNextPage->visible);
  EXPECT_FALSE(story->mContinue->visible);
  const testsupport::Rgba full = Mean(clear, 100, 100, 500, 500), half = Mean(img, 100, 100, 500, 500);
  const float ratio = float(half.r + half.g + half.b) / float(full.r + full.g + full.b);
  EXPECT_GT(ratio, 0.35f);
  EXPECT_LT(ratio, 0.65f);
  StartStory(nullptr);
}

TEST_F(WidgetScreensTest, ThePageWithTheCrewRenameFieldOpen) {
  auto& page = *new GearPage;
  page.mPageId = 2;
  page.SetRect(0, 0, kW, kH);
  mRoot->Root()->AddChild(&page);
  SetCurrentPage(&page);
  Frames(1);
  const gfx::ReadbackImage closed = mScreen.Snapshot("RenameFieldClosed");
  // The HUD owns the rename entry's target; its sprite drawer gives way to
  // the icon sheet again.
  HUD hud;
  GetTextServices().mDrawAtlasSprite = DrawSheetCell;
  CModalMgr modal;
  modal.BeginEdit(&hud.Rename());
  for (char c : std::string("Sunniva Ek of the Gale")) modal.OnChar(c);
  Frames(2);
  const gfx::ReadbackImage img = mScreen.Snapshot("RenameField");
  modal.BeginEdit(nullptr);

  const UIRect* button = page.mNameButton;
  ASSERT_EQ(button->parent, &page);
  const int x = int(button->x), y = int(button->y);
  const int w = int(button->width), h = int(button->height);
  // Black below the field down to the bottom edge, where the page showed before.
  const testsupport::Rgba below = Mean(img, x, y + h + 30, x + w, kH);
  const testsupport::Rgba before = Mean(closed, x, y + h + 30, x + w, kH);
  EXPECT_LT(below.r + below.g + below.b, 6);
  EXPECT_GT(before.r + before.g + before.b, 30);
  // The typed name in the field, in the bright UI colour.
  int lit = 0;
  for (int py = y; py < y + h; ++py)
    for (int px = x + 16; px < x + w - 200; ++px) {
      const testsupport::Rgba p = testsupport::At(img, px, py);
      lit += p.r + p.g + p.b > 300;
    }
  EXPECT_GT(lit, 100);
}
