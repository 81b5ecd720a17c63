/*
 * Drives the null device through one scene, a read-back and a resize, checking what it remembers
 * of each.
 */
#include "platform/gfx/NullDevice.h"

#include <gtest/gtest.h>

TEST(NullDevice, KeepsStateAndCountsCalls) {
  gfx::NullDevice dev(64, 32);
  EXPECT_TRUE(dev.BeginScene());
  EXPECT_FALSE(dev.BeginScene());  // a scene is already open
  dev.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff102030u, 1.0f, 0);
  dev.EndScene();
  // The refused second call is counted too.
  EXPECT_EQ(dev.Counters().beginScene, 2);
  EXPECT_EQ(dev.Counters().clear, 1);
  EXPECT_EQ(dev.LastClearColour(), 0xff102030u);

  gfx::ReadbackImage img;
  ASSERT_TRUE(dev.ReadBack(img));
  ASSERT_EQ(img.rgba.size(), 64u * 32u * 4u);
  // The clear colour is packed as 0xAARRGGBB, but read-back bytes run red, green, blue, alpha.
  EXPECT_EQ(img.rgba[0], 0x10);
  EXPECT_EQ(img.rgba[1], 0x20);
  EXPECT_EQ(img.rgba[2], 0x30);
  EXPECT_EQ(img.rgba[3], 0xff);

  dev.SetBackBufferSize(100, 50);
  EXPECT_EQ(dev.GetViewport().width, 100);
  EXPECT_EQ(dev.GetViewport().height, 50);
}
