// The event cards and the message page on the OpenGL device, written under
// $ORMHOLD_TEST_OUTPUT/events/ for a person to look at: two cards on the
// stack at the right edge, the second one open, and its message's first
// page with the "Next" button; a story card of the shipped story with its
// officer and two choices, a tech event card, and a campaign's closing
// message with its faction's banner.

#include <gtest/gtest.h>

#include <memory>

#include "GuiPanelTest.h"
#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/commands/UIEvents.h"
#include "app/game/Game.h"
#include "events/EventCodes.h"
#include "events/StoryDB.h"
#include "events/builders/EventsGeneric.h"
#include "events/messages/EventStub.h"
#include "events/screen/REvents.h"
#include "events/story/EventStory.h"
#include "events/story/SpeakerPortraits.h"
#include "hud/EventStack.h"
#include "hud/HudAtlas.h"
#include "hud/MessagePage.h"
#include "screens/MessageForm.h"
#include "render/textures/TextureDecode.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"

namespace {

constexpr int kW = 1280, kH = 720;

class EventCardsScreenTest : public GuiPanelTest, protected AppShell {
 protected:
  void SetUp() override {
    EnterShell();
    ASSERT_FALSE(HasFatalFailure());
    OpenPanels("event cards", kW, kH);
    ASSERT_FALSE(HasFatalFailure());
    gShell.mLibrary = std::make_unique<CSLibrary>();
    HudAtlas::Build();
    mGame = std::make_unique<Game>();
    PostUIEvent(UIEvent{NEW_GAME_SLOW, -1}, -1);
  }
  void TearDown() override {
    mPage.reset();
    mGame.reset();
    ClosePanels();
    LeaveShell();
  }
  // Frames of 1/60 s over a mid-grey screen: the cards, then the page when
  // there is one.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      GameClock::Step(mNow += 16, false, false);
      Gfx::SetClearColour(0.35f, 0.37f, 0.4f, 1.0f);
      Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
      // The page as the UI tree draws it: each element, its children, then its over-pass.
      if (mPage) DrawTree(mPage.get(), 0, 0);
      EventStack::Render(*REvents::Get(), 1.0f / 60);
    }
  }
  static void DrawTree(UIRect* e, float ox, float oy) {
    if (!e->visible) return;
    e->Draw(Vec2{ox + e->x, oy + e->y});
    for (UIRect* child : e->children) DrawTree(child, ox + e->x, oy + e->y);
    e->DrawOver();
  }
  static long Sum(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    long s = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        s += p.r + p.g + p.b;
      }
    return s;
  }
  gfx::ReadbackImage Shot(const std::string& name) {
    gfx::ReadbackImage img = mScreen.Snapshot(name);
    const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
    testsupport::WritePng((std::filesystem::path(root ? root : ".") / "events" / (name + ".png")).string(), img);
    return img;
  }

  std::unique_ptr<Game> mGame;
  std::unique_ptr<UIMessage> mPage;
  uint32_t mNow = 1000;
};

TEST_F(EventCardsScreenTest, TwoCardsAndAPagedMessage) {
  REvents* screen = REvents::Get();
  ASSERT_NE(screen, nullptr);
  auto* storm = new EventStub(2, "Storm Report", "The storm front has moved north.", "Continue");
  storm->Unref("test builder");
  auto* salvage = new EventStub(3, "Salvage Rights",
                                "A crawler team found a buried depot at the edge of the glass flats.\nIts doors "
                                "still hold.\nThe crew want to claim it before the raiders do.\nThe engineers "
                                "want to study its locks first.\nEither way, we must decide today.",
                                "Claim it", "Leave it");
  salvage->Unref("test builder");
  screen->AddInPlay(storm);
  screen->AddInPlay(salvage);
  Frames(40);  // settled in their slots
  const gfx::ReadbackImage stack = Shot("CardStack");
  // The title bars darken the grey behind the titles, down the right edge.
  const long bar = Sum(stack, kW - 200, 45, kW - 70, 52), grey = Sum(stack, kW - 200, 200, kW - 70, 207);
  EXPECT_LT(bar, grey);
  EXPECT_LT(Sum(stack, kW - 200, 83, kW - 70, 90), grey);  // the second card, 38 pixels lower
  EXPECT_EQ(Sum(stack, 100, 45, 230, 52), grey);            // nothing on the left

  mPage = std::make_unique<UIMessage>();
  mPage->SetRect(0, 0, kW, kH);
  screen->Show(salvage);
  mPage->ShowMessage(salvage);
  ASSERT_GE(mPage->Pages().size(), 2u);
  Frames(10);
  const gfx::ReadbackImage page = Shot("PagedMessage");
  // The form's light paper behind its text in the middle of the screen.
  EXPECT_GT(Sum(page, kW / 2 - 50, 400, kW / 2 + 50, 410), Sum(stack, kW / 2 - 50, 400, kW / 2 + 50, 410));
  salvage->mResolved = true;
}

