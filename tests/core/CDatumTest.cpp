#include <gtest/gtest.h>

#include "DataFixture.h"
#include "core/data/CDatum.h"

// The registry outlives a single test, so TearDown empties it while the name pool still exists,
// and only then lets the base class drop the pool and the folder.
class CDatumTest : public DataFixture {
 protected:
  void TearDown() override {
    CDatumRegistry::Get().Clear();
    DataFixture::TearDown();
  }
  CDatumRegistry& registry = CDatumRegistry::Get();
};

// Lookups are by exact text: "events" in lower case and "AMMO " with a trailing space both give
// -1. The numbers are pinned because records store these indices.
TEST(CDatumTables, NamesAndIndicesMatchExactly) {
  EXPECT_EQ(CDatumCategoryIndex("UNIT_TRAITS"), 0);
  EXPECT_EQ(CDatumCategoryIndex("BASE_MODULES"), 6);
  EXPECT_EQ(CDatumCategoryIndex("MODULE_UPGRADES"), 7);
  EXPECT_EQ(CDatumCategoryIndex("EVENTS"), 18);
  EXPECT_EQ(CDatumCategoryIndex("events"), -1);
  EXPECT_EQ(CDatumTypeIndex("AMMO"), 0);
  EXPECT_EQ(CDatumTypeIndex("SOLDIERS"), 18);
  EXPECT_EQ(CDatumTypeIndex("PROPULSION_SYSTEMS"), 25);
  EXPECT_EQ(CDatumTypeIndex("AMMO "), -1);
}

// D and d are different tags: D switches the category while d adds a line of text, and repeated d
// lines are joined by a line feed with none at the end. An F name that matches no module resets
// the parent to -1, so Orphan does not inherit Greenhouse.
TEST_F(CDatumTest, UpgradesHangUnderTheirBaseModule) {
  WriteData("CData/Data.txt",
            "D: BASE_MODULES\n"
            "N: Smelter\n"
            "  d: Melts scrap.\n"
            "  d: Slowly.\n"
            "N: Greenhouse\n"
            "D: MODULE_UPGRADES\n"
            "F: Greenhouse\n"
            "N: Drip Feed\n"
            "  I: +10% food\n"
            "N: Grow Lamps\n"
            "F: Nowhere\n"
            "N: Orphan\n");
  LoadCData();
  ASSERT_EQ(registry.CategoryCount(CDC_BASE_MODULES), 2);
  const CDatum* smelter = registry.CategoryRecord(CDC_BASE_MODULES, 0);
  EXPECT_EQ(smelter->mName, "Smelter");
  EXPECT_EQ(smelter->mTextD, "Melts scrap.\nSlowly.");
  EXPECT_EQ(smelter->mCategory, CDC_BASE_MODULES);
  EXPECT_EQ(smelter->mParent, -1);
  EXPECT_EQ(CDatumFindByName("Greenhouse"), 1);
  EXPECT_EQ(CDatumFindByName("Drip Feed"), -1);  // only base modules are searched

  ASSERT_EQ(registry.CategoryCount(CDC_MODULE_UPGRADES), 3);
  const CDatum* drip = registry.CategoryRecord(CDC_MODULE_UPGRADES, 0);
  EXPECT_EQ(drip->mCategory, CDC_MODULE_UPGRADES);
  EXPECT_EQ(drip->mParent, 1);
  EXPECT_EQ(drip->mTextI, "+10% food");
  EXPECT_EQ(registry.CategoryRecord(CDC_MODULE_UPGRADES, 1)->mParent, 1);  // the parent stays in force
  EXPECT_EQ(registry.CategoryRecord(CDC_MODULE_UPGRADES, 2)->mParent, -1);
  EXPECT_EQ(registry.CategoryRecord(CDC_MODULE_UPGRADES, 3), nullptr);
  EXPECT_EQ(registry.Count(), 5);
}

// F has two meanings, chosen by the current category. Under EVENTS it adds text and leaves the
// parent index alone, so both events still carry 0, the index of Dock.
TEST_F(CDatumTest, EventsCollectFTextInsteadOfAParent) {
  WriteData("CData/Data.txt",
            "D: BASE_MODULES\nN: Dock\n"
            "D: MODULE_UPGRADES\nF: Dock\n"
            "D: EVENTS\nN: Storm Front\nF: The sky darkens.\nF: Hold on.\nj: jingle\n"
            "N: Calm\n");
  LoadCData();
  ASSERT_EQ(registry.CategoryCount(CDC_EVENTS), 2);
  const CDatum* storm = registry.CategoryRecord(CDC_EVENTS, 0);
  EXPECT_EQ(storm->mTextF, "The sky darkens.\nHold on.");
  EXPECT_EQ(storm->mTextJ, "jingle");
  EXPECT_EQ(storm->mParent, 0);  // set by the upgrade section, unchanged by the event's F lines
  EXPECT_EQ(registry.CategoryRecord(CDC_EVENTS, 1)->mParent, 0);
}

