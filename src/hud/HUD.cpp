#include "hud/HUD.h"

#include <algorithm>
#include <utility>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "gui/pages/ProtoPage.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/TextServices.h"
#include "gui/widgets/Story.h"
#include "gui/widgets/Tooltip.h"
#include "gui/widgets/UIButton.h"
#include "hud/BigPanel.h"
#include "hud/Fireteams.h"
#include "hud/HudAtlas.h"
#include "hud/MessagePage.h"
#include "hud/ShellLinks.h"
#include "hud/TacticalUI.h"
#include "hud/TitleEffects.h"
#include "hud/TopBar.h"
#include "hud/UIEventList.h"
#include "render/screen/GfxRoot.h"
#include "render/screen/ScreenDraw.h"
#include "screens/QuickAdvance.h"

namespace {

HUD* gHud = nullptr;
int gLastKey = 0;
bool gAdvanceFlag = false;
float gSkipSlide = 0.0f;
int gSeenW = -1, gSeenH = -1;
bool gSmallerFrame = false;
bool gShowButtons = true;

bool IsPageIndex(int index) { return index >= HUD::kFirstPage && index <= HUD::kLastPage; }

void DeleteChildren(UIRect& element) {
  while (!element.children.empty()) {
    UIRect* child = element.children.back();
    element.RemoveChild(child);
    delete child;
  }
}

bool CutscenePlaying() { return IsCutsceneBlocking(); }

}  // namespace

// The message page is up with a message not yet resolved.
bool MessageAwaitsChoice() {
  const HUD* hud = HUD::Get();
  const EventMessage* last = LastMessage().message;
  return hud && hud->GetBigPanel()->visible && hud->CurrentScreenIndex() == HUD::kMessage && last &&
         !last->IsResolved();
}

bool CanAdvanceToEvent() {
  if (MessageAwaitsChoice()) return false;
  if (IsCutsceneBlocking()) return false;
  // Battle: false while the current arena's cutscene-stage flag is set;
  // The panel editor holds the event queue while it is open.
  return !GUIRenderer::Get().IsActive();
}

bool IsCurrentPage(int pageId) {
  const ProtoPage* page = HUD::Get() ? HUD::Get()->CurrentScreen() : nullptr;
  return page && page->mPageId == pageId;
}

HUD::HUD() {
  gHud = this;
  descend = true;
  mScreen = -1;
  mMenu = nullptr;
  mGameLayer = nullptr;
  mTactical = nullptr;
  mDummyControls = nullptr;
  mReturnMenu = -1;
  Build();
  // The renderer's root runs the HUD's frame step in its seat, after the
  // notifications and world labels and before the UI's mouse step.
  if (GfxRoot* root = GfxRoot::Get()) root->Seat(GfxRoot::FRAME_HUD) = [](float) {
    if (HUD* hud = HUD::Get()) hud->Update();
  };
}

HUD::~HUD() {
  HeldMessage& last = LastMessage();
  if (EventMessage* message = std::exchange(last.message, nullptr)) RefCount::Release(message, last.tag);
  // An entry still typing into the rename field ends with it.
  if (CModalMgr* modal = CModalMgr::Get(); modal && modal->Target() == &mRename) modal->BeginEdit(nullptr);
  if (gHud == this) gHud = nullptr;
  SetCurrentPage(nullptr);
  if (GfxRoot* root = GfxRoot::Get()) root->Seat(GfxRoot::FRAME_HUD) = nullptr;
}

HUD* HUD::Get() { return gHud; }

int HUD::LastKey() { return gLastKey; }
bool HUD::AdvanceFlag() { return gAdvanceFlag; }
float HUD::SkipSlide() { return gSkipSlide; }
bool HUD::SmallerFrame() { return gSmallerFrame; }
void HUD::SetSmallerFrame(bool on) { gSmallerFrame = on; }
bool HUD::ShowButtons() { return gShowButtons; }
void HUD::SetShowButtons(bool on) { gShowButtons = on; }

bool HUD::IsBigPanelVisible() const { return mBigPanel && mBigPanel->visible; }
bool HUD::IsPopupVisible() const { return mPopupMenu && mPopupMenu->visible; }
void HUD::HidePopupMenu() {
  if (mPopupMenu) mPopupMenu->visible = false;
}

