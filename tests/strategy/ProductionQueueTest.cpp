// The production queue: the window of four with its 80 % falloff per staff
// group, the stall of an empty recycling project, surplus work across the
// units of a batch, the module trigger, toggling, and the saved codes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/SArc.h"
#include "gui/pages/ProtoPage.h"
#include "strategy/base/ProductionQueue.h"
#include "strategy/links/CampaignLinks.h"
#include "support/RuleWorld.h"

namespace {

using testsupport::TechListBuilder;

// Normal difficulty scales production time by 5 + 2/3.
constexpr float kNormalTimeScale = 17.0f / 3.0f;

class Recorder : public CampaignLinks, public ProductionBase {
 public:
  Recorder() { CampaignLinks::Install(this); }
  ~Recorder() override { CampaignLinks::Install(nullptr); }
  void FireTrigger(const std::string& name) override { mTriggers.push_back(name); }
  void Notify(const std::string& text) override { mNotes.push_back(text); }
  void MonthlyStoryHook(int, int) override {}
  float StaffRate(int group) const override { return group == 0 ? 3.0f : 10.0f; }
  Project* ModuleSlot(int slot) override {
    return slot >= 0 && slot < static_cast<int>(mSlots.size()) ? mSlots[slot].get() : nullptr;
  }
  std::vector<std::string> mTriggers, mNotes;
  std::vector<std::unique_ptr<Project>> mSlots;
};

class ProductionQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { mQueue.SetBase(&mBase); }
  TechItem& Item(const std::string& name, int type, float prodTime) {
    TechItem& item = mTech.Add(name, type);
    item.mProductionCode = item.mTarget = item.mIndex;
    item.mBatch = true;
    item.mProdTime = prodTime;
    return item;
  }
  // A module slot: a single project whose target is the module's item.
  Project& Slot(int target) {
    auto slot = std::make_unique<Project>();
    slot->mProductionCode = ProductionCodeOfModule(static_cast<int>(mBase.mSlots.size()));
    slot->mTarget = target;
    mBase.mSlots.push_back(std::move(slot));
    return *mBase.mSlots.back();
  }
  TechListBuilder mTech;
  Recorder mBase;
  ProductionQueue mQueue;
};

