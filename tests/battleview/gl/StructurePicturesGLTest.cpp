// Structures as the battle draws them, on the OpenGL device with the
// shipped effect and models: a bunker at four moments of its construction
// (scaffold frames only, frames and panels whole, the building with a
// shrinking scaffold, finished), over a plain ground. The picture goes to
// $ORMHOLD_TEST_OUTPUT/battleview/ for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "battle/view/ClusterCache.h"
#include "battle/view/StructureDraw.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "platform/gfx/GLDevice.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "PackedDeviceTest.h"
#include "support/GLContext.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 480, kHeight = 240;

class StructuresGL : public PackedDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("structures test", kWidth, kHeight); }

  void SetUp() override {
    OpenDevice(kWidth, kHeight);
    ASSERT_FALSE(HasFatalFailure());
    StructureClusterCache::Instance().Clear();
  }
  void TearDown() override {
    StructureClusterCache::Instance().Clear();
    CloseDevice();
  }

};

TEST_F(StructuresGL, ABunkerFromScaffoldToFinishedBuilding) {
  if (!mDevice) return;
  ASSERT_TRUE(RModels::Get().meshes[41].HasMesh()) << "the bunker model";
  mDevice->BeginScene();
  mDevice->SetViewport({0, 0, kWidth, kHeight, 0, 1});
  mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xFF6E8CB4u, 1, 0);
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::LoadMatrix(xm::PerspectiveFovLH(0.8f, float(kWidth) / kHeight, 0.5f, 500));
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::LoadMatrix(xm::LookAtLH(Vec3(0, -26, 12), Vec3(0, 0, 1), Vec3(0, 0, 1)));
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::LoadIdentity();
  gfx::Effect* fx = Gfx::GetEffect();
  const float sun[4] = {-0.3f, 0.5f, -0.8f, 0}, eye[4] = {0, -26, 12, 1}, white[4] = {1, 1, 1, 1};
  fx->SetVector("lhtDir", sun);
  fx->SetVector("g_vEye", eye);
  fx->SetVector("gModelCol", white);
  // The ground, untextured.
  Gfx::SetShaderActive(false);
  Gfx::Disable(Gfx::GFX_TEXTURE_2D);
  Gfx::Begin(Gfx::GFX_QUADS);
  Gfx::SetColour(0xFF6B5A3Eu);
  Gfx::Vertex3(-40, -20, 0), Gfx::Vertex3(40, -20, 0), Gfx::Vertex3(40, 30, 0), Gfx::Vertex3(-40, 30, 0);
  Gfx::End();
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  const float progress[4] = {0.5f, 1.0f, 1.5f, 2.0f};
  for (int i = 0; i < 4; ++i) DrawStructureModel(41, Vec3(16.5f - 11.0f * float(i), 0, 0), 1.6f, 20.0f, 0.0f, progress[i], false);
  mDevice->EndScene();
  gfx::ReadbackImage img;
  ASSERT_TRUE(mDevice->ReadBack(img));
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  const char* out = std::getenv("ORMHOLD_TEST_OUTPUT");
  testsupport::WritePng((fs::path(out ? out : ".") / "battleview" / "structures-scaffold.png").string(), img);
  // Every one of the four stands out from the ground and sky about its place.
  for (int i = 0; i < 4; ++i) {
    const int x0 = kWidth * (2 * i + 1) / 8 - 30;
    int ink = 0;
    for (int y = 40; y < 200; ++y)
      for (int x = x0; x < x0 + 60; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        const bool sky = std::abs(p.r - 0x6E) + std::abs(p.g - 0x8C) + std::abs(p.b - 0xB4) < 12;
        const bool ground = std::abs(p.r - 0x6B) + std::abs(p.g - 0x5A) + std::abs(p.b - 0x3E) < 12;
        ink += !sky && !ground;
      }
    // The frames alone are thin beams; panels and buildings fill more.
    EXPECT_GT(ink, i == 0 ? 30 : 400) << "structure " << i << " at progress " << progress[i];
  }
}

}  // namespace
