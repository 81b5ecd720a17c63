/*
 * Works out where on screen a tutorial pointer should point. The words of a target select a row
 * test tied to one page, a lookup among fireteam bars or message cards, or an event to look for.
 * Rows and events are found by walking the UI tree to the first element that matches, and the
 * finder carries its rectangle back. Layout runs this search first, then derives the pointer's
 * angle and anchor from the rectangle.
 */
#include "cutscenes/TutorialTargets.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/dev/GameCodeNames.h"
#include "battle/RBattle.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/TutorialFacts.h"
#include "cutscenes/TutorialSequence.h"
#include "events/EventCodes.h"
#include "events/screen/REvents.h"
#include "gui/pages/ProtoPage.h"
#include "gui/tree/UIRect.h"
#include "gui/tree/UIRoot.h"
#include "hud/BigPanel.h"
#include "hud/EventStack.h"
#include "hud/Fireteams.h"
#include "hud/HUD.h"
#include "hud/TacticalUI.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace Tutorial {

namespace {

// Matches whatever argument the element has; EventTarget yields this value for text without a
// colon.
constexpr int32_t kAny = -2;

bool Search(UIRect& element, const Vec2& parentAt, FindUIRect& finder) {
  // An invisible element hides its whole subtree, while one that is not hit-testable is only
  // passed over itself and its children are still searched.
  if (!element.visible) return false;
  // Positions are relative to the parent, so the offset adds up on the way down.
  const Vec2 at{parentAt.x + element.x, parentAt.y + element.y};
  // Tested before the children, so an outer element wins over the ones inside it, and an earlier
  // sibling's subtree over a later one.
  if (element.hitTestable && finder.Matches(element)) {
    finder.found = &element;
    const RectRecord r = GetRectBoundsRecord(at, element);
    finder.rect[0] = r.minX, finder.rect[1] = r.minY, finder.rect[2] = r.maxX, finder.rect[3] = r.maxY;
    return true;
  }
  for (UIRect* child : element.children)
    if (child && Search(*child, at, finder)) return true;
  return false;
}

const CUnit* RowUnit(UIRect& element) {
  const UIRect::Command e = element.GetEvent();
  return e.code == TAP_UNIT ? CPlayer::Get().Unit(e.argument) : nullptr;
}

// The tech item of a tech-list row, or null.
const TechItem* RowTech(UIRect& element) {
  const UIRect::Command e = element.GetEvent();
  // The argument is checked against the tech count before it is used as an index.
  return e.code == TECHLIST && e.argument >= 0 && e.argument < TechCount() ? TechAt(e.argument) : nullptr;
}

// The row of a named item, its index looked up once.
bool IsNamedRow(UIRect& element, int& index, const char* name) {
  // The value -2 marks a name not looked up yet. The result stays in the caller's static variable,
  // and a negative one matches no row.
  if (index == -2) index = FindTechIndex(name);
  const UIRect::Command e = element.GetEvent();
  return index >= 0 && e.code == TECHLIST && e.argument == index;
}

}  // namespace

bool FindEvent::Matches(UIRect& element) {
  const UIRect::Command e = element.GetEvent();
  return e.code == code && (arg == kAny || e.argument == arg);
}

bool FindEventHover::Matches(UIRect& element) { return FindEvent::Matches(element) && element.hover; }

bool FindInTree(FindUIRect& finder) {
  // Cleared before the root check, so a finder used again cannot report an old hit when there is
  // no UI.
  finder.found = nullptr;
  UIRoot* root = UIRoot::Get();
  if (!root || !root->Root()) return false;
  return Search(*root->Root(), Vec2{0, 0}, finder);
}

bool IsCryoSleeperRow(UIRect& element) {
  const CUnit* u = RowUnit(element);
  // Both states must be cryo: a sleeper whose target state has changed no longer matches.
  return u && u->mState == CS_CRYO && u->mTargetState == CS_CRYO;
}
bool IsSquadCandidateRow(UIRect& element) {
  const CUnit* u = RowUnit(element);
  return u && u->ConditionClass() > 1 && !u->mDeployed;
}
bool IsPerkCandidateRow(UIRect& element) {
  const CUnit* u = RowUnit(element);
  return u && u->FreePerkSlots() > 0;
}
bool IsPerkListRow(UIRect& element) { return element.GetEvent().code == PERKLIST; }
bool IsFirstBasicSlot(UIRect& element) {
  const UIRect::Command e = element.GetEvent();
  return e.code == BASICSLOT && e.argument == 0;
}
bool IsWeaponRow(UIRect& element) {
  const TechItem* t = RowTech(element);
  return t && t->mType == TT_WEAPON;
}
bool IsModuleRow(UIRect& element) {
  const TechItem* t = RowTech(element);
  return t && t->mType == TT_MODULE;
}
bool IsRifleRow(UIRect& element) {
  static int index = -2;
  return IsNamedRow(element, index, "Rifle");
}
bool IsTurboJetRow(UIRect& element) {
  static int index = -2;
  return IsNamedRow(element, index, "Turbo Jet");
}

