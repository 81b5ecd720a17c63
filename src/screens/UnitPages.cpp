#include "screens/UnitPages.h"

#include <algorithm>

#include "gui/pages/ComboButton.h"
#include "gui/pages/PageLayout.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/SimpleScroll.h"
#include "gui/pages/Slots.h"
#include "gui/text/Tag.h"
#include "gui/text/TextDraw.h"
#include "gui/text/TextState.h"
#include "gui/tree/UIColours.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/WidgetDraw.h"
#include "hud/HudTextPieces.h"
#include "render/gfx/Gfx.h"
#include "research/RResearch.h"
#include "research/TechItem.h"
#include "screens/ItemReport.h"
#include "screens/ItemSources.h"
#include "screens/ListSources.h"
#include "screens/PageWidgets.h"
#include "screens/PageSelect.h"
#include "screens/RowDraw.h"
#include "screens/SelectionInfo.h"
#include "screens/TextSources.h"
#include "strategy/base/ItemRef.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/crew/CUnit.h"
#include "strategy/crew/CrewManager.h"
#include "strategy/crew/PerkList.h"
#include "worldmap/Lander.h"

namespace {

constexpr int kEquipPage = 2, kAbilitiesPage = 3, kMedicalPage = 4, kTrainingPage = 5;
constexpr int kSquadPage = 22, kDecoyPage = 28;

bool AnyCrewAwake() { return CPlayer::Get().mStats.mAwake > 0; }

// Draws the load line and the job kit of the selected crew member over the
// equipment page; it sits in the centre picture and takes no room.
class LoadLine : public UIRect {
 public:
  explicit LoadLine(UIRect* page) : mPage(page) {}
  void Draw(const Vec2& position) override {
    (void)position;
    if (const CUnit* unit = GetSelectedUnit(); unit && mPage)
      DrawLoadLine(*unit, Vec2{mPage->x, mPage->y}, mPage->width, mPage->height);
  }
  UIRect* mPage;
};

}  // namespace

// ---- the shared pieces

void MarkStoresDirty() { GetEquipItemList().mRebuild = 1; }

void ClearUnitDescription(CUnit& unit, bool signsRemoved) {
  unit.mDescription.clear();
  if (signsRemoved) unit.mSignsRemoved = true;
}

void SetUnitPerk(CUnit& unit, int slot, int content) {
  unit.PutInSlot(slot, content);
  if (CrewManager* crew = CrewManager::Get()) CountPerkHolders(crew->mPerks, CPlayer::Get().mCrew);
  ClearUnitDescription(unit, false);
  MarkStoresDirty();
  SetPageDirty();
}

void ShowCrewInfoTitle() {
  ProtoPage* page = CurrentPage();
  UILayoutFullscreenQuad* quad = page ? page->AsQuadLayout() : nullptr;
  if (!quad) return;
  const CUnit* unit = GetSelectedUnit();
  quad->mInfoTitle->mLabel = unit ? unit->mName : "Info...";
  quad->mNameButton->visible = unit && !IsComboListOpen();
}

LoadWord LoadWordOf(int load, const int limits[3]) {
  if (load <= 0) return {"No Equipment", 3};
  if (load > limits[2]) return {"TOO HEAVY!", 9};
  if (load > limits[1]) return {"Heavy Load", 4};
  if (load > limits[0]) return {"Medium Load", 3};
  return {"Light Load", 10};
}

void DrawLoadLine(const CUnit& unit, const Vec2& origin, float width, float height) {
  const int load = unit.CarriedWeight();
  const int limits[3] = {unit.LoadThreshold(0), unit.LoadThreshold(1), unit.LoadThreshold(2)};
  const LoadWord word = LoadWordOf(load, limits);
  const uint32_t colour = GetUIColour(word.palette);
  const std::string tag = MakeColourTag(colour);
  const std::string line = tag + word.word + "<#>\n" + tag + std::to_string(load) + "<#>" +
                           MakeColourTag(GetUIColour(3)) + "/" + std::to_string(limits[0]) + "<#> ";
  int32_t code = -1, icon = -1;
  uint32_t summaryColour = 0;
  unit.LoadStatus(code, summaryColour, icon, colour);
  Gfx::SetColour(colour);
  DrawHudSprite(icon < 0 ? 1002 : icon, Vec2{origin.x + 336 - 5, origin.y + 225 - 48}, Vec2{48, 48});
  Gfx::SetColour(GetUIColour(5));
  GetTextSwitches().mLineSpacing = 1.0f;
  DrawTextWrapped(line, Vec2{origin.x + 336 + 48, origin.y + 225 - 32}, TextStyle(4, -1.0f), 1024);
  // The job's kit, right-aligned against the point 330 pixels in from the
  // right edge and 225 up from the bottom, the job's icon left of it.
  const char* kit = JobKitText(unit.mJob);
  if (kit && *kit) {
    const Vec2 at{origin.x + width - 330, origin.y + height - 225};
    Gfx::SetColour(JobColour(unit.mJob));
    DrawTextRight(kit, Vec2{at.x - 4 - 48, at.y - 5}, TextStyle(4, -1.0f));
    DrawHudSprite(JobIcon(unit.mJob), Vec2{at.x - 48, at.y - 48}, Vec2{48, 48});
  }
  SetSmallTextScale();
}

