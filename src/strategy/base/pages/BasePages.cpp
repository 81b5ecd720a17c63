/*
 * Fills the big panel with its pages and writes the summary shown on the plain ones. CreatePages
 * walks the page table once, picks a class for each row and falls back to UIBasePage where no
 * special class claims the slot. A UIBasePage asks CPlayer::GroupSummary for its group's text at
 * each draw and lays it out again only when something has changed. The player's status counters,
 * warnings and tutorial state feed that text, so the page keeps no game data of its own.
 */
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
#include "hud/MessagePage.h"
#include "research/TechItem.h"
#include "screens/BuildGrid.h"
#include "screens/CardPuzzleView.h"
#include "screens/InsightGrid.h"
#include "screens/IntelPage.h"
#include "screens/ItemReport.h"
#include "screens/ListSources.h"
#include "screens/ModulePages.h"
#include "screens/ResearchPages.h"
#include "screens/ScavPage.h"
#include "screens/SelectionInfo.h"
#include "screens/StatusPages.h"
#include "screens/StoryPage.h"
#include "screens/UILayoutMap.h"
#include "screens/UnitPages.h"
#include "screens/VaultPage.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"

namespace {

constexpr int kSquadPage = 22, kDecoyPage = 28;


// Indexed by tab group like kCounterLabel below; null means that the group has no such text, and
// GroupSummary skips it.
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

// Builds the text from top to bottom: title, notice of a new panel, insight to spend, warnings,
// the fixed description, and the counter. Parts with nothing to say are left out, and a group
// outside 0..8 gives an empty string.
std::string CPlayer::GroupSummary(int g) {
  if (g < 0 || g >= 9) return "";
  std::string text = MarkupTitle(kBaseGroups[g].mName) + "\n\r";
  if (const TutorialMgr* tutorial = TutorialMgr::Get(); tutorial && tutorial->PageHasUnseen(g))
    text += "\r" + MakeColourTag(0xFFFFDD22u) + MakeSmallIconTag(40) + "<b1>New Panel Available!<b0>\n\n";
  // Group 5 ends here, with its title and perhaps the notice of a new panel.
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
  // The counter appears only above zero and with a label, so a group without a label shows none
  // whatever its status value is.
  if (mStatus[g] > 0 && kCounterLabel[g])
    text += MarkupHeading(std::string(kCounterLabel[g]) + ":") + "   " + std::to_string(mStatus[g]);
  if (g == 4) {
    const int n = StatusValue(12), m = StatusValue(14);  // the archive's and the vault's new items
    if (n > 0) text += MarkupHeading("New Archive Items:") + "\t\t  " + std::to_string(n) + "\n\r";
    if (m > 0) text += MarkupHeading("New Vault Items:") + "\t\t  " + std::to_string(m) + "\n\r";
    // The line for marking everything as seen is offered only while one of the two counts above is
    // positive.
    if (n + m > 0) text += "\n" + FormatStatLine(12, "Mark All as Seen");
  }
  return text;
}

// Gives the selected crew member a new job and empties the slots that the member can then no
// longer use.
void CPlayer::PickJob(int job) {
  CUnit* unit = SelectedUnit();
  if (!unit) return;
  // The job is set before the loop, so CanUseSlot judges the slots with the new job in place.
  unit->mJob = job;
  for (int n = 0; n < kCrewSlotCount; ++n)
    if (unit->mSlots[n].mContent >= 0 && !unit->CanUseSlot(n)) unit->ClearSlot(n);
  mDirty = true;
}

// Runs in three passes: the groups get their names and icons and lose their old pages, the table's
// pages are made and placed, and then the tabs are built. The tabs come last because they need
// each group's pages to be complete.
void CPlayer::CreatePages(BigPanel& panel) {
  for (int g = 0; g < BigPanel::kGroups; ++g) {
    PageGroup& group = panel.Group(g);
    group.name = kBaseGroups[g].mName;
    group.icon = kBaseGroups[g].mIcon;
    group.pages.clear();
  }
  // The research pages (spheres, archive and the five trees), the world map
  // page, the scavenging page, the loadouts, insight, intel, vault, message,
  // story, unit, status, cryo and module pages have their own classes; every
  // other slot holds the base page of its group.
  for (const BasePageRow& row : kBasePages) {
    // The first matching test decides. MakeModulePage is asked near the end, and when it returns
    // null the slot gets a plain base page, so a new special page needs its own test ahead of that
    // one.
    ProtoPage* page = nullptr;
    if (const int variant = ResearchVariantOf(row.mSlot); variant != kNoResearchVariant)
      page = new UILayoutResearch(variant);
    else if (row.mSlot == UILayoutMap::kPageId) page = new UILayoutMap;
    else if (row.mSlot == UILayoutScav::kSlot) page = new UILayoutScav;
    else if (row.mSlot == UILoadouts::kPageId) page = UILoadouts::Create();
    else if (row.mSlot == UIInsightGrid::kSlot) page = new UIInsightGrid;
    else if (row.mSlot == UIVault::kSlot) page = new UIVault;
    else if (row.mSlot == UIMessage::kSlot) page = new UIMessage;
    else if (row.mSlot == UILayoutStory::kSlot) page = new UILayoutStory;
    else if (row.mSlot == 2) page = new UIEquip;
    else if (row.mSlot == 3) page = new UIAbilities;
    else if (row.mSlot == 4) page = new UIMedical;
    else if (row.mSlot == 5) page = new UITraining;
    else if (row.mSlot == kSquadPage || row.mSlot == kDecoyPage) {
      // The squad pages' strips are titled by the page itself.
      auto* squad = row.mSlot == kSquadPage ? new UISquad : new UIDecoy;
      // The slots are added here, after construction, with the title that the finished page
      // reports for itself.
      squad->AddSlots(squad->SlotAreaTitle());
      page = squad;
    }
    else if (row.mSlot == UIIntel::kPageId) page = new UIIntel;
    else if (row.mSlot == UIStatus::kPageId) page = new UIStatus(&GetCrewList());
    else if (row.mSlot == UICryo::kPageId) page = new UICryo(&GetCryoList());
    else if (row.mSlot == UIBuildGrid::kPageId) page = new UIBuildGrid;
    else if (row.mSlot == UIRecycGrid::kPageId) page = new UIRecycGrid;
    else if (UIModule* modules = MakeModulePage(row.mSlot)) page = modules;
    else page = new UIBasePage(row.mSlot);
    panel.SetPage(page, row.mSlot, row.mGroup, row.mTitle, row.mIcon);
  }
  // A separate loop, since the table's rows name their group themselves and a group is known to be
  // full only after the last row.
  for (int g = 0; g < BigPanel::kGroups; ++g) panel.Group(g).BuildTabs();
  // The card puzzle is the first extra page (screen 45).
  panel.AddExtraPage(new UIPuzzlePage);
}

// Prepares the parts that stay the same: the summary goes into the left area and the right area is
// hidden. The summary gets its place and text in Draw, and mPageId is what IsAvailable asks the
// player about.
UIBasePage::UIBasePage(int slot) {
  mPageId = slot;
  mSummary = new InterfaceScrollingText;
  mLeftArea->AddChild(mSummary);
  mLeftTitle->mLabel = "OVERVIEW";
  mRightArea->visible = false;
}

bool UIBasePage::IsAvailable() { return CPlayer::Get().IsPageAvailable(mPageId); }

int UIBasePage::SelectionKind() {
  // Mission 0, medical 2, engineering 4, research 5, scavenging 6.
  static const int kDepartments[9] = {2, -1, 4, 4, 5, 5, 0, 6, 0};
  // A page outside the nine groups falls back to 0, the mission department.
  return mTabGroup >= 0 && mTabGroup < 9 ? kDepartments[mTabGroup] : 0;
}

void UIBasePage::Draw(const Vec2& position) {
  UILayoutFullscreenQuad::Draw(position);
  mCentreTitle->mLabel = ToUpper(mName);
  mInfoTitle->mLabel = mName;
  // Under the column's title plate, whose lower edge lies 78 pixels down:
  // the summary's own title (the group's name) stays clear of it.
  mSummary->SetRect(24, 84, mLeftArea->width - 46, mLeftArea->height - 111);
  const std::string summary = CPlayer::Get().GroupSummary(mTabGroup);
  // The text is built at each draw, but the layout is repeated only for a changed text, a changed
  // width, which wraps the lines differently, or a dirty page.
  if (summary != mShownSummary || mSummary->width != mShownWidth || IsPageDirty()) {
    mShownSummary = summary;
    mShownWidth = mSummary->width;
    mSummary->mText = summary;
    mSummary->Relayout();
  }
}
