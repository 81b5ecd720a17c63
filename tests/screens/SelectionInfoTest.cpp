// The selection info text for each selection kind, on the pages where it
// differs, the item report's source that shows its body, and the INFO title
// of the page shown.

#include <gtest/gtest.h>

#include <string>

#include "effects/weapons/FXMgr.h"
#include "gui/pages/ProtoPage.h"
#include "gui/pages/QuadLayout.h"
#include "gui/text/MarkupStyles.h"
#include "hud/HUD.h"
#include "hud/HudFixture.h"
#include "research/TechItem.h"
#include "screens/PageSelect.h"
#include "screens/SelectionInfo.h"
#include "screens/TextSources.h"
#include "strategy/base/Player.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/crew/CUnit.h"
#include "support/RuleWorld.h"

using testsupport::TechListBuilder;

namespace {

std::string C(int n) { return UIColourTag(n); }
std::string Line(const std::string& label, const std::string& value) {
  return C(6) + "<i1>" + label + "<i0><#>\t" + C(5) + value + "<#>\n";
}
const char* const kNothing = "\n\t<i1>Nothing Selected<i0>";

class SelectionInfoTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    TechListBuilder::Clear();
    TechItem& gun = mTech.Add("Burst Gun", TT_WEAPON);  // 0
    gun.mSlotClass = 0;
    gun.mPrimary = 12;
    gun.mSecondary = 30;
    gun.mFX = 5;
    TechItem& plate = mTech.Add("Plate", TT_ARMOR);  // 1
    plate.mSlotClass = 2;
    TechItem& kit = mTech.Add("Medkit Pouch", TT_UNIT_EQUIP);  // 2
    kit.mSlotClass = 3;
    kit.mPrimary = 4;
    kit.mSecondary = 2;
    kit.mWeight = 3;
    kit.mDesc = "Bandages\nand splints";
    TechItem& lab = mTech.Add("Lab", TT_MODULE);  // 3
    lab.mTarget = 3;
    CPlayer::Get().ModuleById(40)->mTarget = 3;
    SelectEntry(SEL_UNIT, -1);
  }
  void TearDown() override {
    SelectEntry(SEL_UNIT, -1);
    TechListBuilder::Clear();
    HudTest::TearDown();
  }
  static std::pair<std::string, std::string> Info() {
    std::pair<std::string, std::string> t;
    SelectionInfoText(&t.first, &t.second);
    return t;
  }
  TechListBuilder mTech;
};

TEST_F(SelectionInfoTest, NothingSelectedAndTheItemKinds) {
  EXPECT_EQ(Info(), std::make_pair(std::string("INFO..."), std::string(kNothing)));

  // A weapon whose effect fires three shots at once.
  FXMgr fx;
  FXWeaponParams burst;
  burst.mScatter = 1.0f;
  burst.mMulti = 3.0f;
  ASSERT_TRUE(fx.ApplyRow("Burst", 5, burst));
  for (int kind : {SEL_ITEM, SEL_PLAN, SEL_STORE}) {
    SelectEntry(kind, 0);
    EXPECT_EQ(Info(), std::make_pair(std::string("Burst Gun"),
                                     Line("Dmg:", "12 [x3]") + Line("Ammo:", "30") + "\r\n"))
        << kind;
  }
  burst.mMulti = 1.0f;
  ASSERT_TRUE(fx.ApplyRow("Burst", 5, burst));
  EXPECT_EQ(Info().second, Line("Dmg:", "12") + Line("Ammo:", "30") + "\r\n");

  // Armour shows its value even at 0; equipment its charges, weight and note.
  SelectEntry(SEL_STORE, 1);
  EXPECT_EQ(Info(), std::make_pair(std::string("Plate"), Line("Armor:", "0") + "\r\n"));
  SelectEntry(SEL_ITEM, 2);
  EXPECT_EQ(Info().second.substr(0, (Line("Dmg:", "4") + Line("Charges:", "2") + Line("Weight:", "3")).size()),
            Line("Dmg:", "4") + Line("Charges:", "2") + Line("Weight:", "3"));
  EXPECT_NE(Info().second.find("\r" + C(6) + "<i1>Note:<i0><#>\t" + C(5) + "Bandages and splints\n\t"),
            std::string::npos);
  // Only the title when no body is asked for.
  std::string title;
  SelectionInfoText(&title, nullptr);
  EXPECT_EQ(title, "Medkit Pouch");
}

TEST_F(SelectionInfoTest, ModulesProductionSlotsCrewAndIntel) {
  SelectEntry(SEL_MODULE, 40);
  EXPECT_EQ(Info().first, "Lab");
  SelectEntry(SEL_BUILD, 1);  // an item's production code is its index
  EXPECT_EQ(Info().first, "Plate");
  // Module 40's order, through the queue the player serves as the game sets it up.
  ProductionQueue queue;
  queue.SetBase(&CPlayer::Get());
  SelectEntry(SEL_BUILD, ProductionCodeOfModule(40 - kFirstModuleId));
  EXPECT_EQ(Info().first, "Lab");

  // A crew member is described by job only on the squad and decoy pages.
  CPlayer& player = CPlayer::Get();
  player.mCrew.push_back(new CUnit(3, -1));
  player.mCrew.back()->mJob = JOB_ENGINEER;
  SelectEntry(SEL_UNIT, 0);
  mHud->ShowScreen(HUD::kFirstPage + 2);
  EXPECT_EQ(Info(), std::make_pair(std::string("INFO..."), std::string(kNothing)));
  mHud->ShowScreen(37);
  EXPECT_EQ(Info().first, "Engineer");
  EXPECT_EQ(Info().second.rfind("The Engineer works", 0), 0u);
  mHud->ShowScreen(43);
  EXPECT_EQ(Info().first, "Engineer");

  // An intel pick outside the scanned list keeps the defaults.
  SelectEntry(SEL_INTEL_UNIT, 5);
  EXPECT_EQ(Info(), std::make_pair(std::string("INFO..."), std::string(kNothing)));
}

TEST_F(SelectionInfoTest, TheItemReportsSourceShowsTheBodyAndThePageTitleTheName) {
  SelectEntry(SEL_STORE, 1);
  EXPECT_EQ(GetItemDescSrc().Text(), Line("Armor:", "0") + "\r\n");
  // The ring page is a module page: its INFO title follows the selection.
  mHud->ShowScreen(HUD::kFirstPage + 7);
  ProtoPage* page = mHud->CurrentScreen();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->AsQuadLayout(), nullptr);
  RefreshPageInfoTitle();
  EXPECT_EQ(page->AsQuadLayout()->mInfoTitle->mLabel, "Plate");
  EXPECT_FALSE(page->AsQuadLayout()->mNameButton->visible);
}

}  // namespace
