/*
 * Carries a crew rename from start to finish. StartRename empties the HUD's text control and makes
 * it the modal target; while it stays the target, the button's Draw paints the edit box, and
 * Commit writes the text to the selected unit. Selection, HUD and modal manager are looked up
 * afresh on each call.
 */
#include "hud/RenameField.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "gui/pages/ProtoPage.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "render/gfx/Gfx.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"

namespace {

CUnit* SelectedCrewMember() { return CPlayer::Get().SelectedUnit(); }

bool EditingRename() {
  const CModalMgr* modal = CModalMgr::Get();
  const HUD* hud = HUD::Get();
  return modal && hud && modal->Target() == &HUD::Get()->Rename();
}

}  // namespace

void HUDTextControl::SetText(const std::string& text) { mText = text.substr(0, kRenameLimit); }

void HUDTextControl::Commit() {
  // The name goes to whoever is selected now, which need not be the unit selected when the entry
  // began.
  CUnit* unit = SelectedCrewMember();
  if (!unit) return;
  if (mText.size() > kRenameLimit) mText.resize(kRenameLimit);
  // A blank entry leaves the unit's old name and description as they were.
  if (IsBlank(mText)) return;
  unit->mName = mText;
  unit->mDescription.clear();
  SetPageDirty();
}

// Empty text also finds no other character and so counts as blank; a tab counts as text.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

void StartRename() {
  HUD* hud = HUD::Get();
  CModalMgr* modal = CModalMgr::Get();
  if (!hud || !modal || !SelectedCrewMember()) return;
  hud->Rename().SetText("");
  modal->BeginEdit(&hud->Rename());
}

std::string RenameBoxText(const std::string& text, double realTime) {
  if (text.size() >= kRenameLimit) return text + UIColourTag(3) + " [MAX LENGTH]<#>";
  // The caret shows for the first quarter of each half second: at 10.1 s it is drawn, at 10.3 s it
  // is not.
  return std::fmod(realTime, 0.5) < 0.25 ? text + "|" : text;
}

UIChangeNameButton::UIChangeNameButton() : UIPanel(nullptr, UIInsets{}) {
  mEvent = {TAP_CHANGENAME, 0};
  mTooltip = {56, -1};
  hitTestable = true;
}

void UIChangeNameButton::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  if (!EditingRename()) return;
  const float screenH = float(UIScreenSize.h);
  // The black reaches 24 pixels past the box at the top and sides and a whole screen height below
  // it, hiding the page underneath.
  FillSolid(Vec2{p.x - 24, p.y - 24}, Vec2{width + 48, height + screenH + 48}, 0xFF000000u);
  FillSolid(p, Vec2{width, height}, GetUIColour(6));
  FillSolid(p, Vec2{width, height}, 0x88000000u);
  Gfx::SetColour(GetUIColour(4));
  DrawRectOutline(p, Vec2{width, height});

  Gfx::SetColour(GetUIColour(5));
  GameClock::NoteAnimation();  // the text cursor blinks
  DrawTextAt(RenameBoxText(HUD::Get()->Rename().GetText(), GameClock::RealTime()), Vec2{p.x + 16, p.y + 28},
             TextStyle(3, 32.0f));
  Gfx::SetColour(GetUIColour(4));
  HudAtlas::Draw(785, Vec2{p.x + width - 182, p.y}, Vec2{42, 42});
  DrawTextAt(UIColourTag(4) + "ENTER<#>", Vec2{p.x + width - 130, p.y + 26}, TextStyle(5, 32.0f));
}