void AddSquadSlotLayout(Slots& strip) {
  // x = (2d/5 - 1) x 210 with d = 1.2c + 0.45; y = (r/2 - 1) x 225 + 52.
  static const float kX[3] = {-172.2f, -71.4f, 29.4f};
  static const float kY[4] = {-173.0f, -60.5f, 52.0f, 164.5f};
  strip.mShowLabels = false;
  strip.mFrameStyle = 0;
  for (int k = 0; k < kSquadSlots; ++k) strip.AddSlot(kX[k % 3], kY[k / 3], "Hold", kFirstSquadId + k);
  strip.mFrameStyle = 2;
  for (int k = 0; k < 4; ++k) strip.AddSlot(172.2f, kY[k], "Critter", kFirstAuxId + k);
}

// ---- UIUnit

UIUnit::UIUnit(int pageId, ScrollSrc* right, const std::string& rightTitle) {
  mPageId = pageId;
  const bool squad = pageId == kSquadPage || pageId == kDecoyPage;
  AddScroll(0, squad ? static_cast<ScrollSrc*>(&GetSquadList()) : &GetCrewList(), "CREW");
  if (right) mRightScroll = AddScroll(2, right, rightTitle);
  // Each page adds its strip once it is built, so that the strip asks the
  // page's own slot layout; the page table adds the squad pages' strips.
  // The info area: the squad pages show the item report of the selection
  // alone, the crew pages swap it for the crew member's stats.
  if (squad) AddItemReport(*mInfoArea, 0);
  else AddCrewInfoSwapper(*mInfoArea);
}

int CrewInfoChoice() { return GetPageSelection().mKind == SEL_UNIT ? 0 : 1; }

UISwapper* AddCrewInfoSwapper(UIRect& area) {
  // Below the INFO title plate (62 pixels down), so that the last stat row
  // and the report's first line stay inside the area.
  auto* stats = new StatusStats(UIInsets{20, 68, 20, 8});
  auto* report = new UIItemReport(0);
  report->mInsets = UIInsets{20, 78, 20, 20};
  auto* swapper = new UISwapper(stats, report, &CrewInfoChoice);
  area.AddChild(swapper);
  return swapper;
}

void UIUnit::AddAutoEquip() {
  // TAP_AUTO flips the selected crew member's automatic equipment.
  mAutoButton = new UIAutoButton;
  AddChild(mAutoButton);
  mAutoFrame = new UIRect;
  AddChild(mAutoFrame);
  AddTitleFrame(*mAutoFrame, "Auto-Equip", false);
  GetUnitRoleSrc().mWidth = 229;
  mRoleScroll = new UISimpleScroll;
  mRoleScroll->mSource = &GetUnitRoleSrc();
  mAutoFrame->AddChild(mRoleScroll);
  mRole = new ComboButtonRole;
  mAutoFrame->AddChild(mRole);
  mAutoFrame->visible = false;
}

void UIUnit::OnOpen() { SnapshotUnitStates(); }

bool UIUnit::IsSlotUsable(int slot) {
  const CUnit* unit = GetSelectedUnit();
  return unit && unit->CanUseSlot(slot);
}

int UIUnit::SlotContent(int slot) {
  const CUnit* unit = GetSelectedUnit();
  return unit && slot >= 0 && slot < kCrewSlotCount ? unit->mSlots[slot].mContent : -1;
}

