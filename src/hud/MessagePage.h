#pragma once
// The message page (page 27 of the big panel, screen 42): the message last
// shown, in the form its type asks for (one of seven layouts, only that one
// visible), revealed page by page by a typewriter, its choices fading in
// once the last page has been read. The page holds the message as the last
// message ("gLastMessage"); showing it marks it seen, and reading its last
// page marks it resolved, so that its card leaves the event stack once the
// page closes. A message shown again after it was read to its end opens at
// its closing text. The developer command FORM_TYPE overrides the form.

#include <string>
#include <vector>

#include "gui/pages/ProtoPage.h"

class EventMessage;
using TextPage = std::vector<std::string>;
using TextPageList = std::vector<TextPage>;
class UIExitButton;
class UIMessageForm;

// A closing message's banner texts from its caption, split at the first
// blank into the faction's name and the banner line; "Volgar" and
// "Vanquished" for a caption without a blank.
struct ResultBannerTexts {
  std::string faction, line;
};
ResultBannerTexts SplitBannerCaption(const std::string& caption);

class UIMessage : public ProtoPage {
 public:
  static constexpr int kSlot = 27;
  static constexpr int kForms = 7;

  UIMessage();
  ~UIMessage() override;
  static UIMessage* Get();

  bool IsAvailable() override { return true; }
  // Makes the message the shown one and fills every form from it.
  void SetMessage(EventMessage* message);
  void ShowMessage(EventMessage* message) { SetMessage(message); }
  // The shown message's body replaced by this text (a battle report built
  // after the message was shown), paged again, the page kept.
  void ReplaceBody(const std::string& body);
  void Draw(const Vec2& position) override;
  // Enter, Space and Q step forward; 1 and 2 choose the first or second
  // option while its row shows; other keys as on every page.
  void OnKey(int key) override;
  // The portrait of the shown message's speaker, from the icon sheet.
  void GetSelection(bool& valid, int& id, int& kind) override;
  // Steps forms 1 to 6: 1 forward, -1 back, -2 replay.
  void StepForms(int step);
  // What the reader has seen of the shown message reaches it.
  void SettleShown();
  // The form type in force for the shown message, -1 without one.
  int ShownFormType() const;
  UIMessageForm* Form(int type) const;
  UIMessageForm* VisibleForm() const;
  // The body's pages of display lines, as the visible form splits them.
  const TextPageList& Pages() const;
  UIExitButton* ExitButton() const { return mExit; }
  void MarkBodyDirty();

  int mPortraitRow = -1;
  std::string mBody, mClosing;

 private:
  void PlaceExitButton();

  UIMessageForm* mForms[kForms] = {};
  UIExitButton* mExit = nullptr;
};

// The chosen option (0-based) goes to the message on the page.
void ChooseEventOption(int choice);
// Hides the panel; the message on the page, when it was open, gets -1.
void CloseMessagePage();
// The form type that replaces every message's own while 0 or more.
void SetFormTypeOverride(int value);
int FormTypeOverride();
// The body list of form 0 is laid out again.
void MarkMessageListDirty();
