#pragma once
// Tests of the renderer run on the null device, installed as the process's
// device for the test's lifetime.

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/NullDevice.h"
#include "render/gfx/D3DDevice.h"

class NullDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mDevice = std::make_unique<gfx::NullDevice>(640, 480);
    D3DDevice = mDevice.get();
  }
  void TearDown() override {
    D3DDevice = nullptr;
    mDevice.reset();
  }
  gfx::NullDevice& Dev() { return *mDevice; }
  const gfx::DeviceCounters& Counts() { return mDevice->Counters(); }

  std::unique_ptr<gfx::NullDevice> mDevice;
};