// The words are those of the script, where an underscore stands for the space in an item's name.
// An unknown word gives null, which FindOnPage treats as nothing found.
RowTest ItemTest(const std::string& word) {
  if (word == "WEAPON") return IsWeaponRow;
  if (word == "MODULE") return IsModuleRow;
  if (word == "Rifle") return IsRifleRow;
  if (word == "Turbo_Jet") return IsTurboJetRow;
  return nullptr;
}

}  // namespace Tutorial

UIEvent EventTarget(const std::string& text) {
  // "NAME:3" splits into the code of NAME and argument 3. Without a colon the whole text is the
  // name and the argument matches anything; text after the colon that is no number reads as 0.
  const size_t colon = text.find(':');
  const std::string name = text.substr(0, colon);
  const int32_t code = EventCodeNames().IndexOf(name.c_str());
  const int32_t arg = colon == std::string::npos ? -2 : std::atoi(text.c_str() + colon + 1);
  return UIEvent{code, arg};
}

NamedTargetPair NamedTarget(const std::string& word, const std::string& arg) {
  NamedTargetPair pair;
  if (word == "EVENT" || word == "NOPOPUPEVENT") {
    pair.event = EventTarget(arg);
  } else if (word == "PANEL") {
    const HUD* hud = HUD::Get();
    BigPanel* panel = hud ? hud->GetBigPanel() : nullptr;
    const ProtoPage* named = nullptr;
    for (int id = 0; panel && id < BigPanel::kPageSlots && !named; ++id)
      if (const ProtoPage* page = panel->Page(id); page && page->mName == arg) named = page;
    if (!named) return pair;
    pair.fixedAngle = true;
    const int current = CurrentPageId();
    if (named->mPageId == current) return pair;  // on it already: nothing to point at
    // With a page of the same tab group open, the target is the page's own event. Otherwise it is
    // the group's top tab, and once a page of that group is open the same words lead on to the
    // page itself.
    const ProtoPage* open = current >= 0 && panel ? panel->Page(current) : nullptr;
    if (open && open->mTabGroup == named->mTabGroup)
      pair.event = UIEvent{SHOW_PANEL, HUD::kFirstPage + named->mPageId};
    else
      pair.event = UIEvent{HIT_TOP, named->mTabGroup};
  } else if (word == "BUILDGRID") {
    pair.event = UIEvent{TAP_GRID, FindTechIndex(arg)};
  } else if (word == "MSGBODY") {
    pair = NamedTargetPair{UIEvent{EVENT_NEXT_PAGE, -2}, true, -std::numbers::pi_v<float> / 4};
  } else if (word == "MSGOPT") {
    pair = NamedTargetPair{UIEvent{EVENT_CHOICE, -2}, true, std::numbers::pi_v<float> / 4};
  }
  return pair;
}

float AutoAngle(const Vec2& point) {
  const float W = float(UIScreenSize.w), H = float(UIScreenSize.h);
  // Close to the top edge the pointer stands upright, below its target.
  if (point.y < 32) return 0.0f;
  // The angle leans by screen side and is cut to a third in the upper half. On a 1000 by 800
  // screen, (100, 600) gives -135 degrees, (100, 200) gives -45 and (900, 200) gives 45.
  float angle = (point.x < 0.75f * W ? -3.0f : 3.0f) * std::numbers::pi_v<float> / 4;
  if (point.y < H / 2) angle /= 3;
  return angle;
}

Vec2 AnchorFraction(float angle) {
  // This is the direction opposite to the one pointed in, so the tip lands on the side the pointer
  // comes from. At -135 degrees it is about (0.7, -0.7), giving fractions 0.8 and 0.2, the upper
  // right part of the rectangle.
  const float dx = -std::sin(angle), dy = std::cos(angle);
  const auto fraction = [](float d) { return d < -0.1f ? 0.2f : d > 0.1f ? 0.8f : 0.5f; };
  Vec2 f{fraction(dx), fraction(dy)};
  // An upright pointer gets its tip a fifth of the height below the bottom edge instead of inside.
  if (angle == 0.0f) f.y = 1.2f;
  return f;
}

void TutorialTarget::FindByEvent(int32_t code, int32_t argument) {
  if (code < 0) return;
  Tutorial::FindEvent first(code, argument);
  found = Tutorial::FindInTree(first);
  for (int i = 0; i < 4; ++i) rect[i] = found ? first.rect[i] : 0.0f;
  // A second search, because several elements can share an event. A hovered one replaces the first
  // match; if none is hovered, the first result stands.
  Tutorial::FindEventHover hovered(code, argument);
  if (Tutorial::FindInTree(hovered)) {
    for (int i = 0; i < 4; ++i) rect[i] = hovered.rect[i];
    found = true;
  }
}

