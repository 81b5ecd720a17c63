#include "battle/view/FloatingBase.h"

#include <cmath>

#include "app/clock/GameClock.h"
#include "battle/CityRing.h"
#include "battle/RArena.h"
#include "core/tweaks/TweakVal.h"
#include "models/StaticModel.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/engine/RenderItem.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "strategy/base/Player.h"

namespace FloatingBase {

namespace {

constexpr float kScale = 3.0f;
// The hub's opaque models and its glass dome.
constexpr int kHub[] = {47, 48, 49, 52, 54};
constexpr int kDome = 45;

void DrawStatic(int slot, const Vec3& at, float scale, float angle) {
  if (slot < 0 || slot >= kStaticSlots) return;
  CRenderSimple* item = RModels::Get().statics[size_t(slot)];
  gfx::Effect* effect = Gfx::GetEffect();
  if (!item || !item->mModel || !item->mModel->HasMesh() || !effect) return;
  if (Texturehandler* h = Texturehandler::Get())
    if (item->mMaterial)
      if (gfx::Texture* tex = h->GetTexture(item->mMaterial->mColourTexture)) effect->SetTexture("g_txScene", tex);
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  Gfx::TranslateVec(at);
  Gfx::Rotate(angle, 0, 0, 1);
  Gfx::Scale(scale, scale, scale);
  SetEffectParameters();
  item->mModel->Draw();
  Gfx::PopMatrix();
}

}  // namespace

bool Shown() {
  static TweakToggleRec city("arena.City", -1, 1);
  const RArena* arena = RArena::Get();
  return arena && city.IsOn() && arena->mGenCtx.City && CPlayer::Get().IsFlag12();
}

float Angle(double t) { return float(std::fmod(t * 2.0, 360.0)) + 180.0f; }

void Render(int pass, const Vec3& cityPoint) {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !D3DDevice) return;
  const float a = Angle(GameClock::EffectTime());
  if (pass == 0) {
    if (effect->SetTechnique("RenderStructure"))
      for (int slot : kHub) DrawStatic(slot, cityPoint, kScale, a);
    CityRing::Get().PlaceMounts();
    return;
  }
  if (effect->SetTechnique("RenderStructureAlpha")) DrawStatic(kDome, cityPoint, kScale, a);
}

}  // namespace FloatingBase
