// The bunker view and the scavenging page on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/scavenging/ for a person to look at: the page with a
// first bunker half explored, and a late bunker with most of it explored.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "app/input/InputState.h"
#include "core/math/Random.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIMode.h"
#include "hud/BigPanel.h"
#include "hud/HudAtlas.h"
#include "platform/os/CRand.h"
#include "screens/ScavPage.h"
#include "strategy/base/Player.h"
#include "support/GLContext.h"
#include "worldmap/WorldLinks.h"
#include "worldmap/scavenging/RScav.h"

namespace {

constexpr int kW = 1280, kH = 720;

class SiteEncounters : public WorldEncounters {
 public:
  int32_t Count() const override { return 201; }
  int32_t Site(int32_t) const override { return -1; }
  bool IsActive(int32_t) const override { return true; }
  bool IsFinished(int32_t) const override { return false; }
  bool IsFailed(int32_t) const override { return false; }
  int32_t Flags(int32_t) const override { return 0; }
  int32_t BunkerType(int32_t e) const override { return e % 4; }
  bool HasStoryEntry(int32_t) const override { return false; }
  bool IsStoryRaid(int32_t) const override { return false; }
  float Threat(int32_t) const override { return 1.0f; }
  float DiscoveryThreshold(int32_t) const override { return 1.0f; }
  float DiscoveryProgress(int32_t) const override { return 0.0f; }
  void SetDiscoveryProgress(int32_t, float) override {}
  int32_t FactionIcon(int32_t) const override { return 9; }
  void ResetRunState(int32_t) override {}
};

class ScavScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("scavenging", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    WorldEncounters::Install(&mEncounters);
    mPanel = std::make_unique<BigPanel>();
    mPanel->SetRect(0, 0, kW, kH);
  }
  void TearDown() override {
    SetCurrentPage(nullptr);
    if (mShown) {
      mRoot->Root()->RemoveChild(mShown);
      mPanel->AddChild(mShown);
    }
    WorldEncounters::Install(nullptr);
    mPanel.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  void ShowPage() {
    mShown = mPanel->Page(UILayoutScav::kSlot);
    mPanel->RemoveChild(mShown);
    mRoot->Root()->AddChild(mShown);
    mShown->visible = true;
    mShown->SetRect(0, 0, kW, kH);
    SetCurrentPage(mShown);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (gfx::Texture* target : {RenderTargets::Get().Target(RenderTargets::BLUR_A), (gfx::Texture*)nullptr}) {
        mScreen.Device().SetRenderTarget(target);
        Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
        Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      }
      mRoot->Update();
    }
  }
  // Explores and searches with the best actions, n of them, and lets the
  // reveal fades finish.
  static void Play(int n) {
    RScav& scav = RScav::Get();
    for (int i = 0; i < n; ++i) scav.UseAction(scav.BestAction());
    for (int i = 0; i < 40; ++i) scav.Update(0.05f);
  }
  gfx::ReadbackImage Picture(const std::string& name) {
    gfx::ReadbackImage img;
    EXPECT_TRUE(mScreen.Device().ReadBack(img));
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "scavenging" / (name + ".png")).string(), img);
    return img;
  }
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b > 250;
      }
    return n;
  }

  std::unique_ptr<Game> mGame;
  std::unique_ptr<BigPanel> mPanel;
  ProtoPage* mShown = nullptr;
  SiteEncounters mEncounters;
};

}  // namespace

TEST_F(ScavScreenTest, TheScavengingPageShowsAFirstBunkerAndItsPrompt) {
  RScav& scav = RScav::Get();
  scav.BuildBunkerAt(3);
  scav.mSquad.speed = 1.0f;
  Play(4);
  // The cursor over the shaft: its prompt and its methods on the right.
  scav.mInput.hovered = 0;
  ShowPage();
  // The drawing moves neither random stream: the bunker of a level stays the
  // bunker of that level however often it is drawn.
  const unsigned cState = os::CRandState();
  MTRand game = gGameRand;
  Frames(3);
  EXPECT_EQ(os::CRandState(), cState);
  EXPECT_EQ(gGameRand.NextU32(), game.NextU32());
  EXPECT_TRUE(scav.mViewDrawn || scav.mActive);
  const gfx::ReadbackImage img = Picture("ScavengePageLevel3");
  // The map in the centre holds the explored rooms; the right column its texts.
  EXPECT_GT(Lit(img, 40, 240, 900, 700), 300);
  EXPECT_GT(Lit(img, 980, 130, 1270, 700), 100);
  EXPECT_GT(scav.mActionableNodes, 0);
}

TEST_F(ScavScreenTest, ALateBunkerIsLargerAndDeeper) {
  RScav& scav = RScav::Get();
  scav.BuildBunkerAt(180);
  scav.mSquad.speed = 2.0f;
  scav.mTimeLeft = 10000.0f;
  scav.mCharges[SM_DRILLS] = scav.mCharges[SM_EXPLOSIVES] = 100;
  scav.mCharges[SM_HACK] = 1;
  Play(250);
  ShowPage();
  Frames(3);
  const gfx::ReadbackImage img = Picture("ScavengePageLevel180");
  EXPECT_GT(Lit(img, 40, 240, 900, 700), 600);
  int rooms = 0;
  for (const auto& n : scav.mNodes) rooms += n->IsRoom();
  EXPECT_GT(rooms, 15);
}

