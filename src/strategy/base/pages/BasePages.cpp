#include "strategy/base/pages/BasePages.h"

#include "cutscenes/TutorialMgr.h"
#include "gui/pages/PageSelection.h"
#include "gui/pages/Slots.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/TextElements.h"
#include "hud/BigPanel.h"
#include "hud/LoadoutsPage.h"
#include "research/ResearchScreenPage.h"
#include "research/TechItem.h"
#include "screens/InsightGrid.h"
#include "screens/BuildGrid.h"
#include "screens/ItemReport.h"
#include "screens/ModulePages.h"
#include "screens/SelectionInfo.h"
#include "screens/UILayoutMap.h"
#include "screens/ScavPage.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"

namespace {

constexpr int kIntelPage = 21, kSquadPage = 22, kDecoyPage = 28;

// The crew pages whose INFO area reports on the chosen item (equip, psi,
// medical).
bool IsCrewItemPage(int slot) { return slot >= 2 && slot <= 4; }

const char* const kGroupText[9] = {
    "Wake Units from Cryo Sleep\nReturn Units to Cryo\n\r",
    "Overview of Crew Status at Base\nSetup Individual Units\n\r",
    "Construct Base Modules\nUpgrade Base Modules\n\r",
    "Build Equipment for Squad and Ship\nRecycle Unused Equipment\n\r",
    "Set Research Priorities\nReview Research and Campaign Data\n\r",
    nullptr,
    "Choose Mission Sites\nChoose Units for Squad\n\r",
    nullptr,
    nullptr,
};
const char* const kCounterLabel[9] = {"Healthy Crew in Cryo",       "Crew with Available Perks",
                                      "Ready to build New Modules", "Ready to build New Tech",
                                      nullptr,                      nullptr,
                                      "Accessible Mission Sites",   nullptr,
                                      nullptr};

}  // namespace

std::string CPlayer::GroupSummary(int g) {
  if (g < 0 || g >= 9) return "";
  std::string text = MarkupTitle(kBaseGroups[g].mName) + "\n\r";
  if (const TutorialMgr* tutorial = TutorialMgr::Get(); tutorial && tutorial->PageHasUnseen(g))
    text += "\r" + MakeColourTag(0xFFFFDD22u) + MakeSmallIconTag(40) + "<b1>New Panel Available!<b0>\n\n";
  if (g == 5) return text;
  if (g == 4) {
    if (const int n = InsightUpgradesAvailable(); n > 0)
      text += "\r" + MakeColourTag(0xFFFFFFFFu) + MakeSmallIconTag(1008) + "<b1>  " + std::to_string(n) +
              " Insight to Spend!<b0>\n\n";
  }
  std::string warnings;
  BaseWarnings(g, &warnings);
  if (!warnings.empty()) text += "\r" + warnings;
  if (kGroupText[g]) text += MarkupHighlight(kGroupText[g]);
  if (mStatus[g] > 0 && kCounterLabel[g])
    text += MarkupHeading(std::string(kCounterLabel[g]) + ":") + "   " + std::to_string(mStatus[g]);
  if (g == 4) {
    const int n = StatusValue(12), m = StatusValue(14);  // the archive's and the vault's new items
    if (n > 0) text += MarkupHeading("New Archive Items:") + "\t\t  " + std::to_string(n) + "\n\r";
    if (m > 0) text += MarkupHeading("New Vault Items:") + "\t\t  " + std::to_string(m) + "\n\r";
    if (n + m > 0) text += "\n" + FormatStatLine(12, "Mark All as Seen");
  }
  return text;
}

void CPlayer::PickJob(int job) {
  CUnit* unit = SelectedUnit();
  if (!unit) return;
  unit->mJob = job;
  for (int n = 0; n < kCrewSlotCount; ++n)
    if (unit->mSlots[n].mContent >= 0 && !unit->CanUseSlot(n)) unit->ClearSlot(n);
  mDirty = true;
}

