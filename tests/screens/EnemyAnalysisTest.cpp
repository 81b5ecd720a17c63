// The intel page's enemy analysis on the packed data: the selected enemy's
// equipment and statistics, the damage types the enemies deal, and the
// weaknesses and strengths the player's insights reveal, for a creature, a
// faction unit and a turret; and the bar-chart builders.

#include <gtest/gtest.h>

#include <string>

#include "battle/ActorBrain.h"
#include "battle/CritterClass.h"
#include "battle/DeedSet.h"
#include "battle/Deeds.h"
#include "battle/RActor.h"
#include "battle/RArena.h"
#include "battle/RBattlefield.h"
#include "battle/Spawning.h"
#include "gui/pages/PageSelection.h"
#include "gui/text/MarkupStyles.h"
#include "gui/text/Tag.h"
#include "research/TechItem.h"
#include "screens/EnemyAnalysis.h"
#include "screens/IntelRows.h"
#include "strategy/insights/Insight.h"
#include "support/HeadlessBattle.h"

namespace {

// Enemies are spawned into the scan arena, one of them may be selected through the page selection,
// and the analysis text is then searched for fragments. Whole strings are not compared, because
// names and weapons come from the packed data. The tests overwrite the affinities of the classes
// they use, so that only the values set here decide the weaknesses and strengths. Arena, page
// selection and insights are shared state: an enemy has to be spawned before it can be selected,
// and arena 0 is made current again after each spawn.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A damage type's entry in a list: its tooltip and its icon.
std::string TypeEntry(int type) {
  // Damage type n belongs to the insight at position 9 + n, the same offset the tests use when
  // they acquire one.
  return MakeTipTagWithArg(55, type) + MakeSmallIconTag(InsightAt(9 + type)->mIcon) + " <?>";
}

// The part of the text from one heading to the next (or the end).
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t a = text.find(from);
  if (a == std::string::npos) return "";
  // The search for the end starts behind the opening heading, so a heading can't end its own
  // section. The result includes the first heading and excludes the second.
  const size_t b = to.empty() ? std::string::npos : text.find(to, a + from.size());
  return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// A statistics row's value and bar.
std::string RowValue(const std::string& value, int percent) {
  return UIColourTag(5) + value + "<#>\b <|" + std::to_string(percent) + "," + std::to_string(percent) + ">";
}

class EnemyAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the packed folder the test is skipped, not failed; the body does not run, but
    // GoogleTest still calls TearDown.
    if (!mData.Load()) GTEST_SKIP() << "no packed run folder";
    RArena::SetCurrent(kScanArena);
    RBattlefield::Get()->ClearActors();
    RArena::SetCurrent(0);
    GetPageSelection() = PageSelection{};
    // Set explicitly after the reset, since -1 is what stands for no selected enemy.
    GetPageSelection().mIndex[SEL_INTEL_UNIT] = -1;
  }
  // The actors are cleared while the packed data is still loaded, and only then is the data
  // unloaded.
  void TearDown() override {
    RArena::SetCurrent(kScanArena);
    RBattlefield::Get()->ClearActors();
    RArena::SetCurrent(0);
    GetPageSelection() = PageSelection{};
    mData.Unload();
  }
  // An enemy of the class and unit row in the scan arena, set up as a battle
  // sets it up, with the pools given.
  RActor& Enemy(int critter, int row, float health, float healthMax, float shield = 0.0f) {
    // The scan arena has to be current while the actor is spawned, added and placed, and arena 0
    // is restored before returning.
    RArena::SetCurrent(kScanArena);
    RActor* unit = SpawnActor(BlankCrewUnit(), 2, critter, row, -1);
    EXPECT_NE(unit, nullptr);
    RBattlefield::Get()->AddActor(unit);
    // The running count moves each enemy one unit along x, the first at 10 and the second at 11,
    // so no two share a spot.
    PlaceForBattle(*unit, Vec3(10.0f + float(mPlaced), 10, 0), Vec3(10, 10, 0), mPlaced);
    ++mPlaced;
    RArena::SetCurrent(0);
    // Written after the placing, so the pools given stand whatever the battle setup filled in.
    unit->mHealth = health;
    unit->mHealthMax = healthMax;
    unit->mShield = shield;
    return *unit;
  }
  // The selection is a position in the scan arena's list, not a pointer. An actor that is not in
  // the list gives -1, which would read as no selection.
  static int IndexOf(const RActor& unit) {
    const auto& all = RArena::GetAt(kScanArena)->mField.List(0);
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == &unit) return int(i);
    return -1;
  }
  static void Select(const RActor& unit) { GetPageSelection().mIndex[SEL_INTEL_UNIT] = IndexOf(unit); }
  // Returns the first class that has unit rows, carries all of the wanted flags and none of the
  // unwanted ones, leaving out the crew class. A wanted value of 0 accepts any class, so (0,
  // CF_TURRET) finds the first that is not a turret; -1 means none fits.
  static int ClassWithUnits(uint32_t withFlag, uint32_t without) {
    for (int c = 0; c < CritterClass::Count(); ++c) {
      const CritterClass* k = CritterClass::Get(c);
      if (k && k->UnitCount() > 0 && (k->mFlags & withFlag) == withFlag && !(k->mFlags & without) &&
          c != CritterClass::kCrew)
        return c;
    }
    return -1;
  }

  testsupport::HeadlessBattle mData;
  int mPlaced = 0;
};