// A campaign's closing message: the faction's banner, named by the caption's
// first word, swells in over the caption's rest; no body box is drawn.
TEST_F(EventCardsScreenTest, AClosingMessageShowsItsFactionsBanner) {
  auto* closing = new EventStub(0, "Mechanist Defeated", "Their last fortress has fallen.", "Continue");
  closing->mForm = kFormCutsceneFinal;
  closing->Unref("test builder");
  Frames(1);
  const gfx::ReadbackImage before = Shot("ClosingMessageBefore");
  mPage = std::make_unique<UIMessage>();
  mPage->SetRect(0, 0, kW, kH);
  REvents::Get()->Show(closing);
  mPage->ShowMessage(closing);
  Frames(150);  // two and a half seconds: both banners in
  const gfx::ReadbackImage img = Shot("ClosingMessage");
  // The side's emblem above the middle, the caption's line in red at it;
  // the page's dark body box (which would darken the left of the text
  // column) is not there, and the choice stands below the banner.
  int dark = 0, red = 0;
  for (int y = kH / 2 - 210; y < kH / 2 - 100; ++y)
    for (int x = kW / 2 - 50; x < kW / 2 + 50; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      dark += p.r + p.g + p.b < 90;
    }
  EXPECT_GT(dark, 2000);
  for (int y = kH / 2 - 30; y < kH / 2 + 30; ++y)
    for (int x = kW / 2 - 150; x < kW / 2 + 150; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      red += p.r > 180 && p.g < 90 && p.b < 90;
    }
  EXPECT_GT(red, 1000);
  EXPECT_EQ(Sum(img, 240, 150, 300, 160), Sum(before, 240, 150, 300, 160));
  closing->mResolved = true;
}

// The first mission's opening card of the shipped story (two choices, its
// officer's portrait), then a tech event of the shipped sheet.
TEST_F(EventCardsScreenTest, AStoryCardWithItsOfficerAndATechEvent) {
  REvents* screen = REvents::Get();
  const StoryDB* story = StoryDB::Get();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(story, nullptr);
  StoryEntry* first = story->FindEntry("O1");
  ASSERT_NE(first, nullptr);
  auto* card = new EventStory(first, 0);
  card->Unref("test builder");
  ASSERT_EQ(card->ChoiceCount(), 2);
  // The icon sheet with the heads pasted in, as the interface's start names
  // and mirrors them.
  IconSheetSources sources;
  sources.portraitImageName = &PortraitImageName;
  sources.mirrorHead = &PortraitHeadMirrored;
  SetIconSheetSources(std::move(sources));
  Texturehandler::Get()->LoadTexture("GUI/Icons.PNG", true);
  screen->AddInPlay(card);
  // The intro's card below it: the mission officer, whose head stands in the
  // sheet's first row of heads.
  auto* intro = new EventStory(story->FindEntry("INTRO"), 0);
  intro->Unref("test builder");
  screen->AddInPlay(intro);
  mPage = std::make_unique<UIMessage>();
  mPage->SetRect(0, 0, kW, kH);
  screen->Show(card);
  mPage->ShowMessage(card);
  Frames(20);
  const gfx::ReadbackImage typing = Shot("StoryCardTyping");
  // A click shows the page whole and the two choices fade in below it.
  mPage->StepForms(1);
  Frames(40);
  const gfx::ReadbackImage shown = Shot("StoryCard");
  UIMessageForm* form = mPage->VisibleForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->RowShown(0));
  EXPECT_TRUE(form->RowShown(1));
  EXPECT_FALSE(form->RowShown(2));
  // The rows' plates stand where the first two rows go, none in the third place.
  const UIRect* row0 = form->mPanels[UIMessageForm::kOptionPanel];
  const float rx = form->mMain->x + row0->x + 20, ry = form->mMain->y + row0->y + 4;
  const long grey = Sum(shown, int(rx), int(ry) + 2 * 39, int(rx) + 200, int(ry) + 2 * 39 + 10);
  EXPECT_NE(Sum(shown, int(rx), int(ry), int(rx) + 200, int(ry) + 10), grey);
  EXPECT_NE(Sum(shown, int(rx), int(ry) + 39, int(rx) + 200, int(ry) + 39 + 10), grey);
  // More of the text shows once it is revealed whole: the paper's dark ink grows.
  auto ink = [](const gfx::ReadbackImage& img) {
    int n = 0;
    for (int y = 330; y < 450; ++y)
      for (int x = 300; x < 1000; ++x) n += testsupport::At(img, x, y).g < 80;
    return n;
  };
  EXPECT_GT(ink(shown), ink(typing));
  // The officer's face in the form's portrait, lighter than its dark socket.
  const UIRect* portrait = form->mPortrait;
  const int px = int(form->mMain->x + portrait->x), py = int(form->mMain->y + portrait->y);
  EXPECT_GT(Sum(shown, px + 40, py + 60, px + 100, py + 120), 60L * 60 * 3 * 80);
  // The officer's head in the card's portrait square, not the black behind it.
  EXPECT_GT(Sum(shown, kW - 36, 48, kW - 6, 78), 30L * 30 * 3 * 60);
  // The mission officer's dark head with its lit eyes: bluer than red, and
  // not the black of a window beside the heads.
  long red = 0, blue = 0;
  for (int y = 88; y < 114; ++y)
    for (int x = kW - 34; x < kW - 8; ++x) red += testsupport::At(shown, x, y).r, blue += testsupport::At(shown, x, y).b;
  EXPECT_GT(blue, 26L * 26 * 30);
  EXPECT_GT(blue, red);

  ASSERT_FALSE(story->TechEvents().empty());
  const auto& record = story->TechEvents().front();
  ASSERT_NE(GetEventsGeneric(), nullptr);
  EventMessage* tech = GetEventsGeneric()->Simple(record.mPortrait, "Tech Update: " + record.mName, record.mMessage);
  screen->AddInPlay(tech);
  screen->Show(tech);
  mPage->ShowMessage(tech);
  Frames(40);
  Shot("TechEventCard");
  card->mResolved = true;
  intro->mResolved = true;
  tech->mResolved = true;
}

}  // namespace
