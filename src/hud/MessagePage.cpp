/*
 * Runs the page that shows one event message through seven alternative forms. SetMessage stores
 * the message in the shared LastMessage record, holds a reference to it there and fills all the
 * forms; the other methods read it back from that record, not from the page. ShownFormType picks
 * the form in force, and stepping and settling go to that form alone. Choosing an option or
 * closing the open page settles the visible form before the message gets its OnChoice call.
 */
#include "hud/MessagePage.h"

#include <algorithm>

#include "app/clock/GameClock.h"
#include "events/messages/EventMessage.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/TopBar.h"
#include "screens/MessageForm.h"

namespace {

UIMessage* gPage = nullptr;
int gFormOverride = -1;

EventMessage* Shown() { return LastMessage().message; }

bool PageOpen() {
  const HUD* hud = HUD::Get();
  return hud && hud->GetBigPanel() && hud->GetBigPanel()->visible && hud->CurrentScreenIndex() == HUD::kMessage;
}

}  // namespace

void SetFormTypeOverride(int value) { gFormOverride = value; }
int FormTypeOverride() { return gFormOverride; }

UIMessage::UIMessage() {
  gPage = this;
  mPageId = kSlot;
  for (int i = 0; i < kForms; ++i) AddChild(mForms[i] = new UIMessageForm(i));
  mExit = new UIExitButton;
  mExit->visible = false;
  AddChild(mExit);
  // The record can outlive a page, so a new page fills its forms from the message already held
  // there.
  if (EventMessage* current = Shown()) SetMessage(current);
}

UIMessage::~UIMessage() {
  // A page built later has put itself in gPage, and destroying the older one must not clear that.
  if (gPage == this) gPage = nullptr;
}

UIMessage* UIMessage::Get() { return gPage; }

int UIMessage::ShownFormType() const {
  const EventMessage* m = Shown();
  if (!m) return -1;
  // The range check covers the override too: an override of 9 gives -1, and no form is visible.
  const int type = gFormOverride >= 0 ? gFormOverride : m->Form();
  return type >= 0 && type < kForms ? type : -1;
}

UIMessageForm* UIMessage::Form(int type) const { return type >= 0 && type < kForms ? mForms[type] : nullptr; }
UIMessageForm* UIMessage::VisibleForm() const { return Form(ShownFormType()); }

void UIMessage::SetMessage(EventMessage* m) {
  if (!m) return;
  HeldMessage& last = LastMessage();
  if (m != last.message) {
    // The new message gains its reference before the old one loses its own. Showing the same
    // message again skips this block, so its count stays as it was.
    m->AddRef(last.tag);
    if (last.message) RefCount::Release(last.message, last.tag);
    last.message = m;
  }
  GameClock::CancelFastTime();
  // A message read to its end before opens at its closing text.
  if (m->mSeen && m->IsResolved()) m->mReviewed = true;
  m->OnShown();
  // Set only after the test above, which must see whether an earlier showing had marked the
  // message.
  m->mSeen = true;
  mPortraitRow = m->Speaker();
  mBody = m->Body();
  mClosing = m->Extra();
  for (UIMessageForm* form : mForms) form->Fill(*m);
  // Form 0 shows its whole body at once: it is read as it opens.
  if (ShownFormType() == 0) SettleShown();
}

void UIMessage::ReplaceBody(const std::string& body) {
  EventMessage* m = Shown();
  if (!m) return;
  mBody = body;
  for (UIMessageForm* form : mForms) {
    form->mBody = body;
    // The pages cut from the old text are dropped in every form, not just the visible one, since
    // the form type can change while the message stays.
    form->mPagesMade = false;
    form->mBodyPages.clear();
    form->mClosingPages.clear();
  }
  MarkBodyDirty();
  // At least 1, so that the clamp's upper bound never falls below 0. A reader on page index 4 of a
  // text that now has two pages lands on index 1.
  const int count = std::max<int>(1, int(Pages().size()));
  m->mPage = std::clamp(m->mPage, 0, count - 1);
}

