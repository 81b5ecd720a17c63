// The module, ability and research sphere lists: their groups, orders,
// commands and help keys, and the page header their frame step fills.

#include <gtest/gtest.h>

#include "ListFixture.h"
#include "gui/pages/PageSelection.h"
#include "events/EventCodes.h"
#include "gui/pages/QuadLayout.h"
#include "research/ResearchSphere.h"
#include "screens/PageTaps.h"
#include "screens/ListSources.h"

namespace {

using Strings = std::vector<std::string>;

// With IsAvailable fixed to true, the test can make this page current without any game state
// behind it.
class QuadPage : public UILayoutFullscreenQuad {
 public:
  bool IsAvailable() override { return true; }
};

class BaseLists : public ListFixture {
 protected:
  // The tests keep these references while they add more items, so mTech has to leave its items at
  // fixed addresses.
  TechItem& Module(const char* name) {
    TechItem& item = mTech.Add(name, TT_MODULE);
    item.mResearched = true;
    return item;
  }
  // Writes straight into the player's record, so a module stands finished at its level without any
  // building time. The id must be one that ModuleById knows, as the result is used unchecked.
  static void Install(int id, const TechItem& item, int level) {
    RModule* m = CPlayer::Get().ModuleById(id);
    m->mTarget = item.mIndex;
    m->mDone = true;
    m->mLevel = level;
  }
};

// Items get rising indexes in the order they are added, so Mill outranks Farm in the ring although
// its ids are 22 and 23. Wall, at id 50, must stay out of this list and turn up only among the
// defences.
TEST_F(BaseLists, ModuleListsGroupCoreRingAndDefences) {
  const TechItem& power = Module("Power");
  const TechItem& clinic = Module("Clinic");
  const TechItem& farm = Module("Farm");
  const TechItem& mill = Module("Mill");
  const TechItem& wall = Module("Wall");
  Install(47, power, 1);
  Install(40, clinic, 1);
  Install(21, farm, 1);
  Install(22, mill, 1);
  Install(23, mill, 3);
  Install(50, wall, 2);
  Build(GetModuleList());
  // Core by id; ring by item index, then level, both highest first.
  EXPECT_EQ(Rows(), (Strings{"[Core Modules]", "Clinic", "Power", "[Ring Modules]", "Mill", "Mill", "Farm"}));
  // The two Mill rows read alike, so only their keys show that id 23 (level 3) comes before id 22
  // (level 1). Headings have no entry row and are skipped.
  std::vector<int> keys;
  for (UIRect* holder : mList.children)
    if (UIListStub* row = RowIn(holder)) keys.push_back(row->mKey);
  EXPECT_EQ(keys, (std::vector<int>{40, 47, 23, 22, 21}));
  UIPanel* holder = Holder("Clinic");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->mTooltip.code, 38);
  EXPECT_EQ(holder->mTooltip.argument, 40);
  auto* row = static_cast<UIListModule*>(RowIn(holder));
  EXPECT_EQ(row->mEvent.code, TAP_MODULE);
  EXPECT_EQ(row->mUpgrade->mEvent.code, TAP_UPGRADE_MODULE);
  EXPECT_EQ(row->mUpgrade->mEvent.argument, 40);
  EXPECT_EQ(row->mUpgrade->mTooltip.code, 37);
  EXPECT_EQ(TitleCommand("Ring Modules").code, TAP_MODULEGROUP);
  EXPECT_EQ(TitleCommand("Ring Modules").argument, 1);

  // A toggle shows only after the next Build. The collapsed group keeps its heading, marked with a
  // minus, and loses its rows.
  ToggleListGroup(TAP_MODULEGROUP, 0);
  Build(GetModuleList());
  EXPECT_EQ(Rows(), (Strings{"[Core Modules -]", "[Ring Modules]", "Mill", "Mill", "Farm"}));
  Build(GetDefenceList());
  EXPECT_EQ(Rows(), (Strings{"[Defenses]", "Wall"}));

  // The frame step of a full-screen page names the selected module.
  QuadPage page;
  // The labels start with other text, so the checks below prove that Refresh overwrites both.
  UIPanel mid(nullptr, UIInsets{}), sub(nullptr, UIInsets{});
  mid.mLabel = "Engineering", sub.mLabel = "Shift";
  page.mHeaderTitle = &mid, page.mHeaderSub = &sub;
  SetCurrentPage(&page);
  GetPageSelection().mIndex[SEL_MODULE] = 47;
  GetModuleList().Refresh();
  EXPECT_EQ(mid.mLabel, "");
  EXPECT_EQ(sub.mLabel, "Power");
  GetPageSelection().mIndex[SEL_MODULE] = -1;
  GetModuleList().Refresh();
  EXPECT_EQ(sub.mLabel, "");
  // The page and its panels are locals, and the panels are destroyed before the page. The current
  // page and both header pointers are dropped first so that nothing keeps a dangling pointer.
  SetCurrentPage(nullptr);
  page.mHeaderTitle = page.mHeaderSub = nullptr;
}

// Haste carries two flags but gets one row, under Time. Sleep is left out as not researched and
// Rifle as no ability, while Odd, without flags, falls to Misc.
TEST_F(BaseLists, AbilitiesGroupByTheirFlagsNewestFirst) {
  using testsupport::Bit;
  const struct {
    const char* name;
    uint64_t flags;
    bool researched;
  } abilities[] = {{"Calm", Bit(TF_TRANCE), true},   {"Haste", Bit(TF_TEMPORAL) | Bit(TF_BUFF), true},
                   {"Ward", Bit(TF_BUFF), true},     {"Bolt", Bit(TF_ENERGY), true},
                   {"Rally", Bit(TF_BUFF), true},    {"Sleep", Bit(TF_TRANCE), false},
                   {"Odd", 0, true}};
  // Adding in table order makes a later entry the newer one, which is why Rally stands above Ward.
  for (const auto& a : abilities) mTech.Add(a.name, TT_ABILITY, a.flags).mResearched = a.researched;
  mTech.Add("Rifle", TT_WEAPON).mResearched = true;
  Build(GetAbilityList());
  EXPECT_EQ(Rows(), (Strings{"[Trance]", "Calm", "[Buff]", "Rally", "Ward", "[Time]", "Haste", "[Energy]", "Bolt",
                             "[Misc]", "Odd"}));
  EXPECT_EQ(Holder("Ward")->mTooltip.code, 69);
  EXPECT_EQ(RowIn(Holder("Ward"))->mEvent.code, TAP_ITEM);
  // Groups count from 0 in display order: Trance 0, Buff 1, Time 2. Toggling 1 below therefore
  // folds Buff, and Haste stays visible despite its Buff flag.
  EXPECT_EQ(TitleCommand("Time").argument, 2);
  ToggleListGroup(TAP_ABILITYGROUP, 1);
  Build(GetAbilityList());
  EXPECT_EQ(Rows(), (Strings{"[Trance]", "Calm", "[Buff -]", "[Time]", "Haste", "[Energy]", "Bolt", "[Misc]", "Odd"}));
}

}  // namespace
