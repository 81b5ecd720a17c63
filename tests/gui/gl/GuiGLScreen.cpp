#include "GuiGLScreen.h"

#include <cstdlib>

#include "core/files/PakFile.h"
#include "gui/text/Tag.h"
#include "gui/text/TextServices.h"
#include "gui/text/TextState.h"
#include "render/engine/Font.h"
#include "render/engine/FontSet.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Pick.h"
#include "support/GLContext.h"

void GuiGLScreen::Open(const char* title, int width, int height) {
  mFolder.Enter();
  if (::testing::Test::HasFatalFailure()) return;
  testsupport::OpenGLContext(title, width, height);
  ASSERT_TRUE(testsupport::UseGLContext());

  mDevice = std::make_unique<gfx::GLDevice>(width, height);
  ASSERT_TRUE(mDevice->Ok()) << mDevice->Log();
  D3DDevice = mDevice.get();
  mOldSize = UIScreenSize;
  UIScreenSize = {width, height};
  Gfx::Reset();
  Gfx::RenderMode(Gfx::GFX_RENDER);
  Gfx::SetEndHook(nullptr);
  Gfx::SetShaderActive(false);
  Gfx::ResetTransformCache();
  Gfx::SetInFrame(true);
  mDevice->BeginScene();

  mTextures = std::make_unique<Texturehandler>();
  mTextures->loadtextures();  // the fixed slots: the rules take a texel of the icon sheet
  for (int i = 0; i < kFontCount; ++i) mFonts[i] = &mGlyphs[i];
  const int texture = LoadFontSet(mFonts);
  ASSERT_GE(texture, 0);
  Font::setfont(texture);
  SetTextFonts(mFonts);
  RegisterTags();
  GetTextSwitches() = TextSwitches{};
  GetTextSwitches().mSubstitute = false;  // as the HUD sets it from its developer toggle
  GetTextServices() = TextServices{};

  // Screen units to clip space: x runs from -W/H to W/H.
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::LoadIdentity();
  Gfx::Scale(static_cast<float>(height) / float(width), 1, 1);
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::LoadIdentity();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::LoadIdentity();
  // Texture alpha times the vertex alpha, so faded rules and translucent
  // panels show.
  mDevice->SetStageState(0, gfx::StageState::AlphaOp, uint32_t(gfx::TexOp::Modulate));
  mDevice->SetStageState(0, gfx::StageState::AlphaArg1, uint32_t(gfx::TexArg::Texture));
  mDevice->SetStageState(0, gfx::StageState::AlphaArg2, uint32_t(gfx::TexArg::Diffuse));
  Gfx::Disable(Gfx::GFX_CULL_FACE);
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  Gfx::Enable(Gfx::GFX_BLEND);
  Gfx::BlendFunc(Gfx::GFX_SRC_ALPHA, Gfx::GFX_ONE_MINUS_SRC_ALPHA);
}

void GuiGLScreen::Close() {
  if (!mFolder.Entered()) return;
  Gfx::SetInFrame(false);
  if (mDevice) mDevice->EndScene();
  SetTextFonts(nullptr);
  Font::setfont(-1);
  GetTextServices() = TextServices{};
  GetTextSwitches() = TextSwitches{};
  mTextures.reset();
  D3DDevice = nullptr;
  mDevice.reset();
  UIScreenSize = mOldSize;
  mFolder.Leave();
}

gfx::ReadbackImage GuiGLScreen::Snapshot(const std::string& name, const char* folder) {
  gfx::ReadbackImage img;
  EXPECT_TRUE(mDevice->ReadBack(img));
  // The screen is opaque whatever alpha the blending left in the frame.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  const char* root = std::getenv("ORMHOLD_TEST_OUTPUT");
  testsupport::WritePng((std::filesystem::path(root ? root : ".") / folder / (name + ".png")).string(), img);
  return img;
}
