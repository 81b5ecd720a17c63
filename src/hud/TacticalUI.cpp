#include "hud/TacticalUI.h"

#include <algorithm>

#include "battle/Formations.h"
#include "battle/RArena.h"
#include "battle/RBattle.h"
#include "battle/RBattlefield.h"
#include "battle/TacticalInput.h"
#include "battle/view/BattleOverlays.h"
#include "core/math/ScreenCoords.h"
#include "cutscenes/CutsceneControl.h"
#include "cutscenes/TutorialMgr.h"
#include "events/EventCodes.h"
#include "gui/text/TextDraw.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIRouting.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/BattleIntro.h"
#include "hud/CombatButton.h"
#include "hud/FireteamBars.h"
#include "strategy/base/Player.h"
#include "hud/Fireteams.h"
#include "hud/HUD.h"
#include "hud/HudAtlas.h"
#include "hud/HudTexts.h"
#include "hud/ShellLinks.h"
#include "hud/TitleEffects.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {

TacticalUI* gTactical = nullptr;

constexpr int kFirst[3] = {2, 5, 8};
constexpr int kCount[3] = {3, 3, 5};

}  // namespace

TacticalUI::TacticalUI() {
  gTactical = this;
  mBar = new TimeBar(true);
  AddChild(mBar);
  // Fireteam 9's formation chooser is the first child, fireteam 0's
  // aggression chooser the last.
  for (int i = kSlots - 1; i >= 0; --i) {
    for (int k = 3; k >= 0; --k) {
      ComboButtonFormation* chooser = nullptr;
      if (k == 3) {
        chooser = new ComboButtonFormation;
      } else {
        auto* tactic = new ComboButtonTactic;
        tactic->mFirst = kFirst[k];
        tactic->mCount = kCount[k];
        chooser = tactic;
      }
      chooser->mSquad = i;
      chooser->mCategory = k;
      chooser->mTooltip = {60, i * 256 + k};
      chooser->hitTestable = true;
      chooser->SetRect(128, 128, 32, 32);
      mChoosers[i][k] = chooser;
      AddChild(chooser);
    }
  }
}

TacticalUI::~TacticalUI() {
  if (gTactical == this) gTactical = nullptr;
}

TacticalUI* TacticalUI::Get() { return gTactical; }

bool TacticalUI::AnyListOpen() const {
  for (const auto& slot : mChoosers)
    for (ComboButtonFormation* chooser : slot)
      if (chooser && chooser->mListPart->visible) return true;
  return false;
}

bool AnyFireteamMenuOpen() { return gTactical && gTactical->AnyListOpen(); }

void TacticalUI::Draw(const Vec2&) {
  for (int k = 0; k < kSlots; ++k) {
    const FireteamSlot& slot = FireteamLayout::Get(k);
    const float s = slot.scale;
    const bool shown = s > 1e-9f;
    const Vec2 at[4] = {{slot.x, slot.y - 4 * s},
                        {slot.x + 28 * s, slot.y - 4 * s},
                        {slot.x + slot.width - 8 * s, slot.y},
                        {slot.x + slot.width + 16 * s, slot.y}};
    const Vec2 size[4] = {{32 * s, 32 * s}, {32 * s, 32 * s}, {24 * s, 32 * s}, {24 * s, 32 * s}};
    for (int i = 0; i < 4; ++i) {
      ComboButtonFormation* chooser = mChoosers[k][i];
      if (!chooser) continue;
      chooser->visible = shown;
      if (shown) chooser->SetRect(at[i].x, at[i].y, size[i].x, size[i].y);
    }
  }
}

DummyCombatControls::DummyCombatControls() : UIPanel(nullptr, UIInsets{}) {
  hitTestable = true;
  mEvac = new CombatButton(452, COMBAT_ACTION, 15, 64);
  mEvac->mLabel = "Evac";
  AddChild(mEvac);
}

void DummyCombatControls::Draw(const Vec2& p) {
  UIPanel::Draw(p);
  mEvac->SetRect(float(UIScreenSize.w) - 52, float(UIScreenSize.h) - 36, 36, 36);
  if (RBattlefield* field = RBattlefield::Get()) *field->GetActionSlot(ACT_EVAC) = 1;
}

void DummyCombatControls::DrawOver() {
  // Without the tutorial's own pointers, a ping draws the eye to the button.
  if (TutorialMgr::IsEnabled()) return;
  Vec2 centre{mEvac->x + mEvac->width / 2, mEvac->y + mEvac->height / 2};
  for (const UIRect* p = this; p; p = p->parent) centre.x += p->x, centre.y += p->y;
  DrawAttentionPing(centre);
}

bool DummyCombatControls::IsShown() {
  // The panel belongs to the first mission's closing scene: shown with no
  // menu panel up, player flag 22 clear and no screen shown while that scene
  // waits for its Evac.
  const HUD* hud = HUD::Get();
  const PlayScript* scene = GetCurrentCutscene();
  return hud && !hud->IsMenuOpen() && !CPlayer::Get().IsFlag(22) && hud->CurrentScreenIndex() < 0 && scene &&
         scene == CutsceneAt(kCutO1Outro);
}

TacticalSlide CurrentTacticalSlide() {
  TacticalSlide slide;
  const RBattle* battle = RunningBattle();
  slide.fighting = battle && battle->mState >= 2 && battle->mState <= 4;
  const IntroClock clock = BattleIntroClock();
  slide.phase2Seconds = clock.b;
  slide.afterSeconds = clock.c;
  // The battle view's top and bottom strips, used squared.
  const BattleOverlays::HudFades& fades = BattleOverlays::Fades();
  slide.top = fades.b2;
  slide.bottom = fades.c2;
  return slide;
}

void BattleOverlay() {
  if (IsCutscenePlaying()) return;
  BattleIntro();
  float f = 0;
  const bool shown = BattleHudFraction(CurrentTacticalSlide(), f);
  if (TacticalUI* tactical = TacticalUI::Get()) tactical->visible = shown;
  if (!shown) return;
  // Only the cinematic camera picks its own shots; otherwise the manual pan
  // drives the view (with no shot at all nothing would move the camera, and
  // the player could neither follow the battle nor steer the view).
  if (const RBattlefield* field = RBattlefield::Get())
    if (field->mActionSlots[ACT_CAMERA] != 1) UseManualCameraShot();
  FireteamBars bars(f);
  bars.Draw();
  if (BattleIntroClock().b > 0.5f) RaiseTutorialTrigger(1);
}

void DebugBar::Draw(const Vec2&) {
  RArena* arena = RArena::Get();
  TacticalUI* tactical = TacticalUI::Get();
  // A trial battle keeps its controls; every other battle hides them here
  // until the overlay shows them.
  if (tactical && !(arena && arena->mSimulationFlag)) tactical->visible = false;
  HUD* hud = HUD::Get();
  const bool noScreen = !hud || hud->CurrentScreenIndex() < 0;
  if (arena && arena->mBattle && noScreen) BattleOverlay();
  else gBattleIntroShowing = false;
  if (!HUD::ShowButtons()) return;
  if (Texturehandler* textures = Texturehandler::Get()) textures->Bind(-1, 0);
}
