#include "hud/MessagePage.h"

#include <algorithm>

#include "app/clock/GameClock.h"
#include "battle/FactionTable.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "events/messages/EventMessage.h"
#include "events/pages/TextPages.h"
#include "events/scheduler/EventScheduler.h"
#include "events/screen/REvents.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/UIButton.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/BigPanel.h"
#include "hud/HUD.h"
#include "hud/TitleEffects.h"
#include "hud/TopBar.h"
#include "render/gfx/Gfx.h"
#include "strategy/calendar/GameCalendar.h"

namespace {

UIMessage* gPage = nullptr;
constexpr float kPageWidth = 743.0f;
constexpr float kLineHeight = 26.0f;

EventMessage* Shown() { return LastMessage().message; }

bool PageOpen() {
  const HUD* hud = HUD::Get();
  return hud && hud->GetBigPanel() && hud->GetBigPanel()->visible && hud->CurrentScreenIndex() == HUD::kMessage;
}

// The page's frame: the text column's left edge and top, and where the
// buttons start.
struct PageFrame {
  float left, top, buttons;
};
PageFrame Frame() {
  const float w = float(UIScreenSize.w), h = float(UIScreenSize.h);
  const float left = std::max(20.0f, (w - kPageWidth) / 2 - 20.0f);
  const float top = std::max(60.0f, h / 2 - 200.0f);
  return {left, top, top + 60.0f + 4 * kLineHeight + 30.0f};
}

}  // namespace

UIMessage::UIMessage() {
  gPage = this;
  hitTestable = false;
  visible = false;
  mExit = new UIExitButton;
  mExit->visible = false;
  AddChild(mExit);
}

UIMessage::~UIMessage() {
  if (gPage == this) gPage = nullptr;
}

UIMessage* UIMessage::Get() { return gPage; }

void UIMessage::ShowMessage(EventMessage* message) {
  if (!message) return;
  HeldMessage& last = LastMessage();
  if (message != last.message) {
    message->AddRef(last.tag);
    if (last.message) RefCount::Release(last.message, last.tag);
    last.message = message;
  }
  if (message->mSeen && message->IsResolved()) message->mReviewed = true;
  message->mSeen = true;
  message->OnShown();
  SplitTextPages(mPages, message->Body());
  mShownTime = 0;
  mBannerFaction = -1;
  if (message->Form() == kFormCutsceneFinal) {
    // The closing message's caption is its title.
    mBanner = SplitBannerCaption(message->Title());
    mBannerFaction = FactionFromName(mBanner.faction);
    mBanner.faction = ToUpper(mBanner.faction);
    mBanner.line = ToUpper(mBanner.line);
  }
  visible = true;
  ShowPage(0);
}

void UIMessage::ReplaceBody(const std::string& body) {
  EventMessage* message = Shown();
  if (!message) return;
  SplitTextPages(mPages, body);
  ShowPage(message->mPage);
}

void UIMessage::ShowPage(int page) {
  EventMessage* message = Shown();
  if (!message) return;
  const int count = std::max<int>(1, static_cast<int>(mPages.size()));
  page = std::clamp(page, 0, count - 1);
  message->mPage = page;
  message->mFurthestPage = std::max(message->mFurthestPage, page);
  if (page == count - 1) message->mResolved = true;
  LayoutButtons();
}

void UIMessage::NextPage() {
  if (EventMessage* message = Shown()) ShowPage(message->mPage + 1);
}

void UIMessage::PrevPage() {
  if (EventMessage* message = Shown()) ShowPage(message->mPage - 1);
}