void CPlayer::CreatePages(BigPanel& panel) {
  for (int g = 0; g < BigPanel::kGroups; ++g) {
    PageGroup& group = panel.Group(g);
    group.name = kBaseGroups[g].mName;
    group.icon = kBaseGroups[g].mIcon;
    group.pages.clear();
  }
  // The research tab's page is the research screen, the map tab's the world
  // map page and the scavenging tab's the scavenging page; every other slot
  // holds the base page of its group, the loadouts page excepted.
  for (const BasePageRow& row : kBasePages) {
    ProtoPage* page = nullptr;
    if (row.mSlot == ResearchScreenPage::kSlot) page = new ResearchScreenPage;
    else if (row.mSlot == UILayoutMap::kPageId) page = new UILayoutMap;
    else if (row.mSlot == UILayoutScav::kSlot) page = new UILayoutScav;
    else if (row.mSlot == UILoadouts::kPageId) page = UILoadouts::Create();
    else if (row.mSlot == UIInsightGrid::kSlot) page = new UIInsightGrid;
    else if (row.mSlot == UIBuildGrid::kPageId) page = new UIBuildGrid;
    else if (row.mSlot == UIRecycGrid::kPageId) page = new UIRecycGrid;
    else if (UIModule* modules = MakeModulePage(row.mSlot)) page = modules;
    else page = new UIBasePage(row.mSlot);
    panel.SetPage(page, row.mSlot, row.mGroup, row.mTitle, row.mIcon);
  }
  for (int g = 0; g < BigPanel::kGroups; ++g) panel.Group(g).BuildTabs();
}

UIBasePage::UIBasePage(int slot) {
  mPageId = slot;
  mSummary = new InterfaceScrollingText;
  mLeftArea->AddChild(mSummary);
  mLeftTitle->mLabel = "OVERVIEW";
  mRightArea->visible = false;
  if (slot == kSquadPage || slot == kDecoyPage) AddSlots(slot == kSquadPage ? "SQUAD" : "DECOY SQUAD");
  if (slot == kSquadPage || slot == kDecoyPage) BuildMissionPanels(mMission, *this);
  if (IsCrewItemPage(slot)) AddItemReport(*mInfoArea, 0);
}

bool UIBasePage::IsAvailable() { return CPlayer::Get().IsPageAvailable(mPageId); }

void UIBasePage::OnOpen() {
  // Every scanned enemy class shows its group open whenever the intel page opens.
  if (mPageId == kIntelPage) GetPageSelection().mGroups.mIntel.SetAll(true);
}

void UIBasePage::FillSlots(Slots* strip) {
  // Rows of six: the twelve squad slots, or the decoy squad's six.
  const int first = mPageId == kDecoyPage ? kFirstDecoyId : kFirstSquadId;
  const int count = mPageId == kDecoyPage ? 6 : kSquadSlots;
  for (int k = 0; k < count; ++k)
    strip->AddSlot((static_cast<float>(k % 6) - 2.5f) * 120.0f, static_cast<float>(k / 6) * 150.0f - 60.0f, "",
                   first + k);
}

bool UIBasePage::IsSlotShown(int slot) { return CPlayer::Get().IsSlotUnlocked(slot); }

int UIBasePage::SlotContent(int slot) { return CPlayer::Get().SquadSlotContent(slot); }

std::string UIBasePage::CentreImage() {
  return mPageId == kSquadPage || mPageId == kDecoyPage ? "Heads/Equip.BMP" : "";
}

int UIBasePage::SelectionKind() {
  // Mission 0, medical 2, engineering 4, research 5, scavenging 6.
  static const int kDepartments[9] = {2, -1, 4, 4, 5, 5, 0, 6, 0};
  return mTabGroup >= 0 && mTabGroup < 9 ? kDepartments[mTabGroup] : 0;
}

void UIBasePage::Draw(const Vec2& position) {
  UILayoutFullscreenQuad::Draw(position);
  LayoutMissionPanels(mMission, width, height);
  mCentreTitle->mLabel = ToUpper(mName);
  // The squad and decoy pages title their INFO area with the selection; the
  // others with the page's name.
  if (mPageId == kSquadPage || mPageId == kDecoyPage) RefreshPageInfoTitle();
  else mInfoTitle->mLabel = mName;
  // Under the column's title plate, whose lower edge lies 78 pixels down:
  // the summary's own title (the group's name) stays clear of it.
  mSummary->SetRect(24, 84, mLeftArea->width - 46, mLeftArea->height - 111);
  const std::string summary = CPlayer::Get().GroupSummary(mTabGroup);
  if (summary != mShownSummary || mSummary->width != mShownWidth || IsPageDirty()) {
    mShownSummary = summary;
    mShownWidth = mSummary->width;
    mSummary->mText = summary;
    mSummary->Relayout();
  }
}
