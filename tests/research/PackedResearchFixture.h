#pragma once
// The research mode on the packed data of the run folder, loaded the way the
// game does: names, the data library, then the research mode. What the load
// complains of on stderr is kept in mLog.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/data/CDatum.h"
#include "core/data/CSLibrary.h"
#include "core/data/NamePool.h"
#include "core/files/PakFile.h"
#include "research/RResearch.h"
#include "support/RunFolder.h"

class PackedResearchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mOldDir = testsupport::EnterPackedRunFolder();
    ASSERT_FALSE(mOldDir.empty()) << "no packed data in " << testsupport::RunFolder();
    mNames = std::make_unique<NamePool>();
    mLibrary = std::make_unique<CSLibrary>();
    testing::internal::CaptureStderr();
    mResearch = std::make_unique<RResearch>();
    LoadMore();
    mLog = testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    UnloadMore();
    mResearch.reset();
    mLibrary.reset();
    CDatumRegistry::Get().Clear();
    mNames.reset();
    if (!mOldDir.empty()) std::filesystem::current_path(mOldDir);
    PakManager::Get().LoadDirectories();
  }
  // Further sheets loaded after the research mode, their complaints in mLog too.
  virtual void LoadMore() {}
  virtual void UnloadMore() {}

  std::filesystem::path mOldDir;
  std::unique_ptr<NamePool> mNames;
  std::unique_ptr<CSLibrary> mLibrary;
  std::unique_ptr<RResearch> mResearch;
  std::string mLog;
};
