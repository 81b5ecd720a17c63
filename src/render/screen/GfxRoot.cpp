/*
 * Builds the renderer's root and passes frame and device events on to its seats. The constructor
 * reads the factories and the mouse step from file-level variables, so they must be installed
 * before it runs; setting them later does not change a root that already exists. Update,
 * OnResetDevice and OnLostDevice walk their arrays from the first seat to the last and skip empty
 * functions.
 */
#include "render/screen/GfxRoot.h"

#include <utility>

#include "render/screen/RenderTargets.h"
#include "render/sky/EnvMap.h"
#include "render/textures/Texturehandler.h"

namespace {

GfxRoot* gRoot = nullptr;
GfxRoot::PartFactory gNotificationsFactory = nullptr;
GfxRoot::FrameStep gUIMouseStep;
GfxRoot::PartFactory gWorldLabelsFactory = nullptr;

}  // namespace

void GfxRoot::SetNotificationsFactory(PartFactory factory) { gNotificationsFactory = factory; }
void GfxRoot::SetWorldLabelsFactory(PartFactory factory) { gWorldLabelsFactory = factory; }
void GfxRoot::SetUIMouseStep(FrameStep step) { gUIMouseStep = std::move(step); }

GfxRoot::GfxRoot() {
  gRoot = this;
  mTextures = std::make_unique<Texturehandler>();
  if (gNotificationsFactory) {
    mNotifications = gNotificationsFactory();
  }
  if (gWorldLabelsFactory) {
    mWorldLabels = gWorldLabelsFactory();
  }

  mDeviceSteps[DEVICE_ENV_MAP] = {[] { EnvMap::Get().OnResetDevice(); }, [] { EnvMap::Get().OnLostDevice(); }};
  mDeviceSteps[DEVICE_RENDER_TARGETS] = {[] { RenderTargets::Get().Create(); },
                                         [] { RenderTargets::Get().Release(); }};
  // The step stays in its seat after Destroy has reset the part, so the pointer is tested on each
  // call.
  mFrameSteps[FRAME_NOTIFICATIONS] = [this](float dt) {
    if (mNotifications) {
      mNotifications->Update(dt);
    }
  };
  mFrameSteps[FRAME_WORLD_LABELS] = [this](float dt) {
    if (mWorldLabels) {
      mWorldLabels->Update(dt);
    }
  };
  mFrameSteps[FRAME_UI_MOUSE] = gUIMouseStep;
}

GfxRoot::~GfxRoot() { Destroy(); }

GfxRoot* GfxRoot::Get() { return gRoot; }

void GfxRoot::Destroy() {
  mWorldLabels.reset();
  mNotifications.reset();
  mTextures.reset();
  // A root made later may have taken the global pointer and must keep it. Destroy may run by hand
  // and again from the destructor, since resetting an empty pointer does nothing.
  if (gRoot == this) {
    gRoot = nullptr;
  }
}

void GfxRoot::Update(float frameDelta) {
  for (const FrameStep& step : mFrameSteps) {
    if (step) {
      step(frameDelta);
    }
  }
}

void GfxRoot::OnResetDevice() {
  for (const DeviceStep& step : mDeviceSteps) {
    if (step.reset) {
      step.reset();
    }
  }
}

void GfxRoot::OnLostDevice() {
  for (const DeviceStep& step : mDeviceSteps) {
    if (step.lost) {
      step.lost();
    }
  }
}
