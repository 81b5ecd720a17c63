/*
 * Builds and draws the time controls in one of two forms, fixed at construction. The tactical bar
 * carries option and combat buttons, and its Draw lays them out anew each frame from the battle's
 * slide. The strategy bar carries the progress bar; its Draw centres it, and DrawOver then writes
 * the date, the day counter and the next-event line, using the cursor the constructor left after
 * the speed buttons. CampaignProgress supplies the fractions for both the progress bar and the
 * verdict in the progress text.
 */
#include "hud/TimeBar.h"

#include <algorithm>
#include <cmath>

#include "app/cameras/Easing.h"
#include "app/clock/GameClock.h"
#include "battle/RBattlefield.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "events/scheduler/EventScheduler.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/BalanceArc.h"
#include "hud/CombatButton.h"
#include "hud/HudAtlas.h"
#include "hud/HudTextPieces.h"
#include "hud/HudTexts.h"
#include "hud/TacticalUI.h"
#include "hud/TopBar.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"
#include "strategy/calendar/GameCalendar.h"
#include "strategy/links/CampaignLinks.h"
#include "worldmap/MissionBrief.h"
#include "worldmap/RWorldMap.h"

// Later rules override earlier ones. Speed buttons up to 2 light together while the level is 2 or
// less, so level 1 also lights button 2, but level 3 leaves button 2 at colour 3. Held time turns
// speed buttons from 2 up to colour 6, even a hovered one.
int TimeButtonColour(int code, int argument, bool hovered, int level, bool timeHeld) {
  const bool speed = code == SET_GAME_SPEED;
  const bool lit = (speed && level == argument) || hovered;
  int colour = (lit || (speed && level <= 2 && argument <= 2)) ? 5 : 3;
  if (speed && argument >= 2 && timeHeld) colour = 6;
  return colour;
}

TimeButton::TimeButton(int icon, int code, int argument) : UIPanel(nullptr, UIInsets{}), mIcon(icon) {
  mEvent = {code, argument};
  width = height = 24;
  mColour1 = mColour2 = GetUIColour(2);
  hitTestable = true;
}

int TimeButton::ColourIndex() const {
  return TimeButtonColour(mEvent.code, mEvent.argument, hover, GameClock::SpeedLevel(), GameClock::IsTimeHeld());
}

void TimeButton::Draw(const Vec2& position) {
  UIPanel::Draw(position);
  Gfx::SetColour(GetUIColour(ColourIndex()));
  // Snaps to the middle of a pixel: 10.7 becomes 10.5 and 11.2 becomes 11.5, so a sliding button
  // moves in whole pixels.
  HudAtlas::Draw(mIcon, Vec2{std::trunc(position.x) + 0.5f, std::trunc(position.y) + 0.5f}, Vec2{width, height});
}

DateParts SplitDate(const std::string& date) {
  DateParts parts;
  const size_t first = date.find('.'), last = date.rfind('.');
  // Fewer than two dots cannot give three parts, so the whole text becomes the day.
  if (first == std::string::npos || first == last) {
    parts.day = date;
    return parts;
  }
  parts.day = date.substr(0, first);
  parts.month = date.substr(first + 1, last - first - 1);
  // The rest keeps its leading dot: "12.03.2040" splits into "12", "03" and ".2040". DrawOver
  // relies on this and adds just the first dot itself.
  parts.rest = date.substr(last);
  return parts;
}

void CampaignProgress(float& completion, float& elapsed) {
  // The encounters finished so far against the 200 ranked ones.
  completion = std::clamp(float(gEncountersFinished) / 200.0f, 0.0f, 1.0f);
  const GameCalendar& calendar = GameCalendar::Get();
  // The whole days of the campaign against its nine years.
  elapsed = std::clamp(float(calendar.GetDay()) / float(TimeBar::kCampaignDays), 0.0f, 1.0f);
}

// Integer division counts whole years, so month index 119 is still early and 120 is not.
bool IsEarlyGame() { return GameCalendar::Get().MonthIndex() / 12 < 10; }

std::string CampaignProgressText() {
  std::string text = MarkupTitle("CAMPAIGN PROGRESS") + "\n\r";
  text += MarkupHeading("Completion:") + "\t\t" + std::to_string(RWorldMap::Get().DiscoveredPercent()) + "%\n\r";
  const int years = GameCalendar::Get().MonthIndex() / 12;
  text += MarkupHeading("Time Elapsed:") + "\t\t" + UIColourTag(3) + std::to_string(years) + " year" +
          (years == 1 ? "" : "s") + "<#>";
  float completion = 0, elapsed = 0;
  CampaignProgress(completion, elapsed);
  // A gap of up to 0.05 either way adds no verdict. Completion 0.30 against elapsed 0.20 earns the
  // praise.
  if (completion - elapsed > 0.05f)
    text += "\n\n" + UIColourTag(4) +
            "<b1>Good Progress<b0>\nYou have time to spare!\nResearch and Improve your Crew.<#>";
  else if (completion - elapsed < -0.05f)
    text += "\n\n" + UIColourTag(3) + "<b1>Slow Progress<b0>\nCatch up and Complete\nmore Campaign Missions.<#>";
  text += "\n\n" + MarkupHighlight("Aim to keep the white completion bar\nahead of the blue time elapsed bar.");
  return text;
}

