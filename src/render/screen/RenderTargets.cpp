/*
 * Makes and frees the off-screen targets and brackets the drawing of a small picture that is read
 * back to memory. BeginCapture saves the bound target and depth surface, pushes its own projection
 * and suspends the technique; EndCapture undoes this and copies the pixels out. The two have to be
 * called as a pair and not nested, because there is one set of saved pointers.
 */
#include "render/screen/RenderTargets.h"

#include <vector>

#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"

using namespace Gfx;

RenderTargets& RenderTargets::Get() {
  static RenderTargets targets;
  return targets;
}

int RenderTargets::Create() {
  if (!D3DDevice) {
    return kCreateFailed;
  }
  // The sizes are taken from the back buffer at this moment, so a new size needs another Create.
  // The quarter sizes round down: 1366 x 768 gives 341 x 192.
  const int width = D3DDevice->BackBufferWidth(), height = D3DDevice->BackBufferHeight();
  struct Order {
    int slot, width, height;
  };
  const Order order[] = {{FRAME_COPY, width, height},
                         {BLUR_A, width / 4, height / 4},
                         {BLUR_B, width / 4, height / 4},
                         {CAPTURE, kCaptureSize, kCaptureSize}};
  for (const Order& o : order) {
    mTargets[size_t(o.slot)] = D3DDevice->CreateRenderTarget(o.width, o.height);
    if (!mTargets[size_t(o.slot)]) {
      return kCreateFailed;
    }
  }
  return 0;
}

void RenderTargets::Release() {
  for (auto& target : mTargets) {
    target.reset();
  }
}

void RenderTargets::BeginCapture() {
  gfx::Texture* capture = Target(CAPTURE);
  // EndCapture tests the same two things, so a capture that never began pops no matrix.
  if (!D3DDevice || !capture) {
    return;
  }
  mSavedTarget = D3DDevice->GetRenderTarget();
  mSavedDepth = D3DDevice->GetDepthSurface();
  D3DDevice->SetDepthSurface(nullptr);
  Disable(GFX_DEPTH_TEST);
  Disable(GFX_ALPHA_TEST);
  Disable(GFX_CULL_FACE);
  Disable(GFX_BLEND);
  MatrixMode(GFX_PROJECTION);
  PushMatrix();
  // With row vectors this gives x' = 2x, y' = 2y, z' = z - 1 and w' = z. The near plane is at z =
  // 1, depth is 0.5 at z = 2 and nears 1 far away. At z = 2 the target spans -1 to 1 in x and y.
  xm::Matrix m = xm::Identity();
  m(0, 0) = 2;
  m(1, 1) = 2;
  m(2, 2) = 1;
  m(2, 3) = 1;
  m(3, 2) = -1;
  m(3, 3) = 0;
  LoadMatrix(m);
  MatrixMode(GFX_WORLD_2);
  D3DDevice->SetRenderTarget(capture);
  D3DDevice->Clear(gfx::CLEAR_TARGET, kCaptureClearColour, 1.0f, 0);
  SuspendTechnique();
}

void RenderTargets::EndCapture(uint8_t* buffer) {
  if (!D3DDevice || !Target(CAPTURE)) {
    return;
  }
  MatrixMode(GFX_PROJECTION);
  PopMatrix();
  MatrixMode(GFX_WORLD_2);
  // Comes after the pop, because applying the technique uploads the matrices that are current
  // then.
  ResumeTechnique();
  // The device keeps no multisampled targets, so the current target reads
  // back directly.
  std::vector<uint8_t> bgra;
  gfx::Texture* current = D3DDevice->GetRenderTarget();
  if (current && D3DDevice->ReadTargetPixels(current, bgra) && buffer) {
    // The size is that of the target bound now, so the caller must leave the capture target bound
    // for the buffer to be large enough. Pixel 10 takes its red from byte 42 and its green from
    // byte 41, and writes them to bytes 20 and 21.
    const size_t pixels = size_t(current->Width()) * size_t(current->Height());
    for (size_t i = 0; i < pixels && i * 4 + 2 < bgra.size(); ++i) {
      buffer[i * 2] = bgra[i * 4 + 2];
      buffer[i * 2 + 1] = bgra[i * 4 + 1];
    }
  }
  D3DDevice->SetDepthSurface(mSavedDepth);
  D3DDevice->SetRenderTarget(mSavedTarget);
  mSavedTarget = nullptr;
  mSavedDepth = nullptr;
  Enable(GFX_BLEND);
  BlendFunc(GFX_SRC_ALPHA, GFX_ONE_MINUS_SRC_ALPHA);
  Disable(GFX_BLEND);
  Enable(GFX_ALPHA_TEST);
}
