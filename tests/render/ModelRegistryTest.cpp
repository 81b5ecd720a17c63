/*
 * Checks how ModelRegistry hands out ids for model names, counts repeated requests and reuses
 * freed ids. The fixture owns the two containers, and each call gets a fresh Lists value that
 * refers to them, so state carries from call to call through the containers alone. An id is the
 * model's index in the vector, which lets the tests look at the entries directly.
 */
#include "render/engine/ModelRegistry.h"

#include <gtest/gtest.h>

#include "models/StaticModel.h"

namespace {

// The registry's lists as the core keeps them, with a factory that counts
// its calls and marks the models it made.
class ModelRegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { ModelRegistry::Clear(Lists()); }
  ModelRegistry::Lists Lists(bool withFactory = true) {
    return {mFree, mModels, withFactory ? &Factory : nullptr};
  }
  // Static, so it can be passed as a plain function pointer. The non-zero tip shows later whether
  // a model came from here.
  static void Factory(CSModel*& out, int32_t id, const char* name) {
    ++sFactoryCalls;
    out = new CSModel(id, name);
    out->mTip = {1, 2, 3};
  }

  std::deque<int32_t> mFree;
  std::vector<CSModel*> mModels;
  // Outlives the single test, so tests that check the count set it to 0 first.
  static inline int sFactoryCalls = 0;
};

}  // namespace

TEST_F(ModelRegistryTest, NamesAreCountedOnceAndKeepTheirIds) {
  sFactoryCalls = 0;
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "BallMid.obj", false), 0);
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "BallHi.obj", false), 1);
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "BallMid.obj", false), 0);
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "ballmid.obj", false), 2);  // case counts
  EXPECT_EQ(sFactoryCalls, 3);
  EXPECT_EQ(mModels[0]->mRefCount, 2);
  EXPECT_EQ(mModels[1]->mRefCount, 1);
  EXPECT_EQ(mModels[2]->mId, 2);
  EXPECT_EQ(ModelRegistry::Find(mModels, "BallHi.obj"), mModels[1]);
  EXPECT_EQ(ModelRegistry::Find(mModels, "BallHi"), nullptr);  // whole names only
  // A name that is empty or null gives -1 and takes no slot, which the size check below confirms.
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "", false), -1);
  EXPECT_EQ(ModelRegistry::GetId(Lists(), nullptr, false), -1);
  EXPECT_EQ(mModels.size(), 3u);
}

TEST_F(ModelRegistryTest, PlainOrFactorylessRegistrationLoadsNothing) {
  sFactoryCalls = 0;
  ModelRegistry::GetId(Lists(), "Plain.obj", true);
  ModelRegistry::GetId(Lists(false), "NoFactory.obj", false);
  EXPECT_EQ(sFactoryCalls, 0);
  // Both models are still registered with one reference; a tip of 0 shows the factory did not make
  // them.
  for (CSModel* m : mModels) {
    EXPECT_FALSE(m->HasMesh());
    EXPECT_FLOAT_EQ(m->mTip.x, 0);
    EXPECT_EQ(m->mRefCount, 1);
  }
}

TEST_F(ModelRegistryTest, ClearingStartsIdsAgainAndFreedIdsAreReusedNewestFirst) {
  for (const char* name : {"A.obj", "B.obj", "C.obj"}) ModelRegistry::GetId(Lists(), name, false);
  // Freed ids come back last in, first out: D takes 2, E takes 0, and F, with none left, is
  // appended as 3. Had 7 been accepted, D would have received it.
  ModelRegistry::FreeId(Lists(), 0);
  ModelRegistry::FreeId(Lists(), 2);
  ModelRegistry::FreeId(Lists(), 7);  // outside: nothing
  EXPECT_EQ(ModelRegistry::Find(mModels, "C.obj"), nullptr);
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "D.obj", false), 2);
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "E.obj", false), 0);
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "F.obj", false), 3);
  EXPECT_EQ(mModels[2]->mName, "D.obj");
  EXPECT_EQ(mModels[2]->mId, 2);

  ModelRegistry::Clear(Lists());
  EXPECT_TRUE(mModels.empty());
  EXPECT_TRUE(mFree.empty());
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "F.obj", false), 0);
}

TEST_F(ModelRegistryTest, AFactoryThatMakesNothingStillTakesTheId) {
  auto nothing = [](CSModel*& out, int32_t, const char*) { out = nullptr; };
  ModelRegistry::Lists lists{mFree, mModels, nothing};
  EXPECT_EQ(ModelRegistry::GetId(lists, "Missing.obj", false), 0);
  EXPECT_EQ(ModelRegistry::GetId(lists, "Missing.obj", false), 1);  // not found again: nothing to find
  // Slots 0 and 1 hold null here, so the name search has to step over empty entries to reach slot
  // 2.
  EXPECT_EQ(ModelRegistry::GetId(Lists(), "Next.obj", false), 2);
  EXPECT_EQ(ModelRegistry::Find(mModels, "Next.obj"), mModels[2]);
}
