#pragma once
// One layout of the message page (form types 0 to 6): its skinned panels
// (title bars, portrait, date, option rows, page buttons), the message's
// text revealed page by page by a typewriter at 150 characters a second,
// option rows that fade in once the last page is read, and the steps that
// turn clicks, keys and the wheel into page turns. Drawing only animates
// the form: the message's own state changes in Step and Settle, which run
// on the player's input.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/tree/UIPanel.h"

class EventMessage;

// A page of display lines, and a message's pages (the message splitter's
// own types, events/pages/TextPages.h).
using TextPage = std::vector<std::string>;
using TextPageList = std::vector<TextPage>;
class UIExitButton;
class InterfaceScrollingText;

// A hit-testable icon that posts its event (code, argument) with the button.
class IcoButton : public UIRect {
 public:
  IcoButton(int32_t code, int32_t argument, int icon);
  void Draw(const Vec2& position) override;
  void OnClick(int button) override;
  Command GetEvent() override { return mEvent; }

  Command mEvent;
  int mIcon = -1;
};

class UIMessageForm : public UIPanel {
 public:
  // The named panels, by their index.
  enum Panel : int {
    kTitleSide = 0, kTitleTop = 1, kName = 2, kTitleMainCaps = 3, kTitleIco = 4, kTitleMainPanel = 5,
    kTitleSideFooter = 6, kLilIco = 7, kDate = 8, kPortraitOuter = 9,
    kOptionPanel = 10, kOptionTextBk = 13, kOption = 16, kOptionIco = 19,
    kClickPanel = 22, kPrevButton = 23, kNextButton = 24, kReplayButton = 25, kPanelCount = 26,
  };
  static constexpr int kRows = 3;
  // Characters that fade in behind the fully shown ones.
  static constexpr float kFadeChars = 32.0f;

  explicit UIMessageForm(int type);

  // Every field from the message (its texts, labels and choices); the
  // reveal starts about a quarter second later.
  void Fill(EventMessage& message);
  // Form 0's body list laid out again from the body text.
  void RelayoutBody();
  // Layout and animation of one frame, then the panels and the text.
  void Draw(const Vec2& position) override;
  void DrawOver() override;
  // A page step (1 forward, -1 back, -2 replay) on the message.
  void Step(int step, EventMessage* message);
  // What the reader has seen so far reaches the message: the furthest page,
  // and the last page once it is wholly shown.
  void Settle(EventMessage& message) const;

  // The body's pages (split on first use), the closing pages.
  const TextPageList& BodyPages();
  const TextPageList& ClosingPages();
  // The page shown now, null when none.
  const TextPage* ShownPage(const EventMessage& message);
  // The current page is wholly shown. Form 0, whose body is a list shown
  // whole, always is.
  bool Revealed(const EventMessage& message);
  // Row i shows: its label is not empty and its alpha is above 0.
  bool RowShown(int row) const;
  // The line of the page as drawn with the reveal: characters before the
  // position shown, the next 32 fading, the rest hidden; markup tags are
  // kept and count no characters.
  static std::string RevealLine(const std::string& line, float reveal);
  // Characters of a line, markup tags not counted.
  static int CountChars(const std::string& line);
  // The shader's fader for the form's fade value: 3f^2 - 2f^3 of it clamped to 0..1.
  static float FormFader(float fade);
  // How far the side title's panels move from their skin places: the
  // title's width in font 12 at 45 pixels; -7 for types 3 and 6, which hide it.
  static float SideTitleShift(int type, const std::string& title);
  // Alpha of row i with the option fade f and k rows shown up to and with it.
  static int RowAlpha(float fade, int k, int row);

  int mType;
  bool mRevealed = false;
  float mReveal = 0;
  float mFade = 0;
  float mOptionFade = 0;
  float mShown = 0;
  std::string mBody, mClosing;
  TextPageList mBodyPages, mClosingPages;
  bool mPagesMade = false;
  // The fade technique is pushed by Draw and popped by DrawOver.
  bool mFadeOpen = false;
  int mFaction = -1;
  std::string mBannerFaction, mBannerLine;
  int mSpeaker = -1;
  UIPanel* mPanels[kPanelCount] = {};
  UIRect* mMain = nullptr;
  UIPanel* mBackdrop = nullptr;
  UIPanel* mBackdropInner = nullptr;
  UIPanel* mPortrait = nullptr;
  UIPanel* mFullScreen = nullptr;
  IcoButton* mPageButtons[3] = {};
  InterfaceScrollingText* mBodyList = nullptr;

 private:
  UIPanel* AddSkin(int index, const char* skin);
  void PlaceFromSkin(UIRect* panel, const char* skin);
  void LayoutRows(float dt, EventMessage* message);
  // The page's lines with the typewriter, the prompt once it is read.
  void DrawText();
  // The click panel's rectangle in the form's coordinates.
  void ClickRect(float& x0, float& y0, float& x1, float& y1) const;
  bool HasSide() const { return mType <= 3 || mType == 5; }
  bool HasRows() const { return mType <= 2; }
};

// Lines at most 743 pixels wide in font 9 at 20 pixels appended to the
// list; an empty text appends one empty line.
void WrapMessageText(std::vector<std::string>& lines, const std::string& text);