// A text line before the first N has no record to go to and is dropped, so Lost holds just "text".
// Lost still counts as a record, with category -1, and is reachable by its overall number alone.
TEST_F(CDatumTest, UnknownCategoriesKeepRecordsOutOfEveryList) {
  WriteData("CData/Data.txt", "d: before any record\nD: NOT_A_CATEGORY\nN: Lost\nd: text\nD: UNIT_TRAITS\nN: Brave\n");
  LoadCData();
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(registry.Record(0).mCategory, -1);
  EXPECT_EQ(registry.Record(0).mTextD, "text");
  for (int c = 0; c < kCDatumCategoryCount; ++c) EXPECT_EQ(registry.CategoryCount(c), c == CDC_UNIT_TRAITS ? 1 : 0);
}

TEST_F(CDatumTest, TypeLinesFillTheTypeTemplateUntilTheNextRecord) {
  WriteData("CData/Data.txt",
            "D: UNIT_EQUIPMENT\nN: Rifle\nd: a gun\n"
            "T: AMMO\nd: template text\nI: template info\n"
            "N: Clip\nd: record text\n");
  LoadCData();
  const CDatum* ammo = registry.TypeTemplate(CDatumTypeIndex("AMMO"));
  ASSERT_NE(ammo, nullptr);
  EXPECT_EQ(ammo->mTextD, "template text");
  EXPECT_EQ(ammo->mTextI, "template info");
  const CDatum* rifle = registry.CategoryRecord(CDC_UNIT_EQUIPMENT, 0);
  EXPECT_EQ(rifle->mTextD, "a gun");
  EXPECT_EQ(rifle->mType, -1);
  const CDatum* clip = registry.CategoryRecord(CDC_UNIT_EQUIPMENT, 1);
  EXPECT_EQ(clip->mType, 0);
  EXPECT_EQ(clip->mTextD, "record text");
  EXPECT_EQ(registry.TypeTemplate(26), nullptr);
}

// Alarm has no category of its own and lands in EVENTS because EVENTS.txt is read after
// BASE_MODULES.txt and before Data.txt. Changing the reading order would change where such records
// go.
TEST_F(CDatumTest, CategoryFilesComeFirstAndStateCarriesAcrossFiles) {
  WriteData("CData/BASE_MODULES.txt", "D: BASE_MODULES\nN: Vault\n");
  WriteData("CData/EVENTS.txt", "D: EVENTS\nN: Siren\n");
  // No D line: the category of the last file read stays in force.
  WriteData("CData/Data.txt", "N: Alarm\n");
  LoadCData();
  ASSERT_EQ(registry.CategoryCount(CDC_BASE_MODULES), 1);
  ASSERT_EQ(registry.CategoryCount(CDC_EVENTS), 2);
  EXPECT_EQ(registry.CategoryRecord(CDC_EVENTS, 1)->mName, "Alarm");
  EXPECT_EQ(registry.Record(0).mName, "Vault");
}

// The first load ends with the FOOD template as the target of text lines. If that target survived,
// "stray line" would end up in it. After a load a template exists even for a type the data never
// names, with empty text; after Clear the lookup gives null.
TEST_F(CDatumTest, ReloadingStartsFromAnEmptyRegistry) {
  WriteData("CData/Data.txt", "D: UNIT_TRAITS\nN: Brave\nT: FOOD\nd: rations\n");
  LoadCData();
  EXPECT_EQ(registry.Count(), 1);
  // A second load must not carry the first load's record or template over.
  WriteData("CData/Data.txt", "d: stray line\nD: UNIT_STATS\nN: Grit\n");
  LoadCData();
  ASSERT_EQ(registry.Count(), 1);
  EXPECT_EQ(registry.Record(0).mName, "Grit");
  EXPECT_EQ(registry.CategoryCount(CDC_UNIT_TRAITS), 0);
  EXPECT_EQ(registry.TypeTemplate(CDatumTypeIndex("FOOD"))->mTextD, "");
  registry.Clear();
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_EQ(registry.TypeTemplate(0), nullptr);
}

// A parent is looked up when its F line is read and is not revisited, so Lock keeps -1 although a
// Vault follows. The index counts base modules, not all records: Vault is overall record 5 but
// module 3, after Hangar and the two Docks, and Bolt stores 3.
TEST_F(CDatumTest, ParentsAreTheFirstModuleOfTheNameReadSoFar) {
  WriteData("CData/Data.txt",
            "D: BASE_MODULES\nN: Hangar\nN: Dock\nN: Dock\n"
            "D: MODULE_UPGRADES\nF: Dock\nN: Crane\nF: Vault\nN: Lock\n"
            "D: BASE_MODULES\nN: Vault\n"
            "D: MODULE_UPGRADES\nF: Vault\nN: Bolt\n");
  LoadCData();
  EXPECT_EQ(CDatumFindByName("Dock"), 1);  // the first of the two
  EXPECT_EQ(registry.CategoryRecord(CDC_MODULE_UPGRADES, 0)->mParent, 1);
  EXPECT_EQ(registry.CategoryRecord(CDC_MODULE_UPGRADES, 1)->mParent, -1);  // the vault came later
  EXPECT_EQ(registry.CategoryRecord(CDC_MODULE_UPGRADES, 2)->mParent, 3);
  // A reload forgets the names of the load before.
  WriteData("CData/Data.txt", "D: BASE_MODULES\nN: Vault\n");
  LoadCData();
  EXPECT_EQ(CDatumFindByName("Vault"), 0);
  EXPECT_EQ(CDatumFindByName("Dock"), -1);
  registry.Clear();
  EXPECT_EQ(CDatumFindByName("Vault"), -1);
}
