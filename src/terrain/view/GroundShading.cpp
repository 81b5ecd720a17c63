#include "terrain/view/GroundShading.h"

#include "render/gfx/Gfx.h"
#include "render/gfx/GfxCodes.h"
#include "render/gfx/ShaderPath.h"
#include "terrain/view/TerrainOverlays.h"

namespace GroundShading {

void Render(bool simulating, double playSeconds, const std::function<void()>& drawScene) {
  if (simulating) {
    Gfx::SetClearColour(kSimulationGrey, kSimulationGrey, kSimulationGrey, 1.0f);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
    return;
  }
  const xm::Matrix projection = Gfx::GetProjectionMatrix();
  const xm::Matrix view = Gfx::GetViewMatrix();
  if (Gfx::IsShaderPath()) BindGroundShading(playSeconds);
  // The scene may change either stack; the frame's own come back after it.
  // The scene starts, and the pass ends, on the world stack.
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::PushMatrix();
  Gfx::LoadMatrix(projection);
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::PushMatrix();
  Gfx::LoadMatrix(view);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  if (drawScene) drawScene();
  Gfx::MatrixMode(Gfx::GFX_PROJECTION);
  Gfx::PopMatrix();
  Gfx::MatrixMode(Gfx::GFX_VIEW);
  Gfx::PopMatrix();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
}

}  // namespace GroundShading
