#pragma once
// The root of everything drawn over the scene: the ten menu panels, the big
// panel that hosts the strategy pages, the top bar and the Skip button. It
// decides which screen (page of the big panel) and which menu panel show; a
// menu is up exactly when the current menu panel is not null.
//
// Screens: -1 none; 15 + page id for the 29 page slots; 45 and up the extra
// pages; 9, 13 and 14 show the big panel with no page.

#include "gui/tree/UIRect.h"
#include "hud/Menu.h"
#include "hud/RenameField.h"
#include "hud/TooltipRequest.h"

class BigPanel;
class DummyCombatControls;
class TacticalUI;
class TopBar;
class UIButton;
class UIPopupMenu;
class UITopButton;
class ProtoPage;

class HUD : public UIRect {
 public:
  enum : int { kFirstPage = 15, kLastPage = 43, kFirstExtra = 45, kScavenge = 40, kMessage = 42 };

  HUD();
  ~HUD() override;
  static HUD* Get();

  void Build();
  void Draw(const Vec2& position) override;
  void Update();

  void ShowScreen(int index);
  // Closes the open screen; returns whether the big panel was showing.
  bool CloseScreen();
  void ShowMenu(int index);
  void ShowMenuReturnTo(int index, int returnTo);
  // The shell's menu key.
  void ToggleMenu();
  void OnKey(int key);
  void OnAdvanceInput(bool click);
  // Menu backdrop for screens of their own; -1 picks it by the open panel.
  void DrawBackdrop(uint32_t colour);

  bool IsMenuOpen() const { return mMenu != nullptr; }
  bool IsBigPanelVisible() const;
  // A menu panel is up or the big panel is shown: the camera takes no
  // mouse, wheel or pan input and its jitter calms.
  bool HoldsInput() const { return IsMenuOpen() || IsBigPanelVisible(); }
  // The context popup: on the game layer, hidden at the start and whenever
  // a screen opens or a command is taken.
  bool IsPopupVisible() const;
  void HidePopupMenu();
  // Developer switches: the smaller frame centres the big panel at
  // 1024 x 768 on the next Build; the show-buttons switch (on at start)
  // unbinds texture stage 0 after the battle layer's draw.
  static bool SmallerFrame();
  static void SetSmallerFrame(bool on);
  static bool ShowButtons();
  static void SetShowButtons(bool on);
  Menu* CurrentMenu() const { return mMenu; }
  Menu* MenuPanel(int index) const { return (index >= 0 && index < Menu::COUNT) ? mMenus[index] : nullptr; }
  int CurrentScreenIndex() const { return mScreen; }
  // The page of the current screen, null for screens without one.
  ProtoPage* CurrentScreen() const;
  int ReturnMenu() const { return mReturnMenu; }
  void SetReturnMenu(int index) { mReturnMenu = index; }
  BigPanel* GetBigPanel() const { return mBigPanel; }
  TopBar* GetTopBar() const { return mTopBar; }
  UIRect* GameLayer() const { return mGameLayer; }
  TacticalUI* Tactical() const { return mTactical; }
  DummyCombatControls* DummyControls() const { return mDummyControls; }
  UIButton* SkipButton() const { return mSkipButton; }
  UIPopupMenu* PopupMenu() const { return mPopupMenu; }
  UITopButton* HelpButton() const { return mHelpButton; }
  // Every element and text tag asking for a tooltip this frame comes here;
  // the last request of the frame wins. (-1, -1) clears it.
  void SetTooltip(int id, int argument) { mTooltip.Ask(id, argument, nullptr); }
  TooltipRequest& Tooltip() { return mTooltip; }
  const TooltipRequest& Tooltip() const { return mTooltip; }
  // The rename field's text-entry target.
  HUDTextControl& Rename() { return mRename; }

  // The last key given to OnKey; set by the advance input, read by Skip.
  static int LastKey();
  static bool AdvanceFlag();
  static float SkipSlide();

 private:
  void StepSkipButton();

  TopBar* mTopBar = nullptr;
  UITopButton* mHelpButton = nullptr;
  TooltipRequest mTooltip;
  Menu* mMenus[Menu::COUNT] = {};
  int mReturnMenu = -1;
  BigPanel* mBigPanel = nullptr;
  HUDTextControl mRename;
  UIButton* mSkipButton = nullptr;
  int mScreen = -1;
  Menu* mMenu = nullptr;
  UIRect* mGameLayer = nullptr;
  UIPopupMenu* mPopupMenu = nullptr;
  TacticalUI* mTactical = nullptr;
  DummyCombatControls* mDummyControls = nullptr;
};

// Whether the player may advance to the next event now (the top bar shows
// exactly then).
bool CanAdvanceToEvent();
// The page id's page, or null, through the HUD's big panel.
bool IsCurrentPage(int pageId);
