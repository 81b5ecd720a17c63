#pragma once
// The message page (BigPanel screen 42): the message last shown, with its
// tag, title and date, its body a page of four lines at a time, and its
// choices once the last page is reached (a "Next" button before that). The
// page holds the message as the last message ("gLastMessage"); showing it
// marks it seen, and reaching its last page marks it resolved, so that its
// card leaves the event stack once the page closes.
//
// Of the seven layouts the message kinds name, the page draws one for the
// first six; the speaker's name and title and the portrait wait for the
// speaker table. The long, chat and result layouts carry the red X at the
// frame's top right, which closes the page without a choice (a report has
// none to make). A campaign's closing message (the seventh) shows the
// faction's banner over the banner line instead of its body.

#include <string>
#include <vector>

#include "gui/tree/UIRect.h"

class EventMessage;
class UIButton;
class UIExitButton;

// A closing message's banner texts from its caption, split at the first
// blank into the faction's name and the banner line; "Volgar" and
// "Vanquished" for a caption without a blank.
struct ResultBannerTexts {
  std::string faction, line;
};
ResultBannerTexts SplitBannerCaption(const std::string& caption);

class UIMessage : public UIRect {
 public:
  UIMessage();
  ~UIMessage() override;
  static UIMessage* Get();

  void ShowMessage(EventMessage* message);
  // The shown message's body replaced by this text, paged again, the page
  // kept where it was (as far as the new pages reach).
  void ReplaceBody(const std::string& body);
  void Draw(const Vec2& position) override;
  // The body's next and previous page; the last page resolves the message.
  void NextPage();
  void PrevPage();
  // The body's pages of display lines.
  const std::vector<std::vector<std::string>>& Pages() const { return mPages; }
  // The red X of the layouts that have one.
  UIExitButton* ExitButton() const { return mExit; }

 private:
  void ShowPage(int page);
  void LayoutButtons();
  void PlaceExitButton();

  void DrawResultForm();

  std::vector<std::vector<std::string>> mPages;
  std::vector<UIButton*> mButtons;
  UIExitButton* mExit = nullptr;
  // The closing form: seconds it has been shown, the faction row and the
  // two banner texts.
  float mShownTime = 0;
  int mBannerFaction = -1;
  ResultBannerTexts mBanner;
};

// The chosen option (0-based) goes to the message on the page.
void ChooseEventOption(int choice);
// Hides the panel; the message on the page, when it was open, gets -1.
void CloseMessagePage();