void TutorialTarget::FindOnPage(int pageId, bool (*test)(UIRect&)) {
  // On another page neither found nor the rectangle is touched; Find has cleared found beforehand.
  if (CurrentPageId() != pageId) return;
  Tutorial::FindMatch finder(test);
  // A null test counts as not found and zeroes the rectangle, without the finder being run.
  found = test && Tutorial::FindInTree(finder);
  for (int i = 0; i < 4; ++i) rect[i] = found ? finder.rect[i] : 0.0f;
}

void TutorialTarget::Find() {
  // Cleared first because some paths below return without setting it. The rectangle may then still
  // hold earlier values, so it means something only while found is true.
  found = false;
  // Checked before the word, so this argument wins whatever the word is. On a 1920 by 1080 screen
  // the box is 896 to 1024 across and 476 to 604 down.
  if (arg == "CENTRE") {
    const float cx = float(UIScreenSize.w / 2), cy = float(UIScreenSize.h / 2);
    found = true;
    rect[0] = cx - 64, rect[1] = cy - 64, rect[2] = cx + 64, rect[3] = cy + 64;
    return;
  }
  using namespace Tutorial;
  if (word == "CRYOSLEEP") return FindOnPage(0, IsCryoSleeperRow);
  if (word == "ASSIGNSQUAD") return FindOnPage(22, IsSquadCandidateRow);
  if (word == "UNITLIST") return FindOnPage(5, IsPerkCandidateRow);
  if (word == "PERKLIST") return FindOnPage(5, IsPerkListRow);
  if (word == "RESLIST") return FindOnPage(11, ItemTest(arg));
  if (word == "SHIPLIST") return FindOnPage(24, ItemTest(arg));
  if (word == "EQUIPLIST") return FindOnPage(2, ItemTest(arg));
  if (word == "MODULELIST") return FindOnPage(7, IsModuleRow);
  if (word == "SLOT") return FindOnPage(2, IsFirstBasicSlot);
  if (word == "EXPLORE" || word == "SEARCH") {
    // World map: the bunker view answers with the rectangle of a node of kind 1 (explore) or 2 (search) while screen 40 is up;
    return;
  }
  if (word == "MAPLOC") {
    // World map: the map answers with the screen rectangle of the site of story entry "V1" while screen 35 is up;
    return;
  }
  if (word == "DRAG_FIRETEAM" || word == "CREATE_FIRETEAM") {
    // The squad bars of this frame: the crew row a drag starts from, or the
    // header of the fireteam a drop would create.
    DragRect box;
    // The battle is asked for first, so the drag bars are queried only while one is running.
    found = RunningBattle() && FireteamDrag::Get().SlotRect(word == "DRAG_FIRETEAM" ? 0 : -1, box);
    if (found) rect[0] = box.x0, rect[1] = box.y0, rect[2] = box.x1, rect[3] = box.y1;
    return;
  }
  if (word == "MESSAGE") {
    EventStack::CardBox box;
    REvents* screen = REvents::Get();
    found = screen && EventStack::LocateCard(*screen, arg, box);
    if (found) rect[0] = box.min.x, rect[1] = box.min.y, rect[2] = box.max.x, rect[3] = box.max.y;
    return;
  }
  const NamedTargetPair pair = NamedTarget(word, arg);
  // Has to happen inside Find, since Layout reads autoAngle right after it and would otherwise
  // replace the fixed angle.
  if (pair.fixedAngle) {
    autoAngle = false;
    angle = pair.angle;
  }
  // A "NOPOPUPEVENT" target searches nothing while a fireteam chooser's list is open.
  if (word == "NOPOPUPEVENT" && AnyFireteamMenuOpen()) return;
  FindByEvent(pair.event.code, pair.event.parameter);
}

void TutorialTarget::Layout(int32_t stepType) {
  Find();
  if (autoAngle) angle = AutoAngle(Vec2{(rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2});
  // Relies on the order of the enum: wheel, rotate, zoom and move are consecutive, and their
  // sprites sit on the middle of the target.
  const bool centred = stepType >= TutorialStep::kWheel && stepType <= TutorialStep::kMove;
  const Vec2 f = centred ? Vec2{0.5f, 0.5f} : AnchorFraction(angle);
  // A fraction of 0.8 on a rectangle from 100 to 200 gives 180; 1.2 on one from 50 to 100 gives
  // 110, past its edge.
  anchor[0] = rect[0] + f.x * (rect[2] - rect[0]);
  anchor[1] = rect[1] + f.y * (rect[3] - rect[1]);
}
