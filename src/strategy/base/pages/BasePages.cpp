#include "strategy/base/pages/BasePages.h"

#include "cutscenes/TutorialMgr.h"
#include "gui/pages/Slots.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "gui/tree/UIPanel.h"
#include "gui/widgets/TextElements.h"
#include "hud/BigPanel.h"
#include "research/ResearchScreenPage.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/crew/CUnit.h"
#include "strategy/insights/Insight.h"

const BaseGroupRow kBaseGroups[9] = {
    {"Cryo", 101},         {"Crew", 102},     {"Ormhold", 292},  {"Engineering", 103}, {"Research", 104},
    {"ResearchTree", 104}, {"Mission", 105}, {"Scavenge", 875}, {"Decoy", 995},
};

const BasePageRow kBasePages[kBasePageCount] = {
    {0, 0, "Cryo", 804},       {1, 1, "Status", 838},    {2, 1, "Equip", 934},      {3, 1, "Psi", 934},
    {4, 1, "Medical", 846},    {5, 1, "Perks", 839},     {6, 2, "Core", 962},       {7, 2, "Ring", 974},
    {8, 2, "Defense", 65},     {9, 3, "Build", 866},     {10, 3, "Recycle", 866},   {24, 3, "Ship", 874},
    {11, 4, "Research", 837},  {12, 4, "Archive", 838},  {13, 4, "Insight", 1008},  {14, 4, "Vault", 838},
    {15, 5, "Science", 837},   {16, 5, "Mech", 807},     {17, 5, "Bio", 800},       {18, 5, "Chems", 834},
    {19, 5, "Arcane", 778},    {20, 6, "Map", 874},      {22, 6, "Squad", 934},     {23, 6, "Loadouts", 934},
    {21, 6, "Intel", 874},     {25, 7, "Scavenge", 875}, {27, -1, "Message", -1},   {26, -1, "Story", 838},
    {28, 8, "Decoy", 934},
};

namespace {

constexpr int kSquadPage = 22, kLoadoutsPage = 23, kDecoyPage = 28;
constexpr int kReadyCut = 0, kReadyAfter = 1, kReadyBefore = 2;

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

bool ReadyToBuild(TechItem& item) { return item.mResearched && item.mBuiltCount == 0 && item.MaxCraftable() >= 1; }

// Items ready to build of the types in the mask; with a cut, only those at
// or after (kReadyAfter) or before (kReadyBefore) the cut's list position.
int CountReady(uint32_t typeMask, int side, int cut) {
  int n = 0;
  for (TechItem* item : GetTechList()) {
    if (item->mType < 0 || item->mType >= 32 || !(typeMask & (1u << item->mType))) continue;
    if (side == kReadyAfter && item->mIndex < cut) continue;
    if (side == kReadyBefore && item->mIndex >= cut) continue;
    if (ReadyToBuild(*item)) ++n;
  }
  return n;
}

uint32_t Bits(std::initializer_list<int> types) {
  uint32_t mask = 0;
  for (int t : types) mask |= 1u << t;
  return mask;
}

int NewArchiveItems() {
  int n = 0;
  for (const TechItem* item : GetTechList())
    if (item->mIndex > 0 && item->mResearched && item->mNew) ++n;
  return n;
}

int ActiveVaultEntries() {
  // Events: the story database's active vault entries are counted here;
  return 0;
}

}  // namespace

bool CPlayer::IsPageAvailable(int page) const {
  (void)page;
  return true;
}

bool IsScavengingResearched() {
  const TechItem* item = TechAt(FindTechIndex("Scavenging"));
  return item && item->mResearched;
}

int CPlayer::StatusValue(int page) const {
  const int cryogenics = FindTechIndex("Cryogenics");
  switch (page) {
    case 0: return mStatus[0];
    case 5: {
      const CUnit* unit = SelectedUnit();
      return unit ? unit->FreePerkSlots() : 0;
    }
    case 6: return cryogenics < 0 ? 0 : CountReady(Bits({TT_MODULE}), kReadyAfter, cryogenics);
    case 7: return cryogenics < 0 ? 0 : CountReady(Bits({TT_MODULE}), kReadyBefore, cryogenics);
    case 8: return CountReady(Bits({TT_BASE_DEFENSE}), kReadyCut, 0);
    case 9: return CountReady(Bits({TT_WEAPON, TT_ARMOR, TT_DRONE, TT_UNIT_EQUIP, TT_CREATURE}), kReadyCut, 0);
    case 12: return NewArchiveItems();
    case 13: return InsightUpgradesAvailable();
    case 14: return ActiveVaultEntries();
    case 20: return mStatus[6];
    case 22: return EmptySquadSlots();
    case 24:
      return CountReady(Bits({TT_VEHICLE_UPGRADES, TT_VEHICLE_HOLD, TT_VEHICLE_COMBAT, TT_SHIP}), kReadyCut, 0);
    default: return 0;
  }
}

int CPlayer::GroupStatusSum(int group) const {
  int sum = 0;
  for (const BasePageRow& row : kBasePages)
    if (row.mGroup == group && IsPageAvailable(row.mSlot)) sum += StatusValue(row.mSlot);
  return sum;
}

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
    const int n = NewArchiveItems(), m = ActiveVaultEntries();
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
  // The research tab's page is the research screen; every other slot holds
  // the base page of its group.
  for (const BasePageRow& row : kBasePages) {
    ProtoPage* page = row.mSlot == ResearchScreenPage::kSlot ? static_cast<ProtoPage*>(new ResearchScreenPage)
                                                             : new UIBasePage(row.mSlot);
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
}

bool UIBasePage::IsAvailable() { return CPlayer::Get().IsPageAvailable(mPageId); }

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
  return mPageId == kSquadPage || mPageId == kDecoyPage || mPageId == kLoadoutsPage ? "Heads/Equip.BMP" : "";
}

int UIBasePage::SelectionKind() {
  // Mission 0, medical 2, engineering 4, research 5, scavenging 6.
  static const int kDepartments[9] = {2, -1, 4, 4, 5, 5, 0, 6, 0};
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
  if (summary != mShownSummary || mSummary->width != mShownWidth || IsPageDirty()) {
    mShownSummary = summary;
    mShownWidth = mSummary->width;
    mSummary->mText = summary;
    mSummary->Relayout();
  }
}