void UIMessage::LayoutButtons() {
  for (UIButton* button : mButtons) {
    RemoveChild(button);
    delete button;
  }
  mButtons.clear();
  EventMessage* message = Shown();
  if (!message) return;
  const int count = std::max<int>(1, static_cast<int>(mPages.size()));
  if (message->mPage < count - 1) {
    mButtons.push_back(new UIButton("Next", EVENT_NEXT_PAGE, 0));
  } else {
    for (int i = 0; i < message->ChoiceCount(); ++i)
      mButtons.push_back(new UIButton(message->ChoiceLabel(i), EVENT_CHOICE, i));
  }
  // The closing form's banner fills the middle: its choices stand below it.
  const bool closing = message->Form() == kFormCutsceneFinal;
  const float left = closing ? float(UIScreenSize.w) / 2 - 180 : Frame().left;
  float y = closing ? float(UIScreenSize.h) / 2 + 160 : Frame().buttons;
  for (UIButton* button : mButtons) {
    button->hitTestable = true;
    button->SetRect(left, y, 360, 32);
    y += 40.0f;
    AddChild(button);
  }
  PlaceExitButton();
}

void UIMessage::PlaceExitButton() {
  const EventMessage* message = Shown();
  mExit->visible = message && message->Form() <= kFormResult;
  // Beside the frame's top right, the X (the button's lower half) level
  // with the frame's top edge.
  const PageFrame frame = Frame();
  mExit->x = frame.left + kPageWidth + 64;
  mExit->y = frame.top - 52;
}

ResultBannerTexts SplitBannerCaption(const std::string& caption) {
  const size_t blank = caption.find(' ');
  if (blank == std::string::npos) return {"Volgar", "Vanquished"};
  return {caption.substr(0, blank), caption.substr(blank + 1)};
}

void UIMessage::DrawResultForm() {
  const FactionRow* row = FactionTable::Row(mBannerFaction);
  const uint32_t colour = row ? (row->mColour | 0xFF000000u) : GetUIColour(4);
  DrawResultBanner(mShownTime, colour, row ? row->mIcon : -1, mBanner.faction, mBanner.line);
}

void UIMessage::Draw(const Vec2&) {
  EventMessage* message = Shown();
  if (!message) return;
  mShownTime += GameClock::RealFrameDelta();
  if (message->Form() == kFormCutsceneFinal) {
    DrawResultForm();
    return;
  }
  PlaceExitButton();
  const PageFrame frame = Frame();
  const float left = frame.left, top = frame.top;
  const float bottom = frame.buttons + 40.0f * float(std::max<size_t>(1, mButtons.size()));
  FillSolid(Vec2{left - 20, top - 20}, Vec2{kPageWidth + 80, bottom - top + 40}, 0xDD000000u);
  const TextStyle small(4, 0.0f), body(9, 20.0f);
  Gfx::SetColour(GetUIColour(3));
  const GameCalendar& calendar = GameCalendar::Get();
  DrawTextAt(message->Tag() + "  " + calendar.DateText(message->mDueDay), Vec2{left, top + 4}, small);
  Gfx::SetColour(GetUIColour(4));
  DrawTextAt(message->Title(), Vec2{left, top + 34}, TextStyle(9, 28.0f));
  Gfx::SetColour(0xFFFFFFFFu);
  float y = top + 60.0f + kLineHeight;
  const size_t page = static_cast<size_t>(std::max(0, message->mPage));
  if (page < mPages.size())
    for (const std::string& line : mPages[page]) {
      DrawTextAt(line, Vec2{left, y}, body);
      y += kLineHeight;
    }
  if (mPages.size() > 1) {
    Gfx::SetColour(GetUIColour(3));
    DrawTextAt(std::to_string(page + 1) + " / " + std::to_string(mPages.size()),
               Vec2{left + kPageWidth - 40, top + 4}, small);
  }
}

void ChooseEventOption(int choice) {
  if (EventMessage* message = Shown()) message->OnChoice(choice);
}

void CloseMessagePage() {
  const bool open = PageOpen();
  if (HUD* hud = HUD::Get()) hud->ShowScreen(-1);
  ResumeBattleAfterMessage();
  if (open)
    if (EventMessage* message = Shown()) message->OnChoice(-1);
}