TEST_F(ProductionQueueTest, FirstFourWorkAtFallingRatesPerStaffGroup) {
  std::vector<TechItem*> items = {&Item("Rifle", TT_WEAPON, 100), &Item("Drone Arm", TT_ROBOTICS, 100),
                                  &Item("Plate", TT_ARMOR, 100), &Item("Grenade", TT_WEAPON, 100),
                                  &Item("Pistol", TT_WEAPON, 100)};
  for (TechItem* item : items) mQueue.Toggle(item, 2, true);
  ASSERT_EQ(mQueue.mProjects.size(), 5u);
  mQueue.Tick(0.5f);
  // Engineers at 10: 10, 8, 6.4; the medical staff's first entry at its full 3.
  const float expected[5] = {5.0f, 1.5f, 4.0f, 3.2f, 0.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(items[i]->mProgress, expected[i], 1e-5f) << items[i]->mName;

  // Five of one group: r, 0.8 r, 0.64 r, 0.512 r, nothing.
  for (TechItem* item : items) item->mProgress = 0.0f;
  items[1]->mType = TT_WEAPON;
  mQueue.Tick(1.0f);
  const float same[5] = {10.0f, 8.0f, 6.4f, 5.12f, 0.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(items[i]->mProgress, same[i], 1e-4f) << i;
}

TEST_F(ProductionQueueTest, EmptyRecyclingProjectStallsAndTheFifthWorksInstead) {
  TechItem& scrap = Item("Old Rifle", TT_WEAPON, 100);
  scrap.mStock = 2.0f;
  mQueue.Toggle(&scrap, 5, false);  // cut to the two in stock, taken out at once
  EXPECT_EQ(scrap.mCount, 2);
  EXPECT_FLOAT_EQ(scrap.mStock, 0.0f);
  std::vector<TechItem*> others;
  for (const char* name : {"A", "B", "C", "D"}) {
    others.push_back(&Item(name, TT_WEAPON, 100));
    mQueue.Toggle(others.back(), 1, true);
  }
  scrap.mProgress = 3.0f;
  mQueue.Tick(1.0f);
  EXPECT_FALSE(scrap.mQueued);
  EXPECT_FLOAT_EQ(scrap.mProgress, 0.0f);
  const float expected[4] = {10.0f, 8.0f, 6.4f, 5.12f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(others[i]->mProgress, expected[i], 1e-4f) << i;
  ASSERT_EQ(mQueue.mProjects.size(), 5u);  // the stalled one keeps its place

  // Unqueued, it is no longer tested and works normally in the next step.
  mQueue.Tick(1.0f);
  EXPECT_NEAR(scrap.mProgress, 10.0f, 1e-5f);
}

TEST_F(ProductionQueueTest, SurplusWorkCarriesIntoTheNextUnit) {
  TechItem& item = Item("Medkit", TT_WEAPON, 1.0f / kNormalTimeScale);  // one unit a day
  mQueue.Toggle(&item, 3, true);
  const float dt = 0.125f;  // 1.25 units of work a step at the engineers' 10
  mQueue.Tick(dt);
  EXPECT_EQ(item.mCount, 2);
  EXPECT_NEAR(item.mProgress, 0.25f, 1e-4f);
  EXPECT_NEAR(ProjectProgress(item), (1.0f + 0.25f) / 3.0f, 1e-4f);
  mQueue.Tick(dt);
  EXPECT_EQ(item.mCount, 1);
  EXPECT_NEAR(item.mProgress, 0.5f, 1e-4f);
  EXPECT_TRUE(mBase.mNotes.empty());
  mQueue.Tick(dt);
  EXPECT_TRUE(mQueue.mProjects.empty());
  EXPECT_FLOAT_EQ(item.mStock, 3.0f);
  EXPECT_FALSE(item.mQueued);
  ASSERT_EQ(mBase.mNotes.size(), 1u);
  EXPECT_EQ(mBase.mNotes[0], "Project Complete: Medkit");
  EXPECT_TRUE(mBase.mTriggers.empty());  // batches of items fire no trigger
}

TEST_F(ProductionQueueTest, FinishedModuleFiresItsBuildTrigger) {
  TechItem& lab = Item("Field Lab", TT_MODULE, 1.0f / kNormalTimeScale);
  lab.mBatch = false;
  Project& slot = Slot(lab.mIndex);
  ClearPageDirty();
  mQueue.Toggle(&slot, 1, true);
  EXPECT_TRUE(IsPageDirty());  // the pages show the order
  ASSERT_EQ(mQueue.mProjects.size(), 1u);
  EXPECT_NEAR(mQueue.Remaining(2), 1.0f / 10.0f, 1e-5f);
  EXPECT_FLOAT_EQ(mQueue.Remaining(3), 0.0f);
  ClearPageDirty();
  mQueue.Tick(0.2f);
  EXPECT_TRUE(IsPageDirty());  // and the finished module
  EXPECT_TRUE(slot.mDone);
  EXPECT_EQ(slot.mCount, 0);
  EXPECT_FLOAT_EQ(ProjectProgress(slot), 1.0f);
  EXPECT_TRUE(mQueue.mProjects.empty());
  ASSERT_EQ(mBase.mTriggers.size(), 1u);
  EXPECT_EQ(mBase.mTriggers[0], "BUILD:Field Lab");
}

TEST_F(ProductionQueueTest, ToggleRemovesSinglesAndAddsToBatches) {
  TechItem& lab = Item("Field Lab", TT_MODULE, 10);
  Project& slot = Slot(lab.mIndex);
  mQueue.Toggle(&slot, 1, false);  // a single project is never recycled
  EXPECT_TRUE(mQueue.mProjects.empty());
  mQueue.Toggle(&slot, 1, true);
  mQueue.Toggle(&slot, 1, true);  // queued: toggled out
  EXPECT_TRUE(mQueue.mProjects.empty());
  EXPECT_EQ(slot.mCount, 0);

  TechItem& rifle = Item("Rifle", TT_WEAPON, 10);
  mQueue.Toggle(&rifle, 1, true);
  mQueue.Toggle(&rifle, 2, true);
  ASSERT_EQ(mQueue.mProjects.size(), 1u);
  EXPECT_EQ(rifle.mCount, 3);
  mQueue.Toggle(&rifle, -5, true);  // cancelling more than ordered cancels the rest
  EXPECT_EQ(rifle.mCount, 0);
  EXPECT_TRUE(mQueue.mProjects.empty());

  // A batch its ingredients cannot pay for stays out of the queue.
  TechItem& ore = Item("Ore", TT_RESOURCE, 0);
  rifle.mIngredients = {{ore.mIndex, 2.0f}};
  ore.mStock = 5.0f;
  mQueue.Toggle(&rifle, 4, true);
  EXPECT_EQ(rifle.mCount, 2);
  EXPECT_FLOAT_EQ(ore.mStock, 1.0f);
  mQueue.Toggle(&rifle, -1, true);  // a cancelled unit gives its ingredients back
  EXPECT_FLOAT_EQ(ore.mStock, 3.0f);
}

TEST_F(ProductionQueueTest, SavedQueueIsItsProductionCodes) {
  for (int i = 0; i < 13; ++i) Item("Item " + std::to_string(i), TT_WEAPON, 10);
  for (int i = 0; i < 4; ++i) Slot(-1);
  mQueue.mProjects = {TechAt(12), mBase.mSlots[3].get()};
  std::vector<uint8_t> buffer(64, 0);
  SArc save(false, buffer.data(), buffer.size());
  mQueue.Serialise(save);
  ASSERT_EQ(save.Cursor(), 12u);
  const int32_t* words = reinterpret_cast<const int32_t*>(buffer.data());
  EXPECT_EQ(words[0], 2);
  EXPECT_EQ(words[1], 12);
  EXPECT_EQ(words[2], 1003);

  // Loading resolves the codes; one that names nothing is dropped.
  int32_t codes[4] = {3, 1003, 2500, 5};
  std::vector<uint8_t> in(reinterpret_cast<uint8_t*>(codes), reinterpret_cast<uint8_t*>(codes) + 16);
  SArc load(true, in.data(), in.size());
  mQueue.Serialise(load);
  ASSERT_FALSE(load.Failed());
  ASSERT_EQ(mQueue.mProjects.size(), 2u);
  EXPECT_EQ(mQueue.mProjects[0], mBase.mSlots[3].get());
  EXPECT_EQ(mQueue.mProjects[1], TechAt(5));
}

TEST_F(ProductionQueueTest, RecycleFromStockReturnsIngredients) {
  TechItem& ore = Item("Ore", TT_RESOURCE, 0);
  TechItem& rifle = Item("Rifle", TT_WEAPON, 10);
  rifle.mIngredients = {{ore.mIndex, 2.0f}};
  rifle.mStock = 3.0f;
  RecycleFromStock(rifle.mIndex, 5);
  EXPECT_FLOAT_EQ(rifle.mStock, 0.0f);
  EXPECT_FLOAT_EQ(ore.mStock, 6.0f);
  ore.mStock = 4.0f;
  RecycleFromStock(ore.mIndex, 2);  // resources are never recycled
  EXPECT_FLOAT_EQ(ore.mStock, 4.0f);
}

}  // namespace
