#pragma once
// The effects on the OpenGL device through what the build ships: the
// compiled effect, the particle sprites, the smoke atlases and the puff type
// files, read from the packages of the build's working folder (linked into a
// scratch folder, so that nothing is written beside them). A battle camera
// looks down on a plain chequered ground; pictures go under
// $ORMHOLD_TEST_OUTPUT/effects/ for a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/particles/ParticleSystem.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/ShaderEffect.h"
#include "render/textures/Texturehandler.h"
#include "support/GLContext.h"
#include "support/ScratchFolder.h"

class ShippedEffectsGL : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 240;
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Clears, sets the camera and draws the ground; the caller then draws.
  void BeginScene();
  // Reads the picture back and writes it as effects/<name>.png.
  gfx::ReadbackImage Snapshot(const std::string& name);
  // Steps the particles in thirtieths of a second.
  void Run(float seconds);

  // The mean of (r, g, b) over a rectangle, rows from the top.
  static void Mean(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, double out[3]);

  std::unique_ptr<gfx::GLDevice> mDevice;
  testsupport::ScratchFolder mScratch;
  fx::LoadResult mLoad;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<gfx::VertexDecl> mPuffDecl;
  std::unique_ptr<ParticleSystem> mSystem;
  bool mOldPackageMode = false, mOldFallback = false;
};
