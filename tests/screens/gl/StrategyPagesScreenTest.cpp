// The vault, the story pacing page, the message page and the card puzzle of
// a new campaign on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/screens/ for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/screen/REvents.h"
#include "events/story/EventStory.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIRoot.h"
#include "gui/widgets/UIButton.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/MessagePage.h"
#include "screens/CardPuzzle.h"
#include "screens/CardPuzzleView.h"
#include "screens/MessageForm.h"
#include "research/TechItem.h"
#include "screens/StoryPage.h"
#include "screens/TextSources.h"
#include "worldmap/scavenging/RScav.h"
#include "screens/VaultPage.h"
#include "strategy/base/Player.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class StrategyPagesScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("strategy pages", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    GameClock::Step(1000, false, false);
    GameClock::Step(1016, false, false);
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
    ASSERT_EQ(CPlayer::Get().CrewCount(), 100);
    mPanel = std::make_unique<BigPanel>();
    mPanel->SetRect(0, 0, kW, kH);
  }
  void TearDown() override {
    SetCurrentPage(nullptr);
    Hide();
    mPanel.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  ProtoPage* Show(ProtoPage* page) {
    Hide();
    mShown = page;
    mPanel->RemoveChild(mShown);
    mRoot->Root()->AddChild(mShown);
    mShown->visible = true;
    mShown->SetRect(0, 0, kW, kH);
    SetCurrentPage(mShown);
    return mShown;
  }
  void Hide() {
    if (!mShown) return;
    mRoot->Root()->RemoveChild(mShown);
    mPanel->AddChild(mShown);
    mShown = nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      GameClock::Step(mNow += 16, false, false);
      for (gfx::Texture* target : {RenderTargets::Get().Target(RenderTargets::BLUR_A), (gfx::Texture*)nullptr}) {
        mScreen.Device().SetRenderTarget(target);
        Gfx::SetClearColour(0.07f, 0.09f, 0.12f, 1.0f);
        Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      }
      mRoot->Update();
    }
  }
  gfx::ReadbackImage Shot(const std::string& name) {
    gfx::ReadbackImage img = mScreen.Snapshot(name);
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "screens" / (name + ".png")).string(), img);
    return img;
  }
  static int Lit(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += p.r + p.g + p.b > 300;
      }
    return n;
  }

  std::unique_ptr<Game> mGame;
  std::unique_ptr<BigPanel> mPanel;
  ProtoPage* mShown = nullptr;
  uint32_t mNow = 2000;
};

}  // namespace

TEST_F(StrategyPagesScreenTest, TheVaultShowsItsCollectionListAndTheSelectedFragment) {
  StoryDB* db = StoryDB::Get();
  ASSERT_NE(db, nullptr);
  // The campaign's first missions collect their fragments, as finishing them does.
  for (const char* code : {"O1", "V3", "M2", "D3", "INTRO"}) db->UnlockFragments(code);
  ProtoPage* vault = Show(mPanel->Page(UIVault::kSlot));
  ASSERT_NE(dynamic_cast<UIVault*>(vault), nullptr);
  Frames(2);
  SelectVaultFragment(-1);
  Frames(2);
  const gfx::ReadbackImage none = Shot("VaultNoneSelected");
  const int survey = db->Fragments()[0]->mIndex;
  SelectVaultFragment(survey);
  Frames(3);
  const gfx::ReadbackImage img = Shot("VaultFragment");
  EXPECT_EQ(SelectedVaultFragment(), survey);
  // The list's rows on the left, the detail text on the right.
  EXPECT_GT(Lit(img, 30, 200, 300, 500), 200);
  EXPECT_GT(Lit(img, 960, 200, 1250, 500), Lit(none, 960, 200, 1250, 500));
}