void HUD::Build() {
  const float w = float(UIScreenSize.w), h = float(UIScreenSize.h);
  SetRect(0, 0, w, h);
  const int shown = mMenu ? mMenu->Index() : -1;
  mMenu = nullptr;
  SetCurrentPage(nullptr);  // the pages go with the old big panel
  // Nothing reaches the old panel while its pages are deleted.
  mBigPanel = nullptr;
  mPopupMenu = nullptr;
  DeleteChildren(*this);

  mGameLayer = new UIRect;
  mGameLayer->SetRect(0, 0, w, h);
  AddChild(mGameLayer);
  HudAtlas::Build();
  // Icon 364 of the markup is drawn as its drifting puffs; every other icon
  // is its atlas sprite.
  GetTextServices().mDrawAtlasSprite = [](int n, float x, float y, float w, float h) {
    if (n == kPuffIcon)
      DrawPuffIcon(Vec2{x, y}, Vec2{w, h});
    else
      HudAtlas::Draw(n, Vec2{x, y}, Vec2{w, h});
  };
  GetTextServices().mSetTooltip = [](int id, int argument, const float* rect) {
    if (HUD* hud = HUD::Get()) hud->Tooltip().Ask(id, argument, rect);
  };

  for (int i = 0; i < Menu::COUNT; ++i) {
    mMenus[i] = new Menu(i);
    mMenus[i]->SetRect(0, 0, w, h);
    mMenus[i]->visible = false;
    AddChild(mMenus[i]);
  }

  mBigPanel = new BigPanel;
  mBigPanel->hitTestable = true;
  if (gSmallerFrame)
    mBigPanel->SetRect((w - 1024) * 0.5f, (h - 768) * 0.5f, 1024, 768);
  else
    mBigPanel->SetRect(0, 0, w, h);
  mBigPanel->visible = mScreen != -1;
  mGameLayer->AddChild(mBigPanel);
  SetCurrentPage(CurrentScreen());

  mTopBar = new TopBar;
  mTopBar->SetRect(0, 0, w, 32);
  mTopBar->hitTestable = false;
  mGameLayer->AddChild(mTopBar);
  // The debug bar, the top bar's size, runs the battle layer from its draw,
  // before the tactical controls place their choosers by it.
  auto* debugBar = new DebugBar;
  debugBar->SetRect(0, 0, w, 32);
  mGameLayer->AddChild(debugBar);
  mTactical = new TacticalUI;
  mTactical->SetRect(0, 0, w, h);
  mTactical->visible = false;
  mGameLayer->AddChild(mTactical);

  mHelpButton = new UITopButton(360, TAP_SHOW_HELP, 0);
  mHelpButton->mTooltip = {51, -1};
  mHelpButton->visible = false;
  mGameLayer->AddChild(mHelpButton);
  mDummyControls = new DummyCombatControls;
  mDummyControls->SetRect(0, 0, 0, 0);
  mDummyControls->visible = false;
  AddChild(mDummyControls);

  mSkipButton = new UIButton("Skip", SKIP_CUTSCENE, 0);
  mSkipButton->mLargeText = true;
  mSkipButton->mDoubleText = true;
  mSkipButton->visible = false;
  AddChild(mSkipButton);
  auto* events = new UIEvents;
  events->SetRect(0, 0, w, h);
  mGameLayer->AddChild(events);
  mPopupMenu = new UIPopupMenu;
  mPopupMenu->visible = false;
  mGameLayer->AddChild(mPopupMenu);

  const int keepReturn = mReturnMenu;
  ShowMenu(shown);
  mReturnMenu = keepReturn;
  ShowStoryPage();
}

ProtoPage* HUD::CurrentScreen() const {
  if (!IsPageIndex(mScreen) || !mBigPanel) return nullptr;
  return mBigPanel->Page(mScreen - kFirstPage);
}

void HUD::ShowScreen(int index) {
  const int old = mScreen;
  if (index == -1) {
    mBigPanel->visible = false;
  } else {
    if (index != old && old < 0 && index > 0) {
      if (const auto stop = GetShellLinks().stopTestCues) stop();
    }
    HidePopupMenu();
    mBigPanel->visible = true;
  }
  mScreen = index;
  SetCurrentPage(CurrentScreen());
  if (index == old) return;
  if (IsPageIndex(old)) SetPageDirty();
  // A page replaced by a screen without one, or by nothing when the big
  // panel closes, runs no close operation but hears that it went away.
  if (IsPageIndex(old) && !IsPageIndex(index))
    if (ProtoPage* page = mBigPanel->Page(old - kFirstPage)) page->OnPanelClosed();
  if (IsPageIndex(index)) {
    if (IsPageIndex(old))
      if (ProtoPage* page = mBigPanel->Page(old - kFirstPage)) page->OnClose();
    if (ProtoPage* page = mBigPanel->Page(index - kFirstPage)) {
      PostUIEvent(UIEvent{PROTO_ACTIVATED, index - kFirstPage}, -1);
      page->OnOpen();
    }
  }
  PageSelection& selection = GetPageSelection();
  if (selection.mKind == SEL_SLOT) selection.mKind = SEL_NONE;
  selection.mChanged = true;
}

bool HUD::CloseScreen() {
  const bool wasShown = mBigPanel->visible;
  if (mScreen == 9 && ShellGameStopped()) {
    StartStory(nullptr);  // the story sequence is cleared
    ShowMenu(Menu::BARE5);
    mReturnMenu = Menu::MAIN;
  } else {
    ShowScreen(-1);
  }
  return wasShown;
}