void UIProgressBar::Draw(const Vec2& p) {
  if (hover) RequestTooltip(52, -1);
  float completion = 0, elapsed = 0;
  CampaignProgress(completion, elapsed);
  completion = std::clamp(completion, 0.0f, 1.0f);
  Gfx::Enable(Gfx::GFX_BLEND);
  // Painted back to front: the dark backing, the elapsed bar at full height, then a 3 pixel
  // completion strip that leaves the elapsed bar visible above and below it, and the outline last.
  DrawColourQuad(p.x, p.y, p.x + width, p.y + height, 0x88000000u, 0x88000000u, 0x88000000u, 0x88000000u);
  DrawColourQuad(p.x, p.y, p.x + width * elapsed, p.y + height, GetUIColour(7), GetUIColour(3), GetUIColour(7),
       GetUIColour(6));
  const uint32_t c = GetUIColour(IsEarlyGame() ? 5 : 3);
  // The mask keeps the colour and cuts an opaque alpha of 0xFF to 0x66, about 40 percent.
  const uint32_t faint = c & 0x66FFFFFFu;
  DrawColourQuad(p.x, p.y + 4, p.x + width * completion, p.y + 7, faint, c, c, faint);
  Gfx::SetColour(GetUIColour(7));
  DrawRectOutline(p, Vec2{width, height});
}

TimeBar::TimeBar(bool tactical) : UIPanel(nullptr, UIInsets{}), mTactical(tactical) {
  hitTestable = true;
  mShade = new UIShadePanel;
  mShade->mStyleBits = 65;
  mShade->mColour1 = GetUIColour(7);
  mShade->mColour2 = GetUIColour(6);
  mShade->hitTestable = false;
  if (tactical) {
    mShade->SetRect(0, -22, 0.45f * CappedWidth(), 36);
    mShade->visible = false;
  } else {
    mShade->SetRect(100, -10, 232, 36);
  }
  AddChild(mShade);
  // Draw uses mProgress unchecked in the strategy form, so that form must create it here.
  if (!tactical) {
    mProgress = new UIProgressBar;
    AddChild(mProgress);
  }
  for (int i = 0; i < 4; ++i) {
    mSpeed[i] = new TimeButton(3 + i, SET_GAME_SPEED, kLevels[i]);
    mSpeed[i]->mTooltip = {14, kLevels[i]};
    // In the tactical form this place is provisional: LayoutTactical sets the rectangles again
    // before they matter on screen.
    mSpeed[i]->SetRect(mCursor, -1, 24, 24);
    AddChild(mSpeed[i]);
    mCursor += mButtonSize;
  }
  if (!tactical) return;
  // The gap matches index 4 of the slot list in LayoutTactical.
  mCursor += mButtonSize;  // the empty slot
  const struct {
    int icon, code, argument, tooltip;
  } options[3] = {{684, COMBAT_ACTION, 16, 53}, {685, COMBAT_ACTION, 17, 54}, {360, TAP_SHOW_HELP, -1, 51}};
  for (int i = 0; i < 3; ++i) {
    mOptions[i] = new OptButton(options[i].icon, options[i].code, options[i].argument);
    mOptions[i]->mTooltip = {options[i].tooltip, -1};
    mOptions[i]->SetRect(mCursor, -1, 24, 24);
    AddChild(mOptions[i]);
    mCursor += mButtonSize;
  }
  // The order is part of the layout: LayoutTactical moves the first two entries to the left edge
  // and the last five, gaps included, to the right. Adding or reordering entries means changing
  // those counts too.
  AddCombatButton(257, 0, "Camera", 2);
  AddCombatButton(259, 1, nullptr, -1);
  AddCombatButton(-1, 0, nullptr, 0);
  AddCombatButton(966, 13, "Bomb", 1);
  AddCombatButton(-1, 0, nullptr, 0);
  AddCombatButton(968, 14, "EMP", 1);
  AddCombatButton(-1, 0, nullptr, 0);
  AddCombatButton(452, 15, "Evac", 1);
}

TimeBar::~TimeBar() = default;

