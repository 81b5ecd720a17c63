// The crew rows of the status, cryo and squad lists and the crew selection
// they share.

#include "events/EventCodes.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/Gauges.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "research/TechItem.h"
#include "screens/ListRows.h"
#include "screens/PageSelect.h"
#include "screens/RowDraw.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/crew/AutoEquip.h"
#include "strategy/crew/CUnit.h"

namespace {

constexpr int kCryoScreen = 15;   // page 0
constexpr int kDecoyScreen = 43;  // page 28

int CurrentScreen() {
  const HUD* hud = HUD::Get();
  return hud ? hud->CurrentScreenIndex() : -1;
}

// The dead count as sleeping too: their rows are dimmed alike, and either state gives up the
// selection outside the cryo screen.
bool Sleeping(const CUnit& crew) { return crew.mState == CS_CRYO || crew.mState == CS_DEAD; }

bool Changing(const CUnit& crew) { return crew.mState != crew.mTargetState; }

// Replaces the top byte and keeps the rest: 0xFF112233 with 0x88 becomes 0x88112233. The alpha has
// to lie in 0 to 255, since the shift drops higher bits.
uint32_t WithAlpha(uint32_t c, uint32_t alpha) { return (c & 0x00FFFFFFu) | (alpha << 24); }

int FirstItem(const CUnit& crew, std::initializer_list<int> slots) {
  for (int slot : slots)
    if (crew.SlotItem(slot) >= 0) return crew.SlotItem(slot);
  return -1;
}

}  // namespace

// ---- the crew selection

void SelectCrewRow(int key) {
  SelectEntry(SEL_UNIT, key);
  SetPageDirty();
}

// True when the selected index yields no unit, or when the selected member is in cryo or dead on a
// screen other than the cryo one, where such a selection may stand.
bool CrewSelectionWanted() {
  const CUnit* selected = CPlayer::Get().Unit(SelectedIndex(SEL_UNIT));
  if (!selected) return true;
  return Sleeping(*selected) && CurrentScreen() != kCryoScreen;
}

std::string CrewRowLabel(const CUnit& crew) {
  // The transition is tested before the states, so a member on the way into or out of cryo shows
  // the -1 tag and not the cryo icon.
  if (Changing(crew)) return MakeSmallIconTag(-1) + " " + crew.mName;
  if (crew.mState == CS_DEAD) return MakeSmallIconTag(995) + " " + crew.mName;
  if (crew.mState == CS_CRYO) return MakeSmallIconTag(101) + " " + crew.mName;
  return crew.mName;
}

// The icons of the crew status kinds; their texts belong to the status
// texts (CrewStatusIcon), which the tooltips show.
SlotIconLook CrewRowStatusIcon(const CUnit& crew, int kind) {
  SlotIconLook look;
  look.colour = GetUIColour(3);
  look.overlayColour = GetUIColour(4);
  switch (kind) {
    case 0:
      switch (crew.ConditionClass()) {
        case 0: look.colour = 0xFF888888u; break;
        case 1: look.icon = 356, look.colour = GetUIColour(9), look.overlay = 365, look.overlayColour = 0xFFFFFFFFu; break;
        case 2: look.icon = 365, look.colour = 0xFFFFFFFFu; break;
        default:
          // Health from 0.99 of the full value upwards counts as unhurt, so 0.995 gets no icon.
          if (crew.HealthRatio() < 0.99f) look.icon = 366, look.colour = 0xFFFFFFFFu;
      }
      break;
    case 1:
      if (crew.mAutoEquip) look.icon = 640 + crew.mRole;
      break;
    case 2: {
      int32_t code = -1, icon = -1;
      uint32_t colour = GetUIColour(3);
      crew.LoadStatus(code, colour, icon, GetUIColour(3));
      look.icon = code, look.colour = colour, look.overlay = icon;
      break;
    }
    case 3:
    case 4: {
      const TechItem* item = TechAt(kind == 3 ? FirstItem(crew, {0, 1}) : FirstItem(crew, {kArmourSlot}));
      if (item) look.icon = item->mIcon;
      break;
    }
    default:
      // The whereabouts icon comes with the status texts' whereabouts table.
      break;
  }
  return look;
}

// ---- UIListUnit

CUnit* UIListUnit::Crew() const { return CPlayer::Get().Unit(mKey); }