// The expedition played by mouse through the game's own input dispatch: the
// pointer over a room, a left click, the frame's drawing finding the hover
// and the shell's hand-over of the drawn view to the layer's active flag.
TEST_F(ScavScreenTest, ClicksOnTheMapExploreAndSearchRooms) {
  RScav& scav = RScav::Get();
  scav.BuildBunkerAt(10);
  scav.mSquad.speed = 1.0f;
  ShowPage();
  InputState& input = GetInputState();
  auto clickOn = [&](const ScavNode& node) {
    const Vec2 at = scav.MapToScreen(node.centre);
    input.mouseX = static_cast<int>(at.x);
    input.mouseY = static_cast<int>(at.y);
    Frames(1);
    scav.mActive = scav.mViewDrawn;  // as the shell's frame render does
    scav.mViewDrawn = false;
    UIModes::OnMouseButton(1, false);
    UIModes::OnMouseButton(1, true);
    for (int i = 0; i < 20; ++i) scav.Update(0.05f);
  };
  Frames(2);
  ScavNode& shaft = *scav.mNodes[0];
  clickOn(shaft);
  ASSERT_EQ(shaft.state, SN_EXPLORED) << "the click explored the shaft";
  EXPECT_EQ(scav.mInput.clicked, 0);
  // Explore the first room the shaft revealed, then search it.
  ScavNode* room = nullptr;
  for (const auto& n : scav.mNodes)
    if (n->IsRoom() && n->state == SN_KNOWN) room = n.get();
  ASSERT_NE(room, nullptr);
  clickOn(*room);
  EXPECT_EQ(room->state, SN_EXPLORED);
  const bool hadLoot = !room->loot.empty();
  clickOn(*room);
  EXPECT_EQ(room->state, SN_SEARCHED);
  EXPECT_EQ(scav.mCollected.empty(), !hadLoot);
  // The tutorial's highlight finds the searched room's icon after a drawing.
  ScavBox box;
  const RScav::NodeTest searched = [](const ScavNode& n) { return n.IsRoom() && n.state == SN_SEARCHED; };
  EXPECT_FALSE(scav.HighlightQuery(searched, box));
  // The pointer over the room shows its prompt on the page.
  Frames(1);
  ASSERT_TRUE(scav.HighlightQuery(searched, box));
  EXPECT_LT(box.minX, box.maxX);
  EXPECT_GT(box.minY, 127.0f) << "on the map, below the tab bar";
  Picture("ScavengePageClicked");
  std::string text, title;
  scav.RoomPrompt(text, title);
  EXPECT_NE(text.find("Nothing to Scavenge."), std::string::npos);
}

// An obstacle under the pointer: the info box lists its methods, and a method
// the squad can use draws its chance bar from the bar sprite in the palette's
// colours; the log over the map eases its newest lines in.
TEST_F(ScavScreenTest, AnObstacleUnderThePointerShowsItsMethodsAndChanceBars) {
  RScav& scav = RScav::Get();
  scav.BuildBunkerAt(180);
  scav.mSquad.speed = 1.0f;
  scav.mTimeLeft = 10000.0f;
  scav.mCharges[SM_DRILLS] = scav.mCharges[SM_EXPLOSIVES] = 3;
  scav.mCharges[SM_HACK] = 1;
  ShowPage();
  ScavNode* lock = nullptr;
  auto findLock = [&] {
    for (const auto& n : scav.mNodes)
      if (n->IsObstacle() && n->state != SN_HIDDEN && !n->opened && scav.ObstacleMethods(n.get()) != 0) lock = n.get();
  };
  // Explore rooms and corridors only, until a lock comes into view.
  for (int i = 0; i < 200 && !lock; ++i) {
    findLock();
    if (lock) break;
    ScavNode* next = nullptr;
    for (const auto& n : scav.mNodes)
      if (!n->IsObstacle() && scav.RoomAction(n.get()) != 0 && !next) next = n.get();
    if (!next) break;
    scav.UseMethod(scav.DefaultMethod(next), next);
  }
  ASSERT_NE(lock, nullptr) << "the bunker shows a lock the squad can work";
  for (int i = 0; i < 40; ++i) scav.Update(0.05f);
  // The view may still glide towards its fit: the pointer follows the lock
  // until a drawing finds it under the pointer.
  InputState& input = GetInputState();
  for (int i = 0; i < 60 && scav.HoveredNode() != lock; ++i) {
    const Vec2 at = scav.MapToScreen(lock->centre);
    input.mouseX = static_cast<int>(at.x);
    input.mouseY = static_cast<int>(at.y);
    Frames(1);
  }
  ASSERT_EQ(scav.HoveredNode(), lock);
  Frames(1);
  const gfx::ReadbackImage img = Picture("ScavengePageObstacle");
  // The slots whose method shows a bar: the bar's rectangle (80 x 22 at
  // (w - 92, 28) of a 268-wide slot at (24, 118 + 48 slot) of the info box
  // at (965, 127)) holds the risk and success colours; a slot without a
  // bar leaves that rectangle dark.
  int bars = 0;
  for (int32_t slot = 0; slot < 3; ++slot) {
    ScavOption o;
    if (!scav.GetOption(slot, o, lock)) continue;
    const bool bar = ScavMethodLook(scav, o, false, false).chanceBar;
    const int x0 = 965 + 24 + 268 - 92, y0 = 127 + 118 + 48 * slot + 28;
    int coloured = 0;
    for (int y = y0 + 4; y < y0 + 18; ++y)
      for (int x = x0 + 4; x < x0 + 76; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
      }
    if (bar) {
      ++bars;
      EXPECT_GT(coloured, 80) << "slot " << slot << " draws its chance bar";
    } else {
      EXPECT_LT(coloured, 40) << "slot " << slot << " draws no bar";
    }
  }
  EXPECT_GT(bars, 0);
}
