#pragma once
// The fixture of the interface screens drawn with the skinned panels: the GL
// screen, the compiled shader effect, the render targets the blurred panels
// read, the UI root (which connects the text links to the routing) and the
// packed panel skins.

#include <gtest/gtest.h>

#include <memory>

#include "GuiGLScreen.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIRoot.h"
#include "render/engine/ShaderEffect.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/screen/RenderTargets.h"

class GuiPanelTest : public ::testing::Test {
 protected:
  // Failures are gtest assertion failures; check HasFatalFailure after.
  void OpenPanels(const char* title, int width, int height) {
    mScreen.Open(title, width, height);
    ASSERT_FALSE(HasFatalFailure());
    mLoaded = fx::LoadCompiledEffect(mScreen.Device());
    ASSERT_EQ(mLoaded.status, fx::LoadStatus::Loaded) << mLoaded.message;
    Gfx::SetEffect(mLoaded.effect.get());
    ASSERT_GE(RenderTargets::Get().Create(), 0);
    mRoot = std::make_unique<UIRoot>();
    GUIRenderer::Get().CreateTextures();
    ASSERT_GT(GUIRenderer::Get().PanelCount(), 0) << "the packed panel list";
  }
  void ClosePanels() {
    mRoot.reset();
    GUIRenderer::Get().Release();
    RenderTargets::Get().Release();
    Gfx::SetEffect(nullptr);
    mLoaded = fx::LoadResult{};
    mScreen.Close();
  }

  GuiGLScreen mScreen;
  fx::LoadResult mLoaded;
  std::unique_ptr<UIRoot> mRoot;
};
