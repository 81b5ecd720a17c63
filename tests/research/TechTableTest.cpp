// Loading the tech list: binding the columns, names and flags, the research
// tree links and their guards, and the report of names the game needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TechFixture.h"
#include "research/TechNames.h"

namespace {

using TechTableTest = TechFixture;

//                UID,Name,ShortName,Type,Flags,Parent,Parent1,Parent2,Thread,ReqA,EDelay,Primary,StartAmt,ResCost,Scrap,Tools,Slotname,RFX,Sphere
const std::vector<std::string> kBasicRows = {
    "0,Science,,,,,,,,,,,,,,,,,",
    "1,Scrap,,Resource,LOOT,,,,,,,,,,,,,,",
    "2,Tools,Spanners,Resource,,,,,,,,,,,,,,,",
    "3,Pulse Rifle,,Weapon,ENERGY|AOE||BOGUS|LONGRANGE,,Science,,,,3,7,,120.5,4,2,,RIFLE,",
    "4,Caf\xE9 Rations,,UnitEquip,,,Science,,,,20,,5,,1,,,,",
    "5,Laboratory,,Module,RES,,Science,,,,0,,,,,,,,",
    "6,Optic Graft,,Robotics,,,Pulse Rifle,,,,,,,,,,Eye,NOSUCHFX,",
};

// The carriage returns must not stick to the last column or to the text lines. The name with the
// byte E9 has to match between sheet and texts for the note and bonus to arrive.
TEST_F(TechTableTest, BindsColumnsNamesAndFlagsFromACrlfSheet) {
  WriteSheet(kBasicRows, "\r\n");
  WriteTexts("Name: Caf\xE9 Rations\r\nNote: Tinned, sweet and warm.\r\n+2 Morale\r\n");
  Load();
  ASSERT_EQ(TechCount(), 7);
  TechItem& rifle = Item("Pulse Rifle");
  EXPECT_EQ(rifle.mIndex, 3);
  EXPECT_EQ(rifle.mType, TT_WEAPON);
  // The empty piece between the bars and the unknown BOGUS add no bit and do not stop the flags
  // after them.
  EXPECT_EQ(rifle.mFlags, (1ull << TF_ENERGY) | (1ull << TF_AOE) | (1ull << TF_LONGRANGE));
  // An empty ShortName falls back to the full name; Tools below has its own and keeps it.
  EXPECT_EQ(rifle.mShortName, "Pulse Rifle");
  EXPECT_EQ(rifle.mSlotClass, 0);
  EXPECT_EQ(rifle.mFX, 4);
  EXPECT_EQ(rifle.mEDelay, 1);  // 3 x 0.15 raised to 1
  EXPECT_FLOAT_EQ(rifle.mResCost, 120.5f);
  EXPECT_FLOAT_EQ(rifle.GetDamage(), 3.0f);  // AOE halves 7 toward zero
  EXPECT_EQ(rifle.GetWeaponClass(), 10);
  EXPECT_TRUE(rifle.mBatch);
  ASSERT_EQ(rifle.mIngredients.size(), 2u);
  // Each pair is an item index and an amount: 4 of item 1 (Scrap), then 2 of item 2 (Tools).
  EXPECT_EQ(rifle.mIngredients[0], (std::pair<int32_t, float>(1, 4.0f)));
  EXPECT_EQ(rifle.mIngredients[1], (std::pair<int32_t, float>(2, 2.0f)));
  EXPECT_EQ(Item("Tools").mShortName, "Spanners");
  EXPECT_FLOAT_EQ(Item("Tools").mStock, 100.0f);
  // Indexed by the resource's place in the game's own list, and holding the item's place in the
  // sheet; -1 marks a resource the sheet lacks.
  EXPECT_EQ(gResourceIndex[0], 1);
  EXPECT_EQ(gResourceIndex[3], 2);
  EXPECT_EQ(gResourceIndex[1], -1);  // no Machinery in this sheet

  TechItem& rations = Item("Caf\xE9 Rations");
  // 20 x 0.15 = 3, so the minimum of 1 plays no part here.
  EXPECT_EQ(rations.mEDelay, 3);
  EXPECT_EQ(rations.mStartAmt, 5);
  EXPECT_EQ(rations.mSlotClass, 3);
  EXPECT_EQ(rations.mNote, "Tinned, sweet and warm.");
  EXPECT_EQ(rations.mBonusTexts[0], "+2 Morale");

  TechItem& lab = Item("Laboratory");
  EXPECT_EQ(lab.mModuleKind, 56);
  EXPECT_EQ(lab.mSlotClass, 21);
  EXPECT_FALSE(lab.mBatch);
  // A delay of 0 stays 0; the raise to 1 applies to small delays above it.
  EXPECT_EQ(lab.mEDelay, 0);
  EXPECT_EQ(lab.GetCategoryName(), "Module");
  lab.mResearched = true;
  // The label depends on state: the same module reads differently once it is researched.
  EXPECT_EQ(lab.GetCategoryName(), "Res. Module");

  TechItem& graft = Item("Optic Graft");
  EXPECT_EQ(graft.mSlotClass, 15);
  EXPECT_TRUE(graft.IsAugmentation());
  // An effect name that is not known leaves -1, and the item still loads.
  EXPECT_EQ(graft.mFX, -1);
  EXPECT_EQ(graft.GetCategoryName(), "Augmentation");
  EXPECT_EQ(FindTechIndex(""), -1);
  // Lookup is exact in case, so callers must spell a name as the sheet does.
  EXPECT_EQ(FindTechIndex("pulse rifle"), -1);
}

TEST(TechFlags, ParseAndName) {
  EXPECT_EQ(ParseTechFlags(""), 0u);
  // Stray bars are skipped. NORES is bit 53, so masks need 64-bit shifts.
  EXPECT_EQ(ParseTechFlags("|BOMB||NORES|"), (1ull << 0) | (1ull << 53));
  // Neither case nor a trailing space is forgiven, even in "BOMB ".
  EXPECT_EQ(ParseTechFlags("bomb|Bomb|BOMB "), 0u);
  EXPECT_STREQ(TechFlagName(20), "INT");
  EXPECT_STREQ(TechFlagDisplayName(3), "Powered Exoskeleton");
  // One past the last flag gives null rather than an empty string; type names end the same way at
  // 17.
  EXPECT_EQ(TechFlagName(54), nullptr);
  EXPECT_STREQ(TechTypeName(16), "Creature");
  EXPECT_EQ(TechTypeName(17), nullptr);
  EXPECT_STREQ(TechTypeDisplayName(12), "Ship Upgrades");
}

TEST_F(TechTableTest, ThreadsChainBehindTheirOwnerAndParentOneHangsUnderIt) {
  WriteSheet({
      "0,Root,,,,,,,,,,,,,,,,,",
      "1,Alpha,,,,,,,Root,5,,,,,,,,,",
      "2,Beta,,,,,,,Root,1,,,,,,,,,",
      "3,Hub,,,,,Root,,,,,,,,,,,,",
      "4,Late,,,,,,,Hub,9,,,,,,,,,",
      "5,Early,,,,,,,Hub,2,,,,,,,,,",
      "6,Side,,,,1,,,Hub,0,,,,,,,,,",
  });
  Load();
  auto names = [](const std::vector<TechItem*>& items) {
    std::vector<std::string> out;
    for (const TechItem* item : items) out.push_back(item->mName);
    return out;
  };
  using V = std::vector<std::string>;
  // The first item links every follower directly; other items chain theirs by ReqA.
  EXPECT_EQ(names(Item("Root").mChildren), (V{"Beta", "Alpha", "Hub"}));
  // Side has 1 in its Parent column, so it hangs directly under Hub instead of joining the chain,
  // and it is absent from mThreadFollowers below.
  EXPECT_EQ(names(Item("Hub").mChildren), (V{"Early", "Side"}));
  // ReqA orders the chain, not the row order: Early (2) comes before Late (9), so Late hangs from
  // Early.
  EXPECT_EQ(names(Item("Early").mChildren), (V{"Late"}));
  EXPECT_EQ(names(Item("Hub").mThreadFollowers), (V{"Early", "Late"}));
  // Depths and subtree sizes are taken before the Parent1 links are made:
  // Hub, hanging from Root by Parent1 alone, counts as a root there.
  EXPECT_EQ(Item("Hub").mDepth, 0);
  EXPECT_EQ(Item("Late").mDepth, 2);
  EXPECT_EQ(Item("Side").mDepth, 1);
  // Alpha and Beta; neither Root itself nor Hub is counted.
  EXPECT_EQ(Item("Root").mSubtreeSize, 2);
}

TEST_F(TechTableTest, HostileSheetLoadsWhatIsSoundAndReportsTheRest) {
  WriteSheet({
      "0,Origin,,,,,,,,,,,,,,,,,",
      "1,Egg,,,,,Chicken,,,,,,,,,,,,",
      "2,Chicken,,,,,Egg,,,,,,,,,,,,",
      "3,Ouroboros,,,,,Ouroboros,,Ouroboros,,,,,,,,,,",
      "4,Orphan,,,,,Nowhere,Origin,,,,,,,,,,,",
      "5,Colossus,,Weapon,,,Origin,,,,2147483647,2147483647,,99999999999999999999.0,2147483647,,,,",
      "6,Spinner,,,,,,,Twirl,,,,,,,,,,",
      "7,Twirl,,,,,,,Spinner,,,,,,,,,,",
      "9,Gapped,,Weapon,,,Origin,,,,,,,,3,,,,",
  });
  testing::internal::CaptureStderr();
  Load();
  const std::string log = testing::internal::GetCapturedStderr();
  // All nine rows become items. A bad link or value costs only itself, never the row.
  ASSERT_EQ(TechCount(), 9);
  // Chicken before Egg is linked first; Egg before Chicken would close the loop.
  EXPECT_EQ(Item("Chicken").mChildren.size(), 1u);
  EXPECT_TRUE(Item("Egg").mChildren.empty());
  EXPECT_NE(log.find("linking \"Egg\" before \"Chicken\" would close a cycle"), std::string::npos) << log;
  EXPECT_TRUE(Item("Ouroboros").mChildren.empty());
  EXPECT_NE(log.find("\"Ouroboros\" names itself as its Thread"), std::string::npos) << log;
  EXPECT_NE(log.find("linking \"Ouroboros\" before \"Ouroboros\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"Orphan\" names \"Nowhere\" in Parent1"), std::string::npos) << log;
  // The unknown Parent1 is dropped, while the sound Parent2, Origin at index 0, is kept.
  EXPECT_EQ(Item("Orphan").mParentIndices, (std::vector<int32_t>{0}));
  // Threads are linked from the owner's side: Spinner takes its follower Twirl first, so the link
  // back from Twirl is the one refused.
  EXPECT_NE(log.find("linking \"Twirl\" before \"Spinner\" would close a cycle"), std::string::npos) << log;
  EXPECT_EQ(Item("Colossus").mEDelay, 2516582);  // 2^24 x 0.15: the scale is capped
  EXPECT_EQ(Item("Colossus").mPrimary, 2147483647);
  EXPECT_GT(Item("Colossus").mResCost, 1e19f);
  // With the closing links refused no loop is left, so even items that named each other get a
  // depth.
  for (const TechItem* item : GetTechList()) EXPECT_GE(item->mDepth, 0) << item->mName;
  // Row 9 stands at position 8; without a Scrap item its ingredient is left out.
  EXPECT_EQ(Item("Gapped").mIndex, 8);
  EXPECT_NE(log.find("row \"9\" (Gapped) stands at position 8"), std::string::npos) << log;
  EXPECT_TRUE(Item("Gapped").mIngredients.empty());
  EXPECT_NE(log.find("\"Gapped\" needs Scrap, which is no item"), std::string::npos) << log;
}

TEST_F(TechTableTest, MissingNeededNamesAreReportedOnceEach) {
  WriteSheet({"0,Science,,,,,,,,,,,,,,,,,", "1,Scrap,,Resource,,,,,,,,,,,,,,,"});
  testing::internal::CaptureStderr();
  Load();
  const std::string log = testing::internal::GetCapturedStderr();
  const std::vector<std::string>& missing = MissingTechReports();
  const std::set<std::string> needed(NeededTechNames().begin(), NeededTechNames().end());
  // The list of needed names may repeat itself, so it is reduced to a set first. Science and Scrap
  // are the two the sheet supplies.
  EXPECT_EQ(missing.size(), needed.size() - 2);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "Power"), 1);
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "Science"), 0);
  size_t first = log.find("no item named \"Power\"");
  ASSERT_NE(first, std::string::npos);
  // Searching on from just after the first hit shows that the log, like the list, names Power
  // once.
  EXPECT_EQ(log.find("no item named \"Power\"", first + 1), std::string::npos);
}