TEST_F(StrategyPagesScreenTest, TheStoryPageDrawsItsTimeline) {
  ProtoPage* story = Show(mPanel->Page(UILayoutStory::kSlot));
  ASSERT_NE(dynamic_cast<UILayoutStory*>(story), nullptr);
  story->OnOpen();
  Frames(3);
  const gfx::ReadbackImage img = Shot("StoryPacing");
  EXPECT_GT(Lit(img, 320, 130, 1000, 700), 50);
  // The story's own frame: its title, no extraction deadline, and a right
  // column holding only the list of the pick, none yet.
  auto* frame = static_cast<UILayoutStory*>(story);
  EXPECT_EQ(frame->mCentreTitle->mLabel, "STORY");
  EXPECT_FALSE(frame->mDeadline->visible);
  EXPECT_FALSE(frame->mInfoBox->visible);
  EXPECT_FALSE(frame->mAction->visible);
  EXPECT_TRUE(frame->mDescriptionBox->visible);
  EXPECT_EQ(GetScavSrc().Text(), "None");
  // A picked entry's text is the list's.
  StoryDB* db = StoryDB::Get();
  ASSERT_NE(db, nullptr);
  ASSERT_FALSE(db->Entries().empty());
  GetStoryPicks().entry = db->Entries()[0].get();
  GetScavSrc().mRebuild = 1;
  Frames(2);
  EXPECT_EQ(GetScavSrc().Text(), db->Entries()[0]->ChartText());
  Shot("StoryPacingPick");
  GetStoryPicks() = StoryPicks{};
  // Zoomed in on the campaign's start: the first entries with their links
  // and sub-texts, the encounter strip's boxes and slot numbers above them.
  RScav& canvas = RScav::Get();
  canvas.mScale = 0.6f;
  const Vec2 start{StoryTimelineX(12), 60};
  canvas.mPan = Vec2{-start.x * canvas.mScale, -start.y * canvas.mScale};
  Frames(2);
  const gfx::ReadbackImage zoomed = Shot("StoryPacingStart");
  EXPECT_GT(Lit(zoomed, 20, 220, 950, 700), Lit(img, 20, 220, 950, 700));
  // And on the tech rows. The shipped techs carry no sequence weights: a
  // few of the campaign's weapons and armour get some here, spread over
  // the first levels.
  std::vector<std::pair<TechItem*, float>> weighted;
  int level = 20;
  for (TechItem* t : GetTechList())
    if ((t->mType == TT_WEAPON || t->mType == TT_ARMOR) && weighted.size() < 8) {
      weighted.emplace_back(t, t->mSequence);
      t->mSequence = 1.0f;
      t->mEnc = level;
      level += 2;
    }
  ASSERT_FALSE(weighted.empty());
  canvas.mScale = 2.0f;  // the names are 8 pixels at zoom 1
  const Vec2 rows{StoryTimelineX(26), 1080};
  canvas.mPan = Vec2{-rows.x * canvas.mScale, -rows.y * canvas.mScale};
  Frames(2);
  Shot("StoryPacingTechRows");
  for (auto& [tech, weight] : weighted) tech->mSequence = weight;
}

TEST_F(StrategyPagesScreenTest, TheCardPuzzleShowsItsBoardPaletteAndScore) {
  ASSERT_FALSE(mPanel->ExtraPages().empty());
  puzzle::Board& board = puzzle::GetBoard();
  board.Clear();
  board.chosen = -1;
  // A B C of one suit along the first row, laid as the player lays them.
  for (int card = 0; card < 3; ++card) {
    PostUIEvent(UIEvent{CT_SPATIAL_INV, card}, 1);
    PostUIEvent(UIEvent{CT_SPATIAL, card}, 1);
  }
  EXPECT_EQ(board.total, 1620);
  Show(mPanel->ExtraPages()[0]);
  Frames(2);
  const gfx::ReadbackImage img = Shot("CardPuzzle");
  EXPECT_GT(Lit(img, 30, 30, 300, 260), 100);
  EXPECT_GT(Lit(img, kW / 2 + 30, 270, kW / 2 + 120, 300), 5);
  board.Clear();
  puzzle::ScoreBoard(board);
}

TEST_F(StrategyPagesScreenTest, TheMessagePageShowsTheOpeningStoryCard) {
  StoryDB* story = StoryDB::Get();
  ASSERT_NE(story, nullptr);
  auto* card = new EventStory(story->FindEntry("O1"), 0);
  card->Unref("test builder");
  REvents* screen = REvents::Get();
  screen->AddInPlay(card);
  ProtoPage* page = Show(mPanel->Page(UIMessage::kSlot));
  auto* message = dynamic_cast<UIMessage*>(page);
  ASSERT_NE(message, nullptr);
  message->SetMessage(card);
  message->StepForms(1);
  Frames(40);
  const gfx::ReadbackImage img = Shot("MessagePage");
  ASSERT_NE(message->VisibleForm(), nullptr);
  EXPECT_TRUE(message->VisibleForm()->RowShown(0));
  EXPECT_GT(Lit(img, 300, 330, 1000, 450), 1000);
  card->mResolved = true;
}
