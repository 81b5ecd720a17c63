#include "app/shell/DeviceEvents.h"

#include <algorithm>

#include "app/options/OptionsHost.h"

#include "app/shell/ShellState.h"
#include "app/shell/UIScale.h"
#include "battle/RArena.h"
#include "battle/view/CloudPuffs.h"
#include "core/math/ScreenCoords.h"
#include "devtools/motortest/MotorTest.h"
#include "gui/panels/GUIRenderer.h"
#include "imaging/faces/FaceFactory.h"
#include "imaging/faces/FaceTexture.h"
#include "models/table/RModels.h"
#include "render/engine/Graphics.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/screen/GfxRoot.h"
#include "render/screen/SceneBackdrop.h"
#include "render/screen/ScreenDraw.h"
#include "render/textures/Texturehandler.h"
#include "screens/UIView.h"

bool OnDeviceCreated(gfx::Device* device, const fw::BackBufferDesc&) {
  if (!device) return false;
  D3DDevice = device;
  Gfx::Reset();
  if (GfxRoot* root = GfxRoot::Get()) {
    root->OnCreateDevice();
    if (Texturehandler* textures = root->Textures()) textures->ReloadAll();
  }
  if (gGraphics) {
    FaceAtlas::Upload();
    gGraphics->LoadModels();
    gGraphics->LoadEffects(false);
    gGraphics->CreateBatchMeshes();
    gGraphics->CreateVertexDeclarations();
  }
  // The arenas' land textures and meshes are made again by their next draw,
  // on this device.
  GUIRenderer::Get().CreateTextures();
  FaceTexture::Get().Recreate();
  return true;
}

bool OnDeviceReset(gfx::Device* device, const fw::BackBufferDesc& backBuffer) {
  if (!device || backBuffer.width <= 0 || backBuffer.height <= 0) return false;
  gUI = ComputeUIResolution(backBuffer.width, backBuffer.height);
  UIScreenSize = {gUI.width, gUI.height};
  const int width = std::max(gUI.width, backBuffer.width);
  const int height = std::max(gUI.height, backBuffer.height);
  device->SetViewport(gfx::Viewport{0, 0, width, height, 0.0f, 1.0f});
  Gfx::SetViewport(0, 0, width, height);
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::LoadIdentity();
  Gfx::Frustum(-gUI.aspect, gUI.aspect, -1, 1, 0.5, 15050);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  OptionsHost::OnResetDevice(gUI.width, gUI.height);
  ResetViewDefaults();
  if (gGraphics) gGraphics->OnResetDevice();
  if (GfxRoot* root = GfxRoot::Get()) root->OnResetDevice();
  CloudPuffs::Get().CreateReflectionCube();
  // Without its targets the intel page's unit view shows its backdrop only.
  UIView::GetViewState().CreateTargets();
  // The group-steering test joins the UI modes, its toggle event 96.
  MotorTest::Open();
  Gfx::ResetTransformCache();
  return true;
}

void OnDeviceLost() {
  CloudPuffs::Get().ReleaseReflectionCube();
  // The scene kept behind a page is drawn again at the new size.
  SceneBackdrop::Get().Release();
  UIView::GetViewState().ReleaseTargets();
  if (gGraphics) gGraphics->OnLostDevice();
  if (GfxRoot* root = GfxRoot::Get()) root->OnLostDevice();
}

void OnDeviceDestroyed() {
  CloudPuffs::Get().ReleaseReflectionCube();
  SceneBackdrop::Get().Release();
  UIView::GetViewState().ReleaseTargets();
  if (gGraphics) {
    gGraphics->ClearFreeModelIds();
    gGraphics->DestroyBatchMeshes();
    gGraphics->ReleaseVertexDeclarations();
  }
  RArena::ReleaseDeviceObjects();
  GUIRenderer::Get().Release();
  FaceTexture::Get().Release();
  ForgetLastPortrait();
  Graphics::ReleaseEffect();
  RModels::Get().Release();  // the next device's model load fills it again
  if (GfxRoot* root = GfxRoot::Get()) {
    if (Texturehandler* textures = root->Textures()) textures->ReleaseAll();
  }
  // The water's model went with the arenas' objects above; its mesh stays,
  // so a new device draws the same water.
  if (GfxRoot* root = GfxRoot::Get()) root->OnDestroyDevice();
  D3DDevice = nullptr;
}