TEST_F(TechTableTest, BranchesAndCategoriesFollowPrimarySubtrees) {
  WriteSheet({
      "0,Science,,,,,,,,,,,,,,,,,",
      "1,Engineering,,,,,,,,,,,,,,,,,",
      "2,Optics,,,,,Science,,,,,,,,,,,,",
      "3,Robo Forge,,Module,,,Engineering,,,,,,,,,,,,",
      "4,Servo,,,,,Robo Forge,Optics,,,,,,,,,,,",
      "5,Lens Servo,,,,,Optics,Robo Forge,,,,,,,,,,,",
      "6,Power,,Module,,,Science,,,,,,,,,,,,",
  });
  Load();
  EXPECT_EQ(Item("Optics").mBranch, 0);
  EXPECT_EQ(Item("Optics").mCategory, 0);
  // Branch and category pass down through the first parent only. Servo and Lens Servo have the
  // same two parents in opposite order, so they land in different categories.
  EXPECT_EQ(Item("Robo Forge").mBranch, 1);
  EXPECT_EQ(Item("Robo Forge").mCategory, 5);
  EXPECT_EQ(Item("Servo").mCategory, 5);  // first parent Robo Forge
  EXPECT_EQ(Item("Lens Servo").mBranch, 0);
  EXPECT_EQ(Item("Lens Servo").mCategory, 0);  // first parent Optics
  // Its parent Science would give category 0; the fixed one wins.
  EXPECT_EQ(Item("Power").mCategory, 4);       // a fixed category
  EXPECT_EQ(Item("Power").mSlotClass, 39);
  // Servo has no Type in the sheet, so this text comes from the category it inherited.
  EXPECT_EQ(Item("Servo").CategoryText(), "Robotics");
  EXPECT_EQ(Item("Servo").GetCategoryIcon(), 836);
  for (const TechItem* item : GetTechList()) EXPECT_TRUE(item->mVisible) << item->mName;
}

