/*
 * Provides four base pages that share one mechanism: each constructor passes its lists and titles
 * to Construct, and its FillSlots places the slots. A slot's number is also the id of a module, so
 * contents, assignments and state all go through CPlayer by that number and the pages keep no
 * copy. The ids must not clash between pages: ring 21 to 38, core 39 to 49, defences 50 to 57,
 * ship 58 to 70. kDropSlot stands apart, as it has no module behind it.
 */
#include "screens/ModulePages.h"

#include <cmath>

#include "gui/pages/PageSelection.h"
#include "gui/pages/Slots.h"
#include "research/RResearch.h"
#include "screens/ItemReport.h"
#include "screens/ItemSources.h"
#include "screens/ListSources.h"
#include "screens/SelectionInfo.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/base/RModule.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Slot i of n on a circle of radius r, the first one half a step before the
// top.
void AddCircle(Slots* strip, int first, int n, float r) {
  for (int i = 0; i < n; ++i) {
    // The half step puts slots 0 and 1 evenly on both sides of the top: with n = 6 they lie at -30
    // and +30 degrees.
    const float t = (static_cast<float>(i) - 0.5f) * 2 * kPi / static_cast<float>(n);
    // The factor 1.1 widens the circle into a slight ellipse and the 12 shifts its centre. For n =
    // 6 and r = 110 the first slot lands at about (-60.5, 83.3).
    strip->AddSlot(1.1f * std::sin(t) * r, std::cos(t) * r - 12, "", first + i);
  }
}

void AddRemoveSlot(Slots* strip) { strip->AddSlot(-231, -222, "", kDropSlot); }

}  // namespace

// ---- the shared page

void UIModule::Construct(int pageId, ScrollSrc* left, const char* leftTitle, ScrollSrc* right, const char* rightTitle,
                         const char* centreTitle) {
  // Runs from the derived constructors' bodies, so a virtual call made during this setup already
  // reaches the derived page's version.
  mPageId = pageId;
  AddScroll(0, left, leftTitle);
  AddScroll(2, right, rightTitle);
  AddSlots(centreTitle);
  AddItemReport(*mInfoArea, 1);
}

int UIModule::SlotContent(int slot) {
  // Answered before the lookup, since this number is no module id. Its content 0 differs from the
  // -1 given when no module is found.
  if (slot == kDropSlot) return 0;
  const RModule* module = CPlayer::Get().ModuleById(slot);
  return module ? module->mTarget : -1;
}

void UIModule::AssignSlot(int slot, int content) {
  // kDropSlot is not filtered out here, so an assignment to it reaches ModuleCommand as well.
  ProtoPage::AssignSlot(slot, content);
  // Content codes of tech items are their tech-list index.
  CPlayer::Get().ModuleCommand(slot, content);
}

void UIModule::GetSlotState(SlotState& state, int slot) {
  // These values describe an empty slot; the drop slot, a missing module and a module without a
  // tech return with them unchanged.
  state.mProgress = 0.0f;
  state.mOccupied = false;
  state.mOutline = true;
  if (slot == kDropSlot) return;
  RModule* module = CPlayer::Get().ModuleById(slot);
  if (!module || !module->Tech()) return;
  state.mOccupied = true;
  if (ProjectProgress(*module) < 1.0f) {
    // Still being built: the time left, in the unsettled style.
    state.mProgress = ProjectRemaining(*module);
    return;
  }
  state.mOutline = false;
  // The progress field holds a time left, not a fraction. An upgrade time of 10 with a quarter
  // done at rate 1.5 gives 10 * 0.75 / 1.5 = 5; with no upgrade running it stays 0.
  if (module->mStepProgress < 1.0f)
    state.mProgress = module->UpgradeTime() * (1.0f - module->mStepProgress) / ProjectRate(*module);
}

void UIModule::Draw(const Vec2& position) {
  UILayoutFullscreenQuad::Draw(position);
  RefreshPageInfoTitle();
}

// Can be null when the selected index matches no module, so callers must check.
RModule* GetSelectedModule() { return CPlayer::Get().ModuleById(SelectedIndex(SEL_MODULE)); }

// Returns a newly allocated page, or null for an id that belongs to none of the four.
UIModule* MakeModulePage(int pageId) {
  switch (pageId) {
    case UICore::kPageId: return new UICore;
    case UIRing::kPageId: return new UIRing;
    case UIDefense::kPageId: return new UIDefense;
    case UIShip::kPageId: return new UIShip;
    default: return nullptr;
  }
}

// ---- core

UICore::UICore() { Construct(kPageId, &GetModuleList(), "ACTIVE", &GetCoreProdList(), "PLANS", "CORE MODULES"); }

