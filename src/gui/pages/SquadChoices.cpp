// The battle controls' squad choosers: a squad's formation and its style,
// attack and target priority, each an icon button over a list of icons.

#include "gui/pages/ComboButton.h"

#include <algorithm>

#include "battle/Formations.h"
#include "battle/RActor.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "core/dev/StepEcho.h"
#include "core/files/KeyState.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/FireteamBars.h"
#include "hud/TacticalUI.h"
#include "platform/framework/VirtualKeys.h"
#include "render/gfx/Gfx.h"

namespace {

// The index into this table is the value kept in a squad's row, and a chooser shows the run of
// mCount entries that starts at mFirst. "Balanced" stands twice, at 3 and 6, because separate runs
// need their own entry. Inserting or reordering entries changes what stored indices mean.
const TacticEntry kTactics[kTacticCount] = {
    {"Manual", 257},    {"Cinematic", 259}, {"Caution", 544},  {"Balanced", 545}, {"Aggression", 546},
    {"Assault", 547},   {"Balanced", 545},  {"Focused", 548},  {"Proximity", 553}, {"Weak", 551},
    {"Strong", 552},    {"Wounded", 549},   {"Healthy", 550},  {"Bomb", 966},      {"EMP", 968},
    {"Evac", 452},      {"Show HUD", 363},  {"Show Icons", 363},
};

}  // namespace

const TacticEntry* TacticAt(int index) { return index >= 0 && index < kTacticCount ? &kTactics[index] : nullptr; }

// The order of the names is the order of the columns in a squad's row, since Current uses the same
// category number as its index there.
const char* ComboButtonFormation::CategoryName(int category) {
  static const char* const kNames[] = {"Style", "Attack", "Target Priority", "Formation"};
  return category >= 0 && category < 4 ? kNames[category] : "";
}

// ---- the formation chooser

int ComboButtonFormation::OptionCount() { return kFormationCount; }

std::string ComboButtonFormation::OptionLabel(int choice) {
  return choice >= 0 && choice < kFormationCount ? FormationName(choice) : "";
}

// Reads column mCategory of the squad's row, or gives -1 when squad or category is out of range.
// The value is returned as stored; ComboButtonTactic::Current rebases it to its own run.
int ComboButtonFormation::Current() {
  if (mSquad < 0 || mSquad >= RBattlefield::kSquadCount || mCategory < 0 || mCategory > 3) return -1;
  return RBattlefield::SquadRow(mSquad)[mCategory];
}

// Focuses the squad before changing its formation and, unlike the tactic chooser, leaves the focus
// there. Trigger 18 continues the series 15 + category of the tactic choosers.
void ComboButtonFormation::Select(int choice) {
  if (RBattlefield* field = RBattlefield::Get()) field->FocusByIcon(mSquad, false);
  SetSquadFormation(mSquad, choice);
  RaiseTutorialTrigger(18);
}

int ComboButtonFormation::OptionIcon(int choice) {
  return choice >= 0 && choice < kFormationCount ? FormationId(choice) : -1;
}

void ComboButtonFormation::DrawOptionExtra(const Vec2& p, int choice, float rowOffset) {
  DrawIconExtra(p, choice, rowOffset);
}

// Only squad 0's chooser carries the command; for other squads the event is zero.
UIRect::Command ComboButtonFormation::GetEvent() {
  if (mSquad != 0) return Command{0, 0};
  return Command{COMBAT_FORMATION, -1};
}

bool FormationToggleKey(bool flag) { return IsAttackModifier(flag); }

namespace {

// The squad buttons ask for their tooltips unless a squad popup of the
// combat controls is open.
bool TooltipsAllowed() { return !AnyFireteamMenuOpen(); }

// The left and top edges count as inside, the right and bottom ones do not, so a pointer on the
// border of two list rows hits just the lower one.
bool PointIn(const Vec2& m, const Vec2& at, float w, float h) {
  return m.x >= at.x && m.x < at.x + w && m.y >= at.y && m.y < at.y + h;
}

void DrawSpriteCentred(int sprite, const Vec2& centre, float side) {
  DrawHudSprite(sprite, Vec2{centre.x - side * 0.5f, centre.y - side * 0.5f}, Vec2{side, side});
}

}  // namespace