TEST_F(EnemyAnalysis, ASelectedCreatureShowsItsStatisticsAndTheKnownWeaknessesAndStrengths) {
  const int critter = ClassWithUnits(0, CF_TURRET);
  ASSERT_GE(critter, 0);
  CritterClass& k = *CritterClass::Get(critter);
  // Clears what the packed data gave the class, so that the three affinities set next are the only
  // ones.
  for (int j = 0; j < DT_COUNT; ++j) k.mAffinity[j] = 0;
  k.mAffinity[DT_BIO] = 1;       // vulnerable, insight known
  k.mAffinity[DT_EMP] = -1;      // resists, insight known
  k.mAffinity[DT_TEMPORAL] = 1;  // vulnerable, insight unknown
  for (int j : {DT_BIO, DT_EMP}) Insight::Acquire(InsightAt(9 + j)->mId);
  // The health row is about the maximum, not the current value: 350 is capped to 200 and fills the
  // bar, while the current 80 appears nowhere in the expected row.
  RActor& creature = Enemy(critter, 0, 80.0f, 350.0f);
  creature.mEvasion = 0.25f;
  creature.mArmourValue = 12.0f;
  Enemy(critter, 0, 50.0f, 50.0f);  // a second one, not selected
  Select(creature);

  const std::string text = EnemyAnalysisText();
  // The analysis has to look into the scan arena, and this checks that it leaves arena 0 current.
  EXPECT_EQ(RArena::CurrentIndex(), 0);
  EXPECT_EQ(text.rfind("\n\n\n\n\n", 0), 0u) << "four blank lines, then the equipment block";
  // Health capped at 200 on a scale of 200, evade 25 of 100, armour 12 of 24.
  EXPECT_TRUE(Has(text, "Health:  ")) << text;
  EXPECT_TRUE(Has(text, RowValue("200", 100))) << text;
  EXPECT_TRUE(Has(text, "Evade:  "));
  EXPECT_TRUE(Has(text, RowValue("25", 25)));
  EXPECT_TRUE(Has(text, "Armor:  "));
  EXPECT_TRUE(Has(text, RowValue("12", 50)));
  EXPECT_TRUE(Has(text, "UNIT ATTACK ANALYSIS:<#>\n\n"));
  EXPECT_TRUE(Has(text, "UNIT DEFENSE ANALYSIS:<#>\n\n"));
  EXPECT_FALSE(Has(text, "ARMY"));
  // The two sections are cut apart because a type's entry looks the same in either; a search of
  // the whole text could not tell a weakness from a strength.
  const std::string weak = Between(text, "Weaknesses", "Strengths");
  const std::string strong = Between(text, "Strengths", "");
  EXPECT_TRUE(Has(weak, "Weaknesses:     <#>" + UIColourTag(10) + TypeEntry(DT_BIO) + "<#>\n\n")) << weak;
  EXPECT_FALSE(Has(weak, TypeEntry(DT_TEMPORAL))) << "type 4's insight is not known";
  EXPECT_TRUE(Has(strong, "Strengths:     <#>" + UIColourTag(4) + TypeEntry(DT_EMP) + "<#>\n\n")) << strong;
  // This creature has no shield and a kinetic affinity of 0, so nothing makes kinetic a strength.
  EXPECT_FALSE(Has(strong, TypeEntry(DT_KINETIC)));
  // Without its insight a damage type can still be dealt.
  const Deed* weapon = creature.mBrain && creature.mBrain->mDeeds ? creature.mBrain->mDeeds->BestWeapon() : nullptr;
  // Whether the creature has a damaging weapon depends on the packed data, so the weapon row is
  // checked only when there is one.
  if (weapon && weapon->Item() && weapon->Item()->GetDamage() > 0) {
    EXPECT_TRUE(Has(text, "Weapon:  \b ")) << text;
    EXPECT_TRUE(Has(text, UIColourTag(5) + weapon->Item()->mName + "<#>\n"));
    EXPECT_TRUE(Has(Between(text, "Damage:", "DEFENSE"), TypeEntry(DT_TEMPORAL)));
  }
}