const TextPageList& UIMessage::Pages() const {
  // With no form in force, form 1 does the paging, so there is a list to return a reference to.
  UIMessageForm* form = VisibleForm() ? VisibleForm() : mForms[1];
  return form->BodyPages();
}

void UIMessage::MarkBodyDirty() {
  if (UIMessageForm* form = mForms[0]) form->RelayoutBody();
}

void MarkMessageListDirty() {
  if (UIMessage* page = UIMessage::Get(); page && LastMessage().message) page->MarkBodyDirty();
}

void UIMessage::SettleShown() {
  EventMessage* m = Shown();
  if (UIMessageForm* form = VisibleForm(); form && m) form->Settle(*m);
}

void UIMessage::StepForms(int step) {
  EventMessage* m = Shown();
  if (!m) return;
  // Only the visible form's page count and reveal decide for the message;
  // the others follow its page without touching it.
  UIMessageForm* visible = VisibleForm();
  // Form 0 has its whole body on view from the start and takes no steps.
  if (visible && visible->mType != 0) visible->Step(step, m);
}

void UIMessage::OnKey(int key) {
  if (key == 13 || key == ' ' || key == 'Q') {
    StepForms(1);
    return;
  }
  if (key == '1' || key == '2') {
    const UIMessageForm* form = VisibleForm();
    // The key is turned into a 0-based option, '1' into 0, and is swallowed when that row is not
    // showing.
    if (form && form->RowShown(key - '1')) ChooseEventOption(key - '1');
    return;
  }
  ProtoPage::OnKey(key);
}

void UIMessage::GetSelection(bool& valid, int& id, int& kind) {
  valid = true;
  id = Shown() ? mPortraitRow : -1;
  kind = -1;
}

void UIMessage::PlaceExitButton() {
  const int type = ShownFormType();
  const UIMessageForm* form = VisibleForm();
  mExit->visible = type >= 0 && type <= 2 && form;
  if (!mExit->visible) return;
  const UIRect* main = form->mMain;
  // The button's right edge lands 61 units beyond the main rectangle's: with x 100, width 600 and
  // a 40 wide button, x is 721 and the edge 761.
  mExit->x = main->x + main->width + 64 - 4 + 1 - mExit->width;
  mExit->y = main->y - 23 - mExit->height / 2;
  if (type == 1 || type == 2) mExit->x += 160, mExit->y += 138;
  // (Type 0 would stand another 120 higher, over the top bar and off a
  // 720-pixel screen with this skin, whose long form is no taller than the
  // others: it stays beside the form's top.)
  // Never off the screen, whatever the skin's backdrop size.
  mExit->y = std::max(mExit->y, 0.0f);
  mExit->x = std::min(mExit->x, width - mExit->width);
}

void UIMessage::Draw(const Vec2&) {
  const int type = ShownFormType();
  // Visibility is decided anew at each draw, so a changed override takes effect without a new
  // SetMessage. Type -1 hides all forms.
  for (int i = 0; i < kForms; ++i) mForms[i]->visible = i == type;
  PlaceExitButton();
}

ResultBannerTexts SplitBannerCaption(const std::string& caption) {
  // Only the first blank splits: "Red Clan Beaten" gives "Red" and "Clan Beaten".
  const size_t blank = caption.find(' ');
  if (blank == std::string::npos) return {"Volgar", "Vanquished"};
  return {caption.substr(0, blank), caption.substr(blank + 1)};
}

void ChooseEventOption(int choice) {
  EventMessage* m = Shown();
  if (!m) return;
  // Settling comes first, so the message knows what was read before it handles the choice.
  if (UIMessage* page = UIMessage::Get()) page->SettleShown();
  m->OnChoice(choice);
}

void CloseMessagePage() {
  // Asked before the panel is hidden, because the answer depends on the panel being visible and on
  // the current screen.
  const bool open = PageOpen();
  if (open)
    if (UIMessage* page = UIMessage::Get()) page->SettleShown();
  if (HUD* hud = HUD::Get()) hud->ShowScreen(-1);
  ResumeBattleAfterMessage();
  if (open)
    if (EventMessage* message = Shown()) message->OnChoice(-1);
}