void TimeBar::AddCombatButton(int icon, int action, const char* label, int number) {
  if (icon < 0) {
    // A negative icon stores a null entry as a gap, so code walking the row must check for null.
    mCombatRow.push_back(nullptr);
    return;
  }
  auto* button = new CombatButton(icon, COMBAT_ACTION, action >= 0 ? action : icon, 64);
  if (label) button->mLabel = label;
  button->mValue = float(number);
  AddChild(button);
  mCombatRow.push_back(button);
}

bool OptButton::IsOn() const {
  // The battlefield's display slots: 7 for the HUD toggle, 8 for the icons.
  RBattlefield* field = RBattlefield::Get();
  // Arguments other than 16 and 17, such as the help button's -1, have no on state.
  if (!field || (mEvent.argument != 16 && mEvent.argument != 17)) return false;
  return *field->GetActionSlot(mEvent.argument == 16 ? ACT_SHOW_HUD : ACT_SHOW_ICONS) != 0;
}

void OptButton::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  const bool on = IsOn();
  if (on) {
    Gfx::SetColour(GetUIColour(5));
    // The glow is 1.4 times the button and starts 0.2 of its size up and left, which keeps it
    // centred: 24 pixels become 33.6, starting 4.8 earlier. It is drawn first so that the icon
    // lies on top.
    HudAtlas::Draw(1, Vec2{p.x - 0.2f * width, p.y - 0.2f * height}, Vec2{1.4f * width, 1.4f * height});
  }
  Gfx::SetColour(GetUIColour(on ? 5 : 3));
  HudAtlas::Draw(mIcon, Vec2{std::trunc(p.x) + 0.5f, std::trunc(p.y) + 0.5f}, Vec2{width, height});
}

// f rises over the first two seconds of phase2Seconds and falls over the first two of
// afterSeconds, the smaller winning: 1 s and 0 s give 0.5, 5 s and 1.5 s give 0.25. It is set even
// when the result is false, and LayoutTactical depends on that.
bool BattleHudFraction(const TacticalSlide& slide, float& f) {
  f = std::min(std::clamp(slide.phase2Seconds / 2, 0.0f, 1.0f), std::clamp(1 - slide.afterSeconds / 2, 0.0f, 1.0f));
  return slide.fighting;
}

void TimeBar::LayoutTactical(const TacticalSlide& slide) {
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  float f = 0;
  BattleHudFraction(slide, f);
  // Doubling f brings the controls fully in at f = 0.5, halfway through its rise.
  const float s = std::clamp(2 * f, 0.0f, 1.0f);
  const float C = slide.afterSeconds;
  // Distance off their resting place, in pixels: one second into afterSeconds s is still 1 and
  // drop is 16; at two seconds s is 0 and drop is 64 + 64 = 128.
  const float drop = SmoothStep(1 - s) * 64 + C * C * 16;
  // The same drop lifts the top row and lowers the bottom row.
  const float topOffset = drop + slide.top * 64, bottomOffset = drop + slide.bottom * 64;

  const float s1 = CappedWidth() * 24 / 1024;
  UIRect* slots[8] = {mSpeed[0], mSpeed[1], mSpeed[2], mSpeed[3], mEmptySlot, mOptions[0], mOptions[1], mOptions[2]};
  for (int i = 0; i < 8; ++i)
    if (slots[i]) slots[i]->SetRect(-3.5f * s1 + float(i) * s1, -topOffset, s1, s1);

  constexpr float kStep = 36;
  float run = 0;
  for (CombatButton* button : mCombatRow) {
    if (!button) {
      // A gap is 48 pixels against a button's 36, so the constructor's five buttons and three gaps
      // give a run of 324.
      run += kStep / 0.75f;
      continue;
    }
    // SetRect restarts x from run each frame; without it the shifts added below would pile up from
    // frame to frame.
    button->SetRect(run, H - kStep + bottomOffset, kStep, kStep);
    run += kStep;
    if (button->Code() == 15) button->mIcon = GetShipIconId();  // Evac: the ship the crew leaves on
    if (button->Code() == 1) button->x += 0.75f * kStep;
    button->visible = slide.bottom < 1;
  }
  for (CombatButton* button : mCombatRow)
    if (button) button->x -= run / 2;
  // Camera buttons at the left edge, the specials at the right.
  const size_t n = mCombatRow.size();
  // Seven entries are the fewest that keep the first two and the last five from overlapping.
  if (n >= 7 && mCombatRow[0]) {
    // Target minus current position: the first button lands 14.4 pixels from the left edge once
    // the bar's own x is added, and the second keeps its distance from it.
    const float shift = 0.4f * kStep - W / 2 - mCombatRow[0]->x;
    for (size_t i = 0; i < 2; ++i)
      if (mCombatRow[i]) mCombatRow[i]->x += shift;
    if (CombatButton* last = mCombatRow[n - 1]) {
      // Mirrors the left side: the last button starts 50.4 pixels before the right edge and, being
      // 36 wide, ends 14.4 short of it. The shift is worked out before the loop, which also moves
      // that last button.
      const float right = W / 2 - 1.4f * kStep - last->x;
      for (size_t i = n - 5; i < n; ++i)
        if (mCombatRow[i]) mCombatRow[i]->x += right;
    }
  }
  // The buttons were placed about zero, so the bar's origin goes to the middle of the screen.
  x = W / 2;
}

