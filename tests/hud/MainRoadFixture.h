#pragma once
// The shell's fresh state with a UI root on the null device, where a test
// starts the program's Main itself.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "app/AppFixture.h"
#include "app/clock/GameClock.h"
#include "app/game/Game.h"
#include "app/shell/FrameLoop.h"
#include "app/shell/Main.h"
#include "gui/NullScreen.h"
#include "gui/tree/UIRoot.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/UIButton.h"
#include "hud/HUD.h"
#include "hud/DeferredEvent.h"
#include "hud/TacticalUI.h"
#include "support/ManSquad.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "worldmap/scavenging/RScav.h"
#include "battle/RBattle.h"
#include "app/input/InputTranslate.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/TutorialMgr.h"
#include "platform/framework/VirtualKeys.h"
#include "effects/weapons/FXMgr.h"
#include "events/EventCodes.h"
#include "events/messages/EventMessage.h"
#include "events/screen/REvents.h"
#include "events/StoryEntry.h"
#include "events/story/EventStory.h"
#include "hud/MessagePage.h"
#include "screens/MessageForm.h"
#include "app/commands/UIEvents.h"

class MainRoadTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    mScreen.Open();
    mRoot = std::make_unique<UIRoot>();
    DeferredEvent::Get().Reset();
    // The ring of recent battles lives for the process and tells campaigns
    // apart by their creation second, which tests in one process share.
    RecentBattles::Clear();
    // The tutorial's switch lives for the process too: a test that chooses
    // free play leaves it off for the next.
    mTutorialSwitch = TutorialMgr::IsEnabled();
  }
  void TearDown() override {
    TutorialMgr::SetEnabled(mTutorialSwitch);
    mMain.reset();
    mRoot.reset();
    DeferredEvent::Get().Reset();
    mScreen.Close();
    mEffects.reset();
    AppTest::TearDown();
  }
  // The weapon-effect manager, which the game makes at its graphics start
  // (the null device has none): it holds the weapons' ranges and bursts, so
  // a battle without it fires no shots.
  void MakeWeaponEffects() { mEffects = std::make_unique<FXMgr>(); }
  // Free play in a scratch run folder: the tutorial's tip cards would hold
  // time until clicked.
  void EnterFreePlay() {
    EnterScratchRunFolder();
    MakeWeaponEffects();
    TutorialMgr::SetEnabled(false);
  }
  // Presses and releases the left button over the middle of the element, as
  // the mouse would: the hit test decides what is clicked.
  static void Click(const UIRect* element) {
    ASSERT_NE(element, nullptr);
    float x = element->x + element->width / 2, y = element->y + element->height / 2;
    for (const UIRect* p = element->parent; p; p = p->parent) x += p->x, y += p->y;
    OnMouseDown(1, x, y);
    OnMouseUp(1, x, y);
  }
  // The open menu panel's button with the label, or its file row for the slot.
  static UIButton* Button(const std::string& label) {
    for (UIRect* child : HUD::Get()->CurrentMenu()->children)
      if (auto* button = dynamic_cast<UIButton*>(child); button && button->mLabel == label) return button;
    return nullptr;
  }
  static UIFileButton* SlotRow(int slot) {
    for (UIRect* child : HUD::Get()->CurrentMenu()->children)
      if (auto* row = dynamic_cast<UIFileButton*>(child); row && row->mEvent.argument == slot) return row;
    return nullptr;
  }
  // The program's Main in a scratch run folder, and a new game of 100 crew
  // started as the menus start one.
  void StartGameFromMenus() {
    EnterScratchRunFolder();
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    ASSERT_TRUE(DeferredEvent::Get().Poll());
    ASSERT_TRUE(DeferredEvent::Get().Arm());
    ASSERT_EQ(CPlayer::Get().CrewCount(), 100);
    ASSERT_NE(HUD::Get(), nullptr);
  }
  // The program's Main in a scratch run folder with the tutorial off, and a
  // new campaign started from the menus through its loading frame, the
  // opening cutscene skipped: the campaign runs with no menu up.
  void StartCampaignWithoutTutorial() {
    EnterScratchRunFolder();
    TutorialMgr::SetEnabled(false);
    mMain = std::make_unique<Main>();
    PostUIEvent(UIEvent{START_GAME, -1}, 1);
    PostUIEvent(UIEvent{CHOOSE_DIFFICULTY, 2}, 1);
    LoadingFrame();
    ASSERT_FALSE(Game::Get()->mStopped);
    ASSERT_FALSE(HUD::Get()->IsMenuOpen());
  }
  // Frames of play: the clock, then the game's post-update while no menu is up.
  void Play(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      GameClock::Step(mNow += 50, false, false);
      if (!HUD::Get()->IsMenuOpen()) Game::Get()->PostUpdate(GameClock::GameDelta());
    }
  }
  // Frames of 1/20 s drawn through the UI tree: the message page's text
  // reveals and its choices fade in as it is drawn.
  void DrawFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      GameClock::Step(mNow += 50, false, false);
      HUD::Get()->Update();
      FrameRender();
      ResetHoveredLink();  // each frame's drawing begins with no hovered link
      // A tip card the drawing brought up holds time: closed by its X.
      if (TutorialMgr* tutorial = TutorialMgr::Get(); tutorial && tutorial->GetTip().shown)
        PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
    }
  }
  // The open message's choice row (0-based) once the page has been read
  // whole and its rows have faded in; null when it does not show.
  UIRect* ChoiceRow(int row) {
    if (row < 0 || row >= UIMessageForm::kRows) return nullptr;
    auto form = [] { return UIMessage::Get() ? UIMessage::Get()->VisibleForm() : nullptr; };
    for (int i = 0; i < 40 && !(form() && form()->RowShown(row)); ++i) DrawFrames(1);
    return form() && form()->RowShown(row) ? form()->mPanels[UIMessageForm::kOptionPanel + row] : nullptr;
  }
  static std::string ChoiceLabel(int row) {
    UIMessageForm* form = UIMessage::Get() ? UIMessage::Get()->VisibleForm() : nullptr;
    return form ? form->mPanels[UIMessageForm::kOption + row]->mLabel : "";
  }
  // Two crew members on duty in the first squad slots, deployed, as the
  // squad page would put them.
  static void ManTheSquad() { testsupport::ManTheSquad(2); }
  // A won site's expedition left at once: its page shows, and its button's
  // event (SCAV_EXIT) is posted twice, the second skipping the departure's
  // wait, as a player in a hurry presses it.
  void LeaveTheSite() {
    ASSERT_TRUE(RScav::Get().Running()) << "the won site hands over to scavenging";
    EXPECT_EQ(HUD::Get()->CurrentScreenIndex(), HUD::kScavenge);
    for (int i = 0; i < 2; ++i) PostUIEvent(UIEvent{SCAV_EXIT, -1}, 1);
    Play(2);
    EXPECT_FALSE(RScav::Get().Running());
    // Tip cards hold time until their X closes them (the first drawn frame
    // also brings up the tutorial's welcome card); a card fades while it is
    // drawn.
    TutorialMgr* tutorial = TutorialMgr::Get();
    if (!tutorial || !TutorialMgr::IsEnabled()) return;
    for (int frame = 0; frame < 100 && (frame == 0 || tutorial->IsTipShowing()); ++frame) {
      if (tutorial->GetTip().shown) PostUIEvent(UIEvent{HELP_EXIT_SPLASH, 0}, 1);
      Play(1);
      ResetHoveredLink();  // each frame's drawing begins with no hovered link
      tutorial->DrawTipAndProgress();
    }
    ResetHoveredLink();
    EXPECT_FALSE(tutorial->IsTipShowing());
    Play(2);
  }
  // The message page, when a card opened itself there, and then every story
  // card in play not yet resolved or answered: opened from its card, paged
  // to its end, answered with its first choice, and the page closed. A
  // mission's card stays unresolved while its battle is to come, and is
  // answered once.
  int ReadDueStoryCards() {
    // The first mission's lift-off waits for the Evac button it offers:
    // the player presses it, as its click posts it.
    if (DummyCombatControls::IsShown()) PostUIEvent(UIEvent{COMBAT_ACTION, 15}, 1);
    int read = 0;
    const HUD* hud = HUD::Get();
    REvents* screen = REvents::Get();
    for (int guard = 0; screen && hud && guard < 100; ++guard) {
      if (hud->CurrentScreenIndex() != HUD::kMessage) {
        EventMessage* next = nullptr;
        for (EventMessage* m : screen->InPlay())
          if (dynamic_cast<EventStory*>(m) && !m->IsResolved() && !mAnswered.count(m->mName)) {
            next = m;
            break;
          }
        if (!next) break;
        mAnswered.insert(next->mName);
        screen->Show(next);
      }
      // A right click on the page runs it to its end.
      PostUIEvent(UIEvent{EVENT_NEXT_PAGE, 0}, 4);
      ChooseEventOption(0);
      CloseMessagePage();
      ++read;
    }
    return read;
  }
  // Free play at the fastest speed, each story card read, until the story
  // entry runs (its site stands open) or the frames run out.
  void PlayUntilStoryRuns(StoryEntry& entry) {
    PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    for (int frame = 0; entry.mStatus != STORY_RUNNING && frame < 20000; ++frame) {
      Play(1);
      ReadDueStoryCards();
      if (GameClock::StoredLevel() != 5) PostUIEvent(UIEvent{SET_GAME_SPEED, 5}, 1);
    }
  }
  // The deferred new game through its loading frame; the opening cutscene
  // that it starts is skipped with Escape, as a player in a hurry does
  // (the scene then waits in the background for the true mission).
  static void LoadingFrame() {
    ASSERT_EQ(DeferredEvent::Get().State(), 1);
    ASSERT_TRUE(DeferredEvent::Get().Arm());
    EXPECT_FALSE(DeferredEvent::Get().Poll());
    SkipCutscenesWithEscape();
  }
  // Escape while a cutscene may be skipped, through the game's own input.
  static void SkipCutscenesWithEscape() {
    SetInputReceiver(&InputEvent);
    for (int i = 0; i < 10 && CanSkipCutscene(); ++i) {
      InputTranslate(fw::WM_KEYDOWN, fw::WParam(fw::VK_ESCAPE), 1);
      InputTranslate(fw::WM_KEYUP, fw::WParam(fw::VK_ESCAPE), 1);
    }
  }

  NullScreen mScreen;
  std::unique_ptr<UIRoot> mRoot;
  std::unique_ptr<Main> mMain;
  std::unique_ptr<FXMgr> mEffects;
  uint32_t mNow = 1000;
  std::set<std::string> mAnswered;  // the story cards read so far
  bool mTutorialSwitch = true;
};