// Places the button and list parts afresh on each call, then draws either the open list or the
// closed face. The content comes from OptionCount, Current, OptionLabel and OptionIcon, which the
// tactic choosers answer from kTactics.
void ComboButtonFormation::Draw(const Vec2& p) {
  mLastDrawn = p;
  const Vec2 m = GetUIMousePosition();
  mButtonPart->SetRect(0, 0, width, height);
  const bool open = mListPart->visible;
  // While the list is open the chooser's own tip would lie over it (the tip
  // stands right of and below the pointer); the options give theirs instead.
  if (!open && TooltipsAllowed() && mTooltip.code != -1 && PointIn(m, p, width, height)) {
    RequestTooltipBeside(mTooltip.code, mTooltip.argument, p, width, height);
  }
  const int n = OptionCount();
  // The list is one row taller than its options, to hold the category title level with the button.
  // With 5 options it is 168 high and starts at 0 when opening down, or at -140 when opening up.
  mListPart->SetRect(0, mOpensDown ? 0 : -28.0f * float(n), 220, 28.0f * float(n + 1));
  const int c = Current();
  const Vec2 list{p.x + mListPart->x, p.y + mListPart->y};
  if (open) {
    FillSolid(list, Vec2{mListPart->width, mListPart->height}, GetUIColour(2));
    Gfx::SetColour(GetUIColour(3));
    DrawRectOutline(list, Vec2{mListPart->width, mListPart->height});
  }
  // Without a valid current choice an open list shows its empty box, and a closed chooser no icon.
  if (c < 0) return;
  const TextStyle font3(3, -1.0f);
  if (open) {
    Gfx::SetColour(GetUIColour(3));
    DrawTextAt(std::string("    ") + CategoryName(mCategory) + ":", Vec2{p.x, p.y + 21}, font3);
    for (int i = 0; i < n; ++i) {
      // Opening down, option 0 starts 28 below the button's top, past the title row. Opening up
      // with 5 options, option 0 starts 140 above it and option 4 just 28 above, so the order
      // still reads downwards.
      const float t = mOpensDown ? p.y + float(i + 1) * 28 : p.y - float(n - i) * 28;
      if (PointIn(m, Vec2{list.x, t}, mListPart->width, 28)) {
        Gfx::SetColour(GetUIColour(1));
        DrawSymbolAt(37, Vec2{p.x, t + 22});
        Gfx::SetColour(GetUIColour(1));
        OnOptionHover(i);
      } else {
        Gfx::SetColour(GetUIColour(3));
        // Called after the default colour is set so that it can replace it; a hovered row keeps
        // the highlight colour.
        OptionColour(i);
      }
      DrawTextAt(MakeSmallIconTag(OptionIcon(i)) + " " + OptionLabel(i), Vec2{p.x + 16, t + 21}, font3);
    }
    return;
  }
  const Vec2 centre{p.x + width * 0.5f, p.y + height * 0.5f};
  // The backing sprite is larger than the icon and must be drawn first, or it would cover it.
  if (mCategory == kStyle || mCategory == kAttack) {
    Gfx::SetColour(GetUIColour(3));
    DrawSpriteCentred(1, centre, 1.25f * height);
  }
  const RActor* focused = RActor::GetFocused();
  if (mCategory == kFormation && focused && focused->GetSquad() == mSquad) {
    // The attack-move face while Shift or the middle button is down.
    const int sprite = FormationToggleKey(IsKeyDown(fw::VK_MBUTTON)) ? 862 : 861;
    const float side = 1.2f * height;
    // The arrow stands beyond the bars' hide distance: it is moved so that
    // it leaves the screen with them.
    const Vec2 at{FireteamBars::BesideBars(p.x + 2.5f * width, side * 0.5f), p.y + height * 0.5f};
    Gfx::SetColour(GetUIColour(5));
    DrawSpriteCentred(sprite, at, side);
    // The hit square is built from the shifted centre, so the tip stays with the arrow when
    // BesideBars moves it.
    if (TooltipsAllowed() && PointIn(m, Vec2{at.x - side * 0.5f, at.y - side * 0.5f}, side, side))
      RequestTooltip(63, sprite);
  }
  Gfx::SetColour(0xffffbb22u);
  const float side = (mCategory == kTargetPriority || mCategory == kFormation ? 0.7f : 1.0f) * height;
  DrawSpriteCentred(OptionIcon(c), centre, side);
}

// ---- the tactic choosers

std::string ComboButtonTactic::OptionLabel(int choice) {
  // The choice is checked against mCount first, because TacticAt knows only the bounds of the
  // whole table and would hand out an entry of a neighbouring chooser.
  const TacticEntry* entry = choice >= 0 && choice < mCount ? TacticAt(mFirst + choice) : nullptr;
  return entry ? entry->mName : "";
}

// Turns the stored table index into a position in this chooser's run: with mFirst 3, a stored 4
// gives 1. An index outside the run gives -1.
int ComboButtonTactic::Current() {
  const int entry = ComboButtonFormation::Current();
  if (entry < 0) return -1;
  const int c = entry - mFirst;
  return c >= 0 && c < mCount ? c : -1;
}

void ComboButtonTactic::Select(int choice) {
  // Category 3 is refused because that column holds the formation, which is not an index into
  // kTactics.
  if (choice < 0 || choice >= mCount || mSquad < 0 || mSquad >= RBattlefield::kSquadCount || mCategory < 0 ||
      mCategory > 2)
    return;
  RBattlefield::SquadRow(mSquad)[mCategory] = mFirst + choice;
  EchoStep("Fireteam " + std::to_string(mSquad) + " tactic " + std::to_string(mCategory) + " " + OptionLabel(choice));
  RaiseTutorialTrigger(15 + mCategory);  // style, attack, target priority
  // The squad takes its new tactics where it stands; the focus goes back to
  // where it was.
  RActor* previous = RActor::GetFocused();
  // ReissueSquadMove takes no squad, so the focus has to be on this one first; the previous actor
  // was read above, before the focus changes.
  if (RBattlefield* field = RBattlefield::Get()) field->FocusByIcon(mSquad, false);
  ReissueSquadMove();
  RActor::SetFocused(previous, true);
}

int ComboButtonTactic::OptionIcon(int choice) {
  const TacticEntry* entry = choice >= 0 && choice < mCount ? TacticAt(mFirst + choice) : nullptr;
  return entry ? entry->mIcon : -1;
}

UIRect::Command ComboButtonTactic::GetEvent() {
  if (mSquad != 0) return Command{0, 0};
  // Relies on the event codes for style, attack and target priority following one another from
  // COMBAT_AGRO.
  return Command{COMBAT_AGRO + std::clamp(mCategory, 0, 2), -1};
}

// Passes the table index, not the choice, so the two "Balanced" entries ask for different tips, 3
// and 6.
void ComboButtonTactic::OnOptionHover(int choice) { RequestTooltip(61, mFirst + choice); }
