#pragma once
// A scratch working folder in which loose files are read from the disk (as
// the game does with its disk fallback on), and the null device installed
// as the process's device.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/files/PakFile.h"
#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"

class ModelsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mScratch.MakeAndEnter("models"));
    mDir = mScratch.Path();
    mOldFallback = PakManager::sDiskFallback;
    PakManager::sDiskFallback = true;
    PakManager::Get().LoadDirectories();
    mDevice = std::make_unique<gfx::NullDevice>(640, 480);
    D3DDevice = mDevice.get();
  }
  void TearDown() override {
    D3DDevice = nullptr;
    mDevice.reset();
    mScratch.Remove();
    PakManager::sDiskFallback = mOldFallback;
    PakManager::Get().LoadDirectories();
  }

  static void Write(const std::string& path, const std::string& bytes) { testsupport::WriteFile(path, bytes); }
  static std::string Read(const std::string& path) { return testsupport::ReadFile(path); }

  gfx::NullDevice& Dev() { return *mDevice; }
  const gfx::DeviceCounters& Counts() { return mDevice->Counters(); }

  testsupport::ScratchFolder mScratch;
  std::filesystem::path mDir;
  bool mOldFallback = false;
  std::unique_ptr<gfx::NullDevice> mDevice;
};
