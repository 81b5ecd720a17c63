// The animation editor on the OpenGL device over the packed models, drawn
// as the arena's render draws it while the editor is on: the detail view
// of the default model (its skinned body twice, its bone axes and, at
// frame 0, every vertex in its bone's colour) and the gallery of every
// model kind. The images go to $ORMHOLD_TEST_OUTPUT/cutscenes/ for a person
// to look at.

#include <gtest/gtest.h>

#include <memory>

#include "app/clock/GameClock.h"
#include "battle/CityRing.h"
#include "core/tweaks/Tweaks.h"
#include "devtools/animeditor/AnimEditor.h"
#include "devtools/animeditor/SkinnedActor.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/gfx/Technique.h"
#include "render/gfx/Pick.h"
#include "support/PackedDeviceTest.h"

namespace {

constexpr int kW = 1280, kH = 720;

class AnimEditorGL : public testsupport::PackedDeviceTest {
 protected:
  static void SetUpTestSuite() { testsupport::OpenGLContext("anim editor test", kW, kH); }
  void SetUp() override {
    OpenDevice(kW, kH, true);
    ASSERT_FALSE(HasFatalFailure());
    mSavedCentre = CityRing::Centre();
    CityRing::SetCentre(Vec3(20, 30, 2));
    mEditor = std::make_unique<AnimEditor>();
    // The renderer's start-up let the debug keys' toggle switch the editor.
    Toggle(1);
    ASSERT_TRUE(mEditor->IsActive());
  }
  static void Toggle(int on) {
    TweakVal* toggle = Tweaks::Get().Find("anim.Editor");
    ASSERT_NE(toggle, nullptr);
    static_cast<TweakToggleRec*>(toggle->Target())->on = on;
  }
  void TearDown() override {
    ModeAnimDetail::Get().mActive = false;
    Toggle(0);
    mEditor.reset();
    CityRing::SetCentre(mSavedCentre);
    CloseDevice();
  }
  gfx::ReadbackImage Draw(const Vec3& eye, const Vec3& focus, float fov, const std::string& name) {
    mDevice->BeginScene();
    mDevice->SetViewport({0, 0, kW, kH, 0, 1});
    mDevice->Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, kBackground, 1, 0);
    mDevice->SetCull(gfx::Cull::None);
    LoadView(eye, focus, fov, float(kW) / float(kH), 400.0f);
    gfx::Effect* effect = Gfx::GetEffect();
    const xm::Vector3 toSun = xm::Normalise(xm::Vector3{0.3f, -0.5f, 1.0f});
    const float sun[4] = {-toSun.x, -toSun.y, -toSun.z, 0};
    effect->SetVector("lhtDir", sun);
    const float e[4] = {eye.x, eye.y, eye.z, 1};
    effect->SetVector("g_vEye", e);
    mEditor->DrawOverlay();
    mEditor->RenderActor();
    return EndAndReadBack("cutscenes", name);
  }
  static int Ink(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const testsupport::Rgba p = testsupport::At(img, x, y);
        n += std::abs(p.r - 0x30) + std::abs(p.g - 0x34) + std::abs(p.b - 0x3c) > 30;
      }
    return n;
  }

  static constexpr uint32_t kBackground = 0xFF30343Cu;
  Vec3 mSavedCentre{0, 0, 0};
  std::unique_ptr<AnimEditor> mEditor;
};

TEST_F(AnimEditorGL, TheDetailViewShowsTheModelItsBonesAndItsSkin) {
  RiggedMesh* mesh = nullptr;
  Rig* rig = nullptr;
  ASSERT_TRUE(SelectedModel(*mEditor, mesh, rig));
  ASSERT_TRUE(mesh->HasMesh());
  ASSERT_GT(rig->bones.size(), 4u);
  ModeAnimDetail::Get().mActive = true;
  const Vec3 c = CityRing::Centre();
  const gfx::ReadbackImage img = Draw(Vec3(c.x + 1.5f, c.y - 9, c.z + 2.5f), Vec3(c.x + 1.5f, c.y, c.z + 1), 0.8f,
                                      "AnimEditorDetail");
  EXPECT_EQ(GameClock::SpeedLevel(), 3);
  // Both copies of the model, the one three to the side and the one posed
  // at the centre, each change the picture.
  EXPECT_GT(Ink(img, 0, 0, kW / 2, kH), 3000);
  EXPECT_GT(Ink(img, kW / 2, 0, kW, kH), 3000);
  // At frame 0 the vertices are dotted in their bones' colours: pure
  // colours that the lit body does not show.
  int pure = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const testsupport::Rgba p = testsupport::At(img, x, y);
      pure += (p.r > 200 && p.g < 40 && p.b < 40) || (p.g > 200 && p.r < 40 && p.b < 40) ||
              (p.b > 200 && p.r < 40 && p.g < 40);
    }
  EXPECT_GT(pure, 50);
}

TEST_F(AnimEditorGL, TheGalleryDrawsEveryKindAlongItsLine) {
  const Vec3 c = CityRing::Centre();
  // The first kinds of the line, from the side.
  const Vec3 focus = AnimEditor::GalleryPosition(c, 4);
  const gfx::ReadbackImage img =
      Draw(Vec3(focus.x + 18, focus.y - 10, focus.z + 6), Vec3(focus.x, focus.y, focus.z + 1), 0.9f, "AnimEditorGallery");
  EXPECT_GT(Ink(img, 0, 0, kW, kH), 10000);
}

}  // namespace
