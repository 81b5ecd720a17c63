// The starter data as the game reads it: from the packages the build made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/data/CDatum.h"
#include "core/data/CSLibrary.h"
#include "core/data/DebugOpts.h"
#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "support/RunFolder.h"

// Runs each test inside the folder of packed data and puts the process-wide state back afterwards.
// Without packed data the tests are skipped, not failed.
class StarterDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldDir = testsupport::EnterPackedRunFolder();
    if (mOldDir.empty()) GTEST_SKIP() << "no packed data (build the stage target first)";
    // Held for the whole test, whose body reaches the pool through NamePool::Get().
    mNames = std::make_unique<NamePool>();
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp; an empty path then means that nothing was entered
    // or created.
    if (mOldDir.empty()) return;
    CDatumRegistry::Get().Clear();
    LoadDebugOpts();
    mNames.reset();
    std::filesystem::current_path(mOldDir);
    // Comes after the working directory is restored, so that the directories are loaded from the
    // old folder again.
    PakManager::Get().LoadDirectories();
  }
  std::filesystem::path mOldDir;
  std::unique_ptr<NamePool> mNames;
};

TEST_F(StarterDataTest, DebugOptionsHideDeveloperSwitches) {
  LoadDebugOpts();
  for (int off : {DBG_CHEATMODE, DBG_SHOW_DEBUGBAR_REPORT, DBG_CACHE_MODELS, DBG_CACHE_TEX, DBG_CACHE_LOC})
    EXPECT_FALSE(IsDebugOpt(off)) << kDebugOptNames[off];
  for (int on : {DBG_UI, DBG_FRONTMENU, DBG_DELAY_SPLASH, DBG_FADE_STORY, DBG_UPDATE_PARTICLES, DBG_HARM_ACTORS,
                 DBG_USE_AMMO, DBG_RENDER_ACTORS, DBG_ACTORS_SHOOT, DBG_ENEMIES_SHOOT, DBG_GAMEPLAY_COMBAT,
                 DBG_ROCKS, DBG_PLANTS, DBG_CLIFFS, DBG_WATER, DBG_NOISY, DBG_LIGHTS, DBG_ENABLE_NEMESIS})
    EXPECT_TRUE(IsDebugOpt(on)) << kDebugOptNames[on];
  // Developer features named with a leading '_' switch on at any value but 1.
  for (int i = 0; i < DBG_OPTION_COUNT; ++i) {
    if (kDebugOptNames[i][0] == '_') {
      // Compares the value itself, as 0 would count as switched on here.
      EXPECT_EQ(DebugOptValue(i), 1) << kDebugOptNames[i];
    }
  }
}

TEST_F(StarterDataTest, TablesAndTextDefinitionsLoad) {
  CSLibrary library;
  for (const char* name : CSLibrary::kTableNames) {
    const boost::any& cell = library.Get(NamePool::Get().Intern(name));
    EXPECT_FALSE(cell.empty()) << name;
  }
  LoadCData();
  const CDatumRegistry& registry = CDatumRegistry::Get();
  // Without records the loops below would pass without checking anything.
  ASSERT_GT(registry.CategoryCount(CDC_BASE_MODULES), 0);
  ASSERT_GT(registry.CategoryCount(CDC_MODULE_UPGRADES), 0);
  // Every upgrade names a module that exists.
  for (int i = 0; i < registry.CategoryCount(CDC_MODULE_UPGRADES); ++i) {
    const CDatum* upgrade = registry.CategoryRecord(CDC_MODULE_UPGRADES, i);
    // The parent is an index into the base modules: with 5 of them, 0 to 4 are valid.
    EXPECT_GE(upgrade->mParent, 0) << upgrade->mName;
    EXPECT_LT(upgrade->mParent, registry.CategoryCount(CDC_BASE_MODULES)) << upgrade->mName;
  }
  for (const CDatum* record = nullptr; const auto category : {CDC_BASE_MODULES, CDC_MODULE_UPGRADES}) {
    // The assignment is the loop condition: CategoryRecord gives null past the last record, which
    // ends the loop.
    for (int i = 0; (record = registry.CategoryRecord(category, i)); ++i) EXPECT_FALSE(record->mTextD.empty()) << record->mName;
  }
}