void UIUnit::AssignSlot(int slot, int content) {
  CUnit* unit = GetSelectedUnit();
  if (!unit) return;
  if (content < 0 && slot >= kFirstLimbSlot && slot < kSignSlot) return;
  ProtoPage::AssignSlot(slot, content);
  unit->PutInSlot(slot, content);
  if (slot <= 10) unit->mAutoEquip = false;
  ClearUnitDescription(*unit, content < 0 && slot == kSignSlot);
  MarkStoresDirty();
}

void UIUnit::GetSlotState(SlotState& state, int slot) {
  const int content = SlotContent(slot);
  state.mOccupied = content >= 0;
  const CUnit* unit = GetSelectedUnit();
  state.mProgress = 0.0f;
  if (!state.mOccupied || !unit) return;
  const ItemRef ref = ItemRef::Decode(content);
  const TechItem* item = ref.mKind == IK_ITEM ? TechAt(ref.mIndex) : nullptr;
  if (item && item->GetScaledCost(3) > 0.0f)
    state.mProgress = (1.0f - std::min(unit->mSlots[slot].mProgress, 1.0f)) * ItemDuration(*item);
  state.mOutline = !(state.mProgress > 0.0f);
}

std::string UIUnit::CentreImage() {
  const CUnit* unit = GetSelectedUnit();
  if (!unit) return "";
  return std::string("Heads/") + HeadsName() + (unit->mSex == 0 ? "M" : "F") + ".BMP";
}

void UIUnit::Draw(const Vec2& position) {
  Layout();
  if (mAutoFrame) {
    // The auto button in the centre area's right edge, 177 pixels down; the
    // frame over the right list's area.
    if (mAutoButton) mAutoButton->SetRect(mCentreArea->x + mCentreArea->width - mAutoButton->width,
                                          mCentreArea->y + 177, mAutoButton->width, mAutoButton->height);
    mAutoFrame->SetRect(mRightArea->x, mRightArea->y, mRightArea->width, mRightArea->height);
    const float w = mAutoFrame->width - 18 - 24, h = mAutoFrame->height - 60 - 32;
    mRole->SetRect(24, 60, w, 28);
    mRoleScroll->SetRect(18, 60 + 40, w, h - 40);
    const CUnit* unit = GetSelectedUnit();
    const bool automatic = unit && unit->mAutoEquip;
    mAutoFrame->visible = automatic;
    if (mRightScroll) mRightScroll->visible = !automatic;
    mRightTitle->visible = !automatic;
  }
  // The crew pages' swapper titles the info area; the squad pages show the
  // report alone and title it with the selection.
  if (mPageId == kSquadPage || mPageId == kDecoyPage) RefreshPageInfoTitle();
  (void)position;
}

// ---- the four crew-member pages

UIEquip::UIEquip() : UIUnit(kEquipPage, &GetEquipItemList(), "STORES") {
  AddSlots("EQUIPPED");
  GetEquipItemList().mInStockOnly = 1;
  AddAutoEquip();
  mCentreImage->AddChild(new LoadLine(this));
}

bool UIEquip::IsAvailable() { return AnyCrewAwake() && CPlayer::Get().IsFlag(3); }

void UIEquip::FillSlots(Slots* strip) {
  strip->AddSlot(-145, 0, "Weapon", 0);
  strip->AddSlot(145, 0, "Weapon", 1);
  strip->AddSlot(0, 51, "Armor", 2);
  strip->AddSlot(-110, 165, "Item", 3);
  strip->AddSlot(110, -165, "Item", 4);
  strip->AddSlot(110, 165, "Item", 5);
  strip->AddSlot(-110, -165, "Item", 6);
}

UIAbilities::UIAbilities() : UIUnit(kAbilitiesPage, &GetAbilityList(), "PSI") {
  AddSlots("ACTIVE");
  AddAutoEquip();
}

bool UIAbilities::IsAvailable() {
  const RResearch* research = RResearch::Get();
  return research && research->mCategoryUnlocked[0];
}

void UIAbilities::FillSlots(Slots* strip) {
  strip->AddSlot(-145, 0, "Ability", 7);
  strip->AddSlot(145, 0, "Ability", 8);
  strip->AddSlot(-110, 165, "Ability", 9);
  strip->AddSlot(110, 165, "Ability", 10);
}

UIMedical::UIMedical() : UIUnit(kMedicalPage, &GetMedicalProdList(), "PROCEDURES") { AddSlots("PATIENT"); }