// The sign test keeps a row without a valid key from matching an empty, negative selection.
bool UIListUnit::IsSelectedRow() { return mKey >= 0 && mKey == SelectedIndex(SEL_UNIT); }

std::string UIListUnit::RowLabel() {
  const CUnit* crew = Crew();
  return crew ? CrewRowLabel(*crew) : "";
}

uint32_t UIListUnit::TextColour() {
  const CUnit* crew = Crew();
  return crew && crew->ConditionClass() > 0 ? GetUIColour(5) : 0xff888888u;
}

void UIListUnit::RowColours(uint32_t& frame, int64_t& text) {
  frame = GetUIColour(3);
  const CUnit* crew = Crew();
  // The text value is 64 bits wide so that -1 stays distinct from each 32-bit colour, opaque white
  // included.
  text = crew && (crew->mState == CS_CRYO || crew->mState == CS_DEAD) ? int64_t(0x88ffffffu) : -1;
}

uint32_t UIListUnit::PortraitTint() {
  const CUnit* crew = Crew();
  return crew && crew->ConditionClass() == 1 ? 0xffff6666u : 0xFFFFFFFFu;
}

void UIListUnit::Draw(const Vec2& p) {
  const CUnit* crew = Crew();
  const bool dim = crew && Sleeping(*crew);
  // Both alphas are set afresh on each draw, both from the rgb of mColour1, so a member who wakes
  // gets 0xff back and the dimming does not build up.
  mColour2 = WithAlpha(mColour1, dim ? 0xaa : 0xff);
  mColour1 = WithAlpha(mColour1, dim ? 0x88 : 0xff);
  UIListStub::Draw(p);
}

void UIListUnit::DrawContents(const Vec2& p) {
  const CUnit* crew = Crew();
  if (!crew) return;
  DrawCrewPortrait(*crew, Vec2{p.x + 5, p.y + 5}, crew->FaceTile(), 41, false, PortraitTint());
  DrawJobBadge(*crew, p, 25, 25, 0);
  SlotIconLook icons[6];
  for (int kind = 0; kind < 6; ++kind) icons[kind] = CrewRowStatusIcon(*crew, kind);
  DrawSlotIcons(p, icons);
  int status = -1;
  if (crew->mDeployed && !Changing(*crew)) status = 874;
  // Tested after the mission sign, so the decoy mark replaces it when both apply.
  if (CurrentScreen() == kDecoyScreen && CPlayer::Get().InDecoySquad(*crew)) status = 995;
  if (status >= 0) {
    Gfx::SetColour(GetUIColour(5));
    HudAtlas::Draw(status, Vec2{p.x + width - 29, p.y}, Vec2{24, 24});
  }
  // The role badge: the role's own icon.
  Gfx::SetColour(GetUIColour(IsSelectedRow() ? 4 : 3));
  HudAtlas::Draw(640 + crew->mRole, Vec2{p.x + width - 192, p.y + 3}, Vec2{16, 16});
  if (Changing(*crew)) {
    Gfx::SetColour(GetUIColour(3));
    // The bar's value falls as mTransition rises: at 0.25 a member still dead passes 0.75 * 10 =
    // 7.5 and others pass 0.75 * 2 = 1.5.
    DrawStatBarCurved(Vec2{p.x + 54, p.y}, (1.0f - crew->mTransition) * (crew->mState == CS_DEAD ? 10.0f : 2.0f), 0.4f);
  }
  if (crew->mAvailable) DrawCornerMark(Vec2{p.x + width, p.y}, Vec2{width, height});
}

// ---- UIListSquad

uint32_t UIListSquad::PortraitTint() {
  const uint32_t tint = UIListUnit::PortraitTint();
  // The mask leaves at most 0x40 of the alpha and the rgb whole: a pressed row turns 0xffff6666
  // into 0x40ff6666, which fades the portrait.
  return IsPressed() ? tint & 0x40ffffffu : tint;
}

void UIListSquad::OnPress(int button) {
  // Button 1 makes the member a drag item by key; the row is selected whichever button was
  // pressed.
  if (button == 1) SetDragItem(DRAGITEM, ItemRef::Encode(IK_CREW, mKey));
  SelectCrewRow(mKey);
}

void UIListSquad::OnHeld() { DrawCrewDragIcon(mKey); }