TEST_F(TechTableTest, ScaledCostsFollowTheDifficulty) {
  WriteSheet({"0,Science,,,,,,,,,,,,200,,,,,"});
  Load();
  // 200 x 1.366667 is about 273.33, so the sheet's cost is not the figure a caller gets, even at
  // the default level.
  EXPECT_NEAR(Item("Science").GetScaledCost(0), 200.0f * 1.366667f, 1e-3f);  // the default level, Normal
  EXPECT_FLOAT_EQ(Item("Science").GetScaledCost(2), 0.0f);
}

}  // namespace

namespace {

TEST_F(TechTableTest, FireCyclesComeFromTheWeaponEffectSheet) {
  // Both sheets have to be written before Load. The tech rows refer to an effect by its UID
  // through the RFX column.
  WriteData("FX.csv",
            "UID,Index,Pause,Criticals,Multi,Burst,BurstSep,PreShoot\n"
            "RIFLE,4,0.5,1.5,1,3,0.2,0.25\n"
            "ROCKETLAUNCHER,13,1.0,2.75,3,2,0.1,0.5\n");
  //          UID,Name,ShortName,Type,Flags,Parent,Parent1,Parent2,Thread,ReqA,EDelay,Primary,StartAmt,ResCost,Scrap,Tools,Slotname,RFX
  WriteSheet({"0,Carbine,,Weapon,,,,,,,,12,,,,,,RIFLE,", "1,Launcher,,Weapon,HEAVY,,,,,,,30,,,,,,ROCKETLAUNCHER,",
              "2,Club,,Weapon,,,,,,,,5,,,,,,,"});
  Load();
  // 3 is Multi x Burst (1 x 3) and 0.75 is Pause + PreShoot (0.5 + 0.25).
  EXPECT_FLOAT_EQ(Item("Carbine").GetFireCycle(), 3.0f / 0.75f);  // one shot per burst: no separation
  EXPECT_FLOAT_EQ(Item("Carbine").GetDamageRate(), 12.0f / 4.0f);
  // The fraction is cut off, not rounded: 1.5 gives 1, and 2.75 for the launcher gives 2.
  EXPECT_EQ(Item("Carbine").GetCriticals(), 1);
  // Multi x Burst is 3 x 2 = 6. With several shots the separation counts too: 1.0 + 0.5 + 3 x 0.1
  // = 1.8.
  EXPECT_FLOAT_EQ(Item("Launcher").GetFireCycle(), 6.0f / 1.8f);
  EXPECT_EQ(Item("Launcher").GetCriticals(), 2);
  EXPECT_EQ(Item("Launcher").GetWeaponClass(), 9);
  EXPECT_FLOAT_EQ(Item("Club").GetFireCycle(), 0.0f);
  // Club names no effect, so its cycle is 0; the damage rate must then be 0 as well, not 5 divided
  // by 0.
  EXPECT_FLOAT_EQ(Item("Club").GetDamageRate(), 0.0f);
}

}  // namespace