bool UIMedical::IsAvailable() { return CPlayer::Get().IsFlag(4); }

void UIMedical::FillSlots(Slots* strip) {
  strip->AddSlot(-110, -205, "Eye", 15);
  strip->AddSlot(110, -205, "Brain", 16);
  strip->AddSlot(145, 0, "Arm", 17);
  strip->AddSlot(-110, 165, "Leg", 18);
  strip->AddSlot(17.5f, 82.5f, "Torso", 19);
  strip->AddSlot(-209, 0, "Signs", 20);
}

UITraining::UITraining() : UIUnit(kTrainingPage, &GetPerkList(), "Perks") { AddSlots("ACTIVE PERKS"); }

bool UITraining::IsAvailable() {
  const RResearch* research = RResearch::Get();
  return research && research->mCategoryUnlocked[2];
}

void UITraining::OnOpen() {
  // The job names and descriptions are fixed tables (CrewStats), so there
  // are no job texts to build again before the perk counts.
  if (CrewManager* crew = CrewManager::Get()) CountPerkHolders(crew->mPerks, CPlayer::Get().mCrew);
}

void UITraining::FillSlots(Slots* strip) {
  const float ys[4] = {-205.0f, -81.79f, 41.42f, 165.0f};
  for (int k = 0; k < 4; ++k) strip->AddSlot(-165, ys[k], "Perk", kFirstPerkSlot + k);
}

void UITraining::AssignSlot(int slot, int content) {
  CUnit* unit = GetSelectedUnit();
  if (!unit) return;
  ProtoPage::AssignSlot(slot, content);
  SetUnitPerk(*unit, slot, content);
}

void UITraining::GetSlotState(SlotState& state, int slot) {
  state.mOccupied = SlotContent(slot) >= 0;
  if (state.mOccupied && GetSelectedUnit()) state.mOutline = false;
  state.mProgress = 0.0f;
}

// ---- the squad pages

UISquad::UISquad() : UISquad(kSquadPage) {}

UISquad::UISquad(int pageId) : UIUnit(pageId, nullptr, "") {
  BuildMissionPanels(mMission, *this);
  mRightArea->visible = false;
  mRightTitle->visible = false;
  GetEquipItemList().mInStockOnly = 1;
}

bool UISquad::IsAvailable() {
  const int state = Lander::Live().mState;
  return state != LANDER_TRAVELLING && state != LANDER_ARRIVED && AnyCrewAwake();
}

bool UISquad::IsSlotUsable(int slot) { return CPlayer::Get().IsSlotUnlocked(slot); }

void UISquad::FillSlots(Slots* strip) { AddSquadSlotLayout(*strip); }

int UISquad::SlotContent(int slot) { return CPlayer::Get().SquadSlotContent(slot); }

void UISquad::AssignSlot(int slot, int content) {
  ProtoPage::AssignSlot(slot, content);
  CPlayer::Get().SetSquadSlot(slot, content);
  // The crew row's new-entry mark goes once the member is in a squad.
  const ItemRef ref = ItemRef::Decode(content);
  if (content >= 0 && ref.mKind == IK_CREW && SlotContent(slot) == content)
    if (CUnit* unit = CPlayer::Get().Unit(ref.mIndex)) unit->mAvailable = false;
}

void UISquad::GetSlotState(SlotState& state, int slot) {
  state.mProgress = 0.0f;
  state.mOccupied = SlotContent(slot) >= 0;
  state.mOutline = true;
}

void UISquad::Draw(const Vec2& position) {
  // The header's text is refreshed each frame by the root's UpdatePageHeader.
  UIUnit::Draw(position);
  LayoutMissionPanels(mMission, width, height);
}

UIDecoy::UIDecoy() : UISquad(kDecoyPage) {}

void UIDecoy::FillSlots(Slots* strip) {
  // d = 1.8 (c + 0.5) + 0.45, y = (0.75 r - 1) x 225 + 52.
  static const float kX[2] = {-96.6f, 54.6f};
  static const float kY[3] = {-173.0f, -4.25f, 164.5f};
  strip->mFrameStyle = 0;
  strip->mShowLabels = true;
  for (int k = 0; k < 6; ++k)
    strip->AddSlot(kX[k % 2], kY[k / 2], "Decoy " + MakeIconTag(995), kFirstDecoyId + k);
}