TEST_F(EnemyAnalysis, AFactionUnitShowsItsItemOverItsAbilityAndItsShieldCountsAsAStrength) {
  const int critter = ClassWithUnits(0, CF_TURRET);
  ASSERT_GE(critter, 0);
  CritterClass& k = *CritterClass::Get(critter);
  for (int j = 0; j < DT_COUNT; ++j) k.mAffinity[j] = 0;
  // The record behind unit row 0 is changed in place before the spawn, because Enemy below creates
  // its actor from that same row.
  CritterUnit& record = *CritterUnit::Get(k.mUnits[0]);
  // The belt is looked up by name first, then by letter. If both fail the index is negative, and
  // the shield row further down is not checked.
  const int shield = FindTechIndex("Shield Belt") >= 0 ? FindTechIndex("Shield Belt") : ShieldFromLetter("S");
  const int item = FindTechIndex("Medkit");
  int ability = -1;
  for (int i = 0; TechAt(i); ++i)
    if (TechAt(i)->mType == TT_ABILITY) {
      ability = i;
      break;
    }
  ASSERT_GE(item, 0);
  ASSERT_GE(ability, 0);
  record.mFaction = 1;
  record.mItem = item;
  record.mAbility = ability;
  record.mShield = shield;
  // Bio is acquired as well, so its absence from the strengths comes from the shield rule and not
  // from a missing insight.
  for (int j : {DT_KINETIC, DT_ENERGY, DT_BIO}) Insight::Acquire(InsightAt(9 + j)->mId);
  RActor& raider = Enemy(critter, 0, 60.0f, 60.0f, 30.0f);
  Select(raider);

  const std::string text = EnemyAnalysisText();
  EXPECT_TRUE(Has(text, MarkupItalicNote("\r\t\t<r>Ability:  \b ") + UIColourTag(5) + TechAt(item)->mName + "<#>\n"))
      << text;
  // The record has both an item and an ability, so the ability's name must not turn up in the row
  // that now names the item.
  EXPECT_FALSE(Has(text, TechAt(ability)->mName + "<#>\n"));
  if (shield >= 0)
    EXPECT_TRUE(Has(text, MarkupItalicNote("\t\t<r>Shield:  \b ") + UIColourTag(5) + TechAt(shield)->mName + "<#>\n"));
  // No trait: the shield alone makes types 0 and 1 strengths, never type 2.
  const std::string strong = Between(text, "Strengths", "");
  // The closing tag right behind the two entries makes the match exact: a third type would come
  // between them.
  EXPECT_TRUE(Has(strong, UIColourTag(4) + TypeEntry(DT_KINETIC) + TypeEntry(DT_ENERGY) + "<#>\n\n")) << strong;
  EXPECT_TRUE(Has(text, MakeSmallIconTag(913) + " No known Weaknesses<#>\n\n")) << text;
}