void HUD::ShowMenu(int index) {
  mReturnMenu = mMenu ? mMenu->Index() : -1;
  mMenu = MenuPanel(index);
  if (mMenu) mMenu->Fill();
  for (Menu* panel : mMenus)
    if (panel) panel->visible = panel == mMenu;
  if (mGameLayer) mGameLayer->visible = mMenu == nullptr;
  if (index == Menu::MAIN)
    if (const auto stream = GetShellLinks().streamCue) stream(10, false, true);
}

void HUD::ShowMenuReturnTo(int index, int returnTo) {
  ShowMenu(index);
  mReturnMenu = returnTo;
}

void HUD::ToggleMenu() {
  if (!mMenu)
    ShowMenu(Menu::INGAME);
  else if (mMenu->Index() == Menu::MAIN)
    return;
  else if (mMenu->Index() == Menu::INGAME)
    ShowMenuReturnTo(-1, -1);
  else
    ShowMenu(mReturnMenu);
}

void HUD::OnKey(int key) {
  // In battle a digit over a crew row of the squad bars regroups it.
  if (key >= '1' && key <= '8' && mTactical && mTactical->visible) FireteamDrag::Get().pendingKey = key;
  ProtoPage* page = CurrentScreen();
  if (page) {
    page->OnKey(key);
  } else if (key == 'Q') {
    // Nothing while the live arena holds a battle.
    if (!LiveBattleShown() && CanAdvanceToEvent()) QuickAdvance();
    gLastKey = key;
    return;
  }
  if (key == 13) OnAdvanceInput(false);
  gLastKey = key;
}

void HUD::OnAdvanceInput(bool click) {
  if (const TutorialMgr* tutorial = TutorialMgr::Get(); tutorial && tutorial->IsTipShowing()) return;
  EventScheduler::Get().mCountdown = 0.0f;
  // Cameras: with the big panel shown, a running location-camera transition ends at once;
  gAdvanceFlag = true;
  if (click || mBigPanel->visible || CutscenePlaying() || LiveBattleShown()) return;
  QuickAdvance();
}

void HUD::StepSkipButton() {
  const bool armed = CutscenePlaying() && mScreen == -1 && !mMenu;
  if (!armed) gAdvanceFlag = false;
  const float step = 2.0f * GameClock::FrameDelta();
  gSkipSlide = std::clamp(gSkipSlide + ((armed && gAdvanceFlag) ? step : -step), 0.0f, 1.0f);
  const float v = gSkipSlide;
  mSkipButton->SetRect(width - (1 - (1 - v) * (1 - v)) * 100, height - 50, 80, 50);
  mSkipButton->visible = v > 0.01f;
}

void HUD::Update() {
  if (UIScreenSize.w != gSeenW || UIScreenSize.h != gSeenH) {
    gSeenW = UIScreenSize.w;
    gSeenH = UIScreenSize.h;
    Build();
  }
  ShowScreen(mScreen);
  // The requests of the last frame's draw meet the pointer's rest delay.
  float mx = 0, my = 0;
  if (!GetTextServices().mMouse || !GetTextServices().mMouse(mx, my)) mx = my = -1;
  mTooltip.Track(mx, my);
  StepSkipButton();
  if (mDummyControls) mDummyControls->visible = DummyCombatControls::IsShown();
  UIEvents::UpdateActive();
}

void HUD::DrawBackdrop(uint32_t colour) {
  if (colour == 0xFFFFFFFFu && mMenu) {
    const int index = mMenu->Index();
    if (index == Menu::MAIN || index == Menu::INGAME) {
      const TitleVariant& variant = GetTitleVariant();
      ::DrawBackdrop(variant.background, variant.drawMode, 0xFFFFFFFFu);
    } else {
      ::DrawBackdrop("GUI/Shady.png", 7, index == Menu::HELP ? 0xFF444444u : 0xFFFFFFFFu);
    }
    return;
  }
  ::DrawBackdrop("GUI/Shady.png", 7, colour);
}

void HUD::Draw(const Vec2&) {
  mTopBar->Layout();
  const bool scavenge = mScreen == kScavenge;
  const bool openMessage = mScreen == kMessage && mBigPanel->visible && LastMessage().message;
  mHelpButton->visible = !mTopBar->visible && (scavenge || openMessage);
  mHelpButton->SetRect(width - mHelpButton->width - 8, 8, mHelpButton->width, mHelpButton->height);
  if (mMenu) {
    DrawBackdrop(0xFFFFFFFFu);
  } else {
    // World map: the world-map view's overlay slot is drawn;
  }
  // Tweaks: "Font.UseSDF" on key 48 sets the renderer's signed-distance-field font switch;
}