void TimeBar::Draw(const Vec2&) {
  if (mTactical) {
    const TacticalSlide slide = CurrentTacticalSlide();
    // The layout runs even when no fight is on; the arc below needs one.
    LayoutTactical(slide);
    float f = 0;
    if (BattleHudFraction(slide, f)) DrawBalanceArc(f, CappedWidth(), slide.top);
    return;
  }
  mShade->x = -43;
  mShade->width = 336;
  // 168 is half of the 336 wide shade.
  x = float(UIScreenSize.w) / 2 - 168;
  mShade->FitInside(*mProgress);
}

void TimeBar::UpdateDayCounter(float dayNow, float since, int level) {
  // Part days are cut off, but at least one is shown: from 10.0 to 12.9 reads 2 days, and from
  // 10.0 to 10.4 reads 1 day.
  const int days = std::max(1, int(dayNow - since));
  mDayAmount = MakeSmallIconTag(level == 5 ? 6 : 5) + " + " + std::to_string(days);
  mDayWord = days == 1 ? " day" : " days";
}

void TimeBar::DrawOver() {
  if (mTactical || !visible) return;
  float ax = x, ay = y;
  // DrawOver is given no position, so the parents' offsets are added up here.
  for (UIRect* p = parent; p; p = p->parent) ax += p->x, ay += p->y;
  const float y0 = ay + 18, x0 = ax + mCursor + 36;
  const TextStyle style(4, -1.0f);
  const GameCalendar& calendar = GameCalendar::Get();
  const DateParts date = SplitDate(calendar.DateText(calendar.GetDay()));
  Gfx::SetColour(GetUIColour(3));
  // The day ends at x0, so one or two digits leave the month and the rest in place.
  DrawTextRight(date.day, Vec2{x0, y0}, style);
  DrawTextRight(".", Vec2{x0 + 6, y0}, style);
  DrawTextCentred(date.month, Vec2{x0 + 22, y0}, style);
  DrawTextAt(date.rest, Vec2{x0 + 40, y0}, style);

  const int level = GameClock::SpeedLevel();
  // Holding time ends the fast state even while a fast level is selected.
  const bool fast = GameClock::IsFastTime() && !GameClock::IsTimeHeld();
  if (fast) {
    // The clock marks the calendar's run-start day as fast time begins.
    mFastTimer = 0;
    UpdateDayCounter(calendar.mDay, calendar.mRunStartDay, level);
  }
  bool counterShown = false;
  if (mFastTimer < 5) {
    Gfx::SetColour(fast ? GetUIColour(4) : ArgbWithAlpha(GetUIColour(3), 1 - mFastTimer / 5));
    DrawTextRight(mDayAmount, Vec2{x0, y0 + 40}, style);
    DrawTextAt(mDayWord, Vec2{x0, y0 + 40}, style);
    counterShown = !mDayAmount.empty() || !mDayWord.empty();
  }
  // The day counter and the next-event line share the row at y0 + 40. While the counter shows, -1
  // suppresses the event line and sends its timer down the else branch.
  const int urgency = counterShown ? -1 : NextEventUrgency();
  if (urgency >= 0) {
    // The line fades in during the third second of having a next event.
    mNextEventTimer = std::min(3.0f, mNextEventTimer + GameClock::FrameDelta());
    if (mNextEventTimer > 2) {
      // The timer stops at 3, where the line is opaque; at 2.5 its alpha is 0.5.
      const float alpha = std::max(0.0f, 1.0f - (3.0f - mNextEventTimer));
      if (alpha > 0) {
        Gfx::SetColour(ArgbWithAlpha(GetUIColour(3), alpha));
        DrawTextRight("Next Event " + std::string(EtaPhrase(urgency)) + " " +
                          MakeSmallIconTag(urgency < 3 ? 816 + urgency : 818),
                      Vec2{float(UIScreenSize.w) - 12, y0 + 40}, style);
      }
    }
  } else {
    mNextEventTimer -= GameClock::FrameDelta();
    // Below 2 the timer drops to 0, so a long break brings back the two second wait, while a break
    // under a second from full resumes partway through the fade.
    if (mNextEventTimer < 2) mNextEventTimer = 0;
  }
}