TEST_F(EnemyAnalysis, WithoutASelectionTheArmyIsAnalysedTurretsAndAll) {
  for (int j = 0; j < DT_COUNT; ++j) Insight::Acquire(InsightAt(9 + j)->mId);
  const int turret = CritterClass::kCityTurret;
  ASSERT_NE(CritterClass::Get(turret), nullptr);
  ASSERT_GT(CritterClass::Get(turret)->UnitCount(), 0);
  CritterClass& t = *CritterClass::Get(turret);
  for (int j = 0; j < DT_COUNT; ++j) t.mAffinity[j] = 0;
  t.mAffinity[DT_EMP] = 1;
  const int critter = ClassWithUnits(0, CF_TURRET);
  CritterClass& k = *CritterClass::Get(critter);
  for (int j = 0; j < DT_COUNT; ++j) k.mAffinity[j] = 0;
  k.mAffinity[DT_PSI] = -1;
  // The turret is vulnerable to EMP and the creature resists it. Adding up 1 and -1 would give 0
  // and hide both, so the army's lists have to be gathered separately.
  k.mAffinity[DT_EMP] = -1;
  Enemy(turret, 0, 100.0f, 100.0f);
  Enemy(critter, 0, 40.0f, 40.0f);
  // A dead actor stays in the arena's list, so the analysis meets it while walking the army.
  RActor& fallen = Enemy(critter, 0, 0.0f, 40.0f);
  fallen.mAlive = false;

  const std::string text = EnemyAnalysisText();
  EXPECT_FALSE(Has(text, "Health:")) << "no equipment block without a selection";
  EXPECT_TRUE(Has(text, "ARMY ATTACK ANALYSIS:"));
  EXPECT_TRUE(Has(text, "ARMY DEFENSE ANALYSIS:"));
  // The turret's weakness and the creature's resistance to EMP both show.
  EXPECT_TRUE(Has(Between(text, "Weaknesses", "Strengths"), TypeEntry(DT_EMP)));
  const std::string strong = Between(text, "Strengths", "");
  // Entries follow the order of the damage types, EMP before PSI, whatever the order of the
  // enemies.
  EXPECT_TRUE(Has(strong, TypeEntry(DT_EMP) + TypeEntry(DT_PSI) + "<#>")) << strong;
}

TEST_F(EnemyAnalysis, AnEmptyArmyKnowsNoWeaknessesNorStrengths) {
  // With every insight known, the empty lists can only come from there being no enemies.
  for (int j = 0; j < DT_COUNT; ++j) Insight::Acquire(InsightAt(9 + j)->mId);
  const std::string text = EnemyAnalysisText();
  EXPECT_TRUE(Has(text, "Damage:<#>     " + UIColourTag(4) + "<#>\n\n")) << text;
  EXPECT_TRUE(Has(text, MakeSmallIconTag(913) + " No known Weaknesses<#>\n\n"));
  EXPECT_TRUE(Has(text, MakeSmallIconTag(65) + " No known Strengths<#>\n\n"));
}

// Needs neither packed data nor the fixture. Form A starts from "x" to show that the tag is
// appended, not assigned; 0.4 and 0.6 become 40 and 60.
TEST(BarChartTags, TheTwoFormsCarryTheirFractionsAsPercentagesAndTheirOwnColours) {
  std::string a = "x", b;
  BarChartTagA(a, 0.4f, 0.6f);
  BarChartTagB(b, 0.25f, 1.0f);
  EXPECT_EQ(a, "x<|40,60,4,6,9>");
  EXPECT_EQ(b, "<|25,100,9,6,4>");
  EXPECT_TRUE(IsShieldDamageType(0));
  EXPECT_TRUE(IsShieldDamageType(1));
  EXPECT_FALSE(IsShieldDamageType(2));
}

}  // namespace