bool UICore::IsAvailable() { return CPlayer::Get().IsFlag(12); }

void UICore::FillSlots(Slots* strip) {
  strip->mFrameStyle = 1;
  strip->mShowLabels = true;
  strip->AddSlot(-82, 165, "Power", 39);
  strip->AddSlot(58, 165, "Cryo", 40);
  // The x positions come out at -222, -82, 58 and 198, so the middle two line up with the Power
  // and Cryo slots above.
  for (int i = 0; i < 4; ++i)
    strip->AddSlot((static_cast<float>(i) * 2 / 3 - 1) * 210 - 12, 39, "Quarters", 42 + i);
  strip->AddSlot(-82, -87, "Medical 1", 46);
  strip->AddSlot(58, -87, "Medical 2", 47);
  strip->AddSlot(-152, -213, "Far Scan", 41);
  strip->AddSlot(-12, -213, "Academy", 48);
  strip->AddSlot(128, -213, "Temple", 49);
}

// ---- ring

UIRing::UIRing() { Construct(kPageId, &GetModuleList(), "ACTIVE", &GetRingProdList(), "PLANS", "RING MODULES"); }

bool UIRing::IsAvailable() { return CPlayer::Get().IsFlag(13); }

void UIRing::FillSlots(Slots* strip) {
  strip->mFrameStyle = 1;
  strip->mShowLabels = false;
  AddCircle(strip, 21, 6, 110);
  AddCircle(strip, 27, 12, 210);
  AddRemoveSlot(strip);
}

// Ids 21 to 26 are the inner circle and always shown; the outer circle from 27 up needs flag 14,
// the same flag that switches the centre image.
bool UIRing::IsSlotShown(int slot) { return slot < 27 || slot == kDropSlot || CPlayer::Get().IsFlag(14); }

std::string UIRing::CentreImage() { return CPlayer::Get().IsFlag(14) ? "Heads/Ring2.BMP" : "Heads/Ring.BMP"; }

// ---- defences

UIDefense::UIDefense() { Construct(kPageId, &GetDefenceList(), "ACTIVE", &GetDefenceProdList(), "PLANS", "DEFENSES"); }

bool UIDefense::IsAvailable() {
  // Opens once a base defence has been researched.
  const RResearch* research = RResearch::Get();
  // Without a research object the page counts as unavailable.
  return research && research->mCategoryUnlocked[3];
}

void UIDefense::FillSlots(Slots* strip) {
  strip->mFrameStyle = 2;
  strip->mShowLabels = false;
  AddCircle(strip, 50, 8, 180);
  AddRemoveSlot(strip);
}

// ---- ship

UIShip::UIShip() {
  Construct(kPageId, &GetHoldProdList(), "SHIP EQUIPMENT", &GetShipProdList(), "SHIP UPGRADES", "SHIP");
}

bool UIShip::IsAvailable() { return CPlayer::Get().IsFlag(17); }

bool UIShip::IsSlotUsable(int slot) { return CPlayer::Get().IsSlotUnlocked(slot); }

void UIShip::FillSlots(Slots* strip) {
  // The strip labels only the ship's own slot.
  strip->mShowLabels = false;
  // The frame style changes between the groups below, so each assignment has to stay ahead of the
  // slots it is meant for.
  strip->mFrameStyle = 1;
  for (int i = 0; i < 4; ++i) {
    // Two columns at x 52.5 and 147, two rows at y -168.75 and -73.125. The integer i / 2 picks
    // the row, so ids 67 and 68 share the first.
    const float x = (static_cast<float>(i % 2) * 0.9f + 2) / 3 * 1.5f - 0.75f;
    const float y = static_cast<float>(i / 2) * 0.85f / 3 * 1.5f - 0.75f;
    strip->AddSlot(x * 210, y * 225, "Equip", 67 + i);
  }
  strip->mFrameStyle = 2;
  strip->AddSlot(-157.5f, -168.75f, "Ship", 58);
  strip->mFrameStyle = 0;
  for (int i = 0; i < 8; ++i) {
    // Four columns at x -157.5, -52.5, 52.5 and 157.5. The row term starts at 2, which puts the
    // rows at y 73.125 and 174.375, beyond the equipment rows.
    const float x = static_cast<float>(i % 4) / 3 * 1.5f - 0.75f;
    const float y = (static_cast<float>(i / 4 + 2) * 0.9f + 0.35f) / 3 * 1.5f - 0.75f;
    strip->AddSlot(x * 210, y * 225, "Hardpoint", 59 + i);
  }
}
