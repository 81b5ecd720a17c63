/*
 * Draws a building at its place on the map or in the base. DrawStructureModel picks textures and
 * technique, sets the world matrix, and then draws the mesh, the scaffold or both by build
 * progress, which runs from 0 to 2. ModuleModelKind and BaseModuleModelKind supply the kind and
 * progress of base modules, while DrawEnemyBase passes fixed values for a finished building. The
 * settings are one shared object, so a change made there affects later draws until it is set back.
 */
#include "battle/view/StructureDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/clock/GameClock.h"
#include "battle/RArena.h"
#include "battle/view/ClusterCache.h"
#include "battle/view/UnitRenderOps.h"
#include "core/tweaks/TweakVal.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/engine/Graphics.h"
#include "render/engine/VertexDecls.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "research/TechItem.h"
#include "strategy/base/Player.h"
#include "strategy/base/RModule.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Binds a texture file under an effect name; on the fixed-function path the
// colour texture becomes the current texture.
void BindNamed(const std::string& file, const char* parameter, bool fixedFunctionToo) {
  const Texturehandler* handler = Texturehandler::Get();
  if (!handler) return;
  const int id = ::LoadTexture(file.c_str());
  if (gfx::Effect* fx = Gfx::GetEffect()) fx->SetTexture(parameter, handler->GetTexture(id));
  if (fixedFunctionToo && !Gfx::IsShaderPath()) handler->Bind(id, 0);
}

}  // namespace

StructureDrawSettings& GetStructureDrawSettings() {
  static StructureDrawSettings settings;
  return settings;
}

StructureTextures StructureTextureBases(int kind, bool smallHex) {
  switch (kind) {
    case 41: return {"Bunker1", "Bunker1"};
    case 42: return {"Blade", "Blade"};
    case 43: return {"Shroom", "Shroom"};
    case 44: return {"City", "City"};
    case 45: return smallHex ? StructureTextures{"CityDome", "CityDome"} : StructureTextures{"Dome", "Dome"};
    case 46: return {"Ring", "Ring"};
    case 47: return {"CityInner", "CityInner"};
    case 55: return {"CityModule", "CityModule"};
    default: break;
  }
  // Kinds 71 to 73 share the dome's colour texture but have bent normals of their own. Kinds
  // matched nowhere, such as 48 to 54, use the CityBits pair.
  if (kind >= 56 && kind <= 70) return {"Mods", "Mods"};
  if (kind >= 71 && kind <= 73) return {"CityDome", "HydroDome"};
  return {"CityBits", "CityBits"};
}

void WindowLightColour(float progress, bool battleActive, float effectTime, float angle, float out[4]) {
  if (progress < 2.0f) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    return;
  }
  if (battleActive) {
    // r swings between 0 and 1, so the colour moves between (0.5, 0, 0) and (1, 0.2, 0). The angle
    // shifts the phase, which keeps buildings at different angles from flickering in step. Alpha
    // is 0 here but 1 for the steady light.
    const float r = 0.5f + 0.5f * std::sin(10.0f * effectTime + angle);
    out[0] = 0.5f + 0.5f * r, out[1] = 0.2f * r, out[2] = 0.0f, out[3] = 0.0f;
    return;
  }
  out[0] = 1.0f, out[1] = 0.85f, out[2] = 0.55f, out[3] = 1.0f;
}

float ModuleDrawProgress(float buildProgress, float stepProgress) {
  // The value dips and returns during a step: 1 at 0, 0.9375 at 0.25, 0.875 at 0.5, then back up.
  // It never passes 1 for a step in 0..1, and at 1 the module's build progress takes over again.
  if (stepProgress < 1.0f) return 0.75f + 0.25f * std::max(stepProgress, 1.0f - stepProgress);
  return buildProgress;
}

int ModuleModelKind(const RModule* module, float* progress) {
  const TechItem* tech = module ? module->Tech() : nullptr;
  // With no tech item, progress is left unwritten, so a caller must check for -1 before using it.
  if (!tech) return -1;
  if (progress) *progress = ModuleDrawProgress(module->mProgress, module->mStepProgress);
  return tech->mModuleKind;
}

int BaseModuleModelKind(int slot, float* progress) {
  if (slot < 0 || slot >= kModuleCount) return -1;
  return ModuleModelKind(&CPlayer::Get().mModules[slot], progress);
}

// Kinds 49 and 54 ignore the height setting altogether.
float StructureHeight(int kind, float heightScale) { return kind == 49 || kind == 54 ? 2.0f : heightScale; }

void DrawStructureModel(int kind, const Vec3& position, float scale, float angleDegrees, float offset, float progress,
                        bool hideModel) {
  const StructureDrawSettings& settings = GetStructureDrawSettings();
  const float theta = angleDegrees * kPi / 180.0f;
  // The offset runs towards -y at 0 degrees and towards -x at 90, so an offset of 10 at 90 degrees
  // puts the building at x - 10.
  const Vec3 at(position.x - offset * std::sin(theta), position.y - offset * std::cos(theta), position.z);
  const RArena* arena = RArena::Get();
  // An override wins over the arena; without one, the aerial technique is used when there is no
  // arena or its mTerrainFlag is off.
  const char* technique = settings.techniqueOverride
                              ? settings.techniqueOverride
                              : (arena && arena->mTerrainFlag ? "RenderStructure" : "RenderStructureAerial");
  static TweakToggleRec smallHex("arena.SmallHex", -1, 1);
  const StructureTextures bases = StructureTextureBases(kind, smallHex.IsOn());
  BindNamed(std::string("Models/") + bases.colour + "_Col.png", "g_txScene_RCol", true);
  BindNamed(std::string("Models/") + bases.bentNormals + "_bent_normals.png", "g_txScene_RNorm", false);

  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::Translate(at.x, at.y, at.z);
  Gfx::Rotate(angleDegrees, 0.0f, 0.0f, 1.0f);
  Gfx::Scale(scale, scale, scale * StructureHeight(kind, settings.heightScale));
  gfx::Effect* fx = Gfx::GetEffect();
  if (fx) {
    // The effect gets its matrices only after translation, rotation and scale are in place, as it
    // is handed the values of that moment.
    fx->SetMatrix("g_mWorld", &Gfx::GetWorldMatrix().m[0][0]);
    fx->SetMatrix("g_mWVP", &Gfx::GetWorldViewProj().m[0][0]);
  }
  const RiggedMesh* entry = nullptr;
  // A kind outside the table, such as the -1 of an empty slot, leaves entry null, so neither mesh
  // nor scaffold is drawn.
  if (kind >= 0 && kind < kRiggedSlots) entry = &RModels::Get().meshes[size_t(kind)];
  // hideModel drops only the mesh; the scaffold below still follows progress.
  if (entry && entry->HasMesh() && !hideModel && progress > 1.0f) {
    if (!settings.keepWindowLight && fx) {
      float window[4];
      // The battle-active byte: a location's battle is set up here.
      const bool battleActive = arena && arena->mLiveFlag;
      WindowLightColour(progress, battleActive, float(GameClock::EffectTime()), theta, window);
      fx->SetVector("gWindowLightCol", window);
    }
    // The mesh runs the technique's passes itself, over the model's own
    // vertex declaration (the immediate batch's technique scope would put
    // its own declaration in its place).
    if (fx && fx->SetTechnique(technique) && gGraphics && D3DDevice)
      if (const gfx::VertexDecl* decl = gGraphics->GetVertexDecl(VertexKind::Skin)) D3DDevice->SetVertexDecl(decl);
    entry->Draw();
  }
  // Progress 0.9 shows the scaffold alone, 1.5 scaffold and mesh together, 2 the mesh alone. The
  // pop must come after this call, so that the scaffold is drawn under the building's matrix.
  if (entry && progress > 0.0f && progress < 2.0f) DrawStructureScaffold(entry, progress);
  Gfx::PopMatrix();
}

bool DrawEnemyBase() {
  const RArena* arena = RArena::Get();
  if (!arena || !arena->mTerrainFlag) return false;
  const int kind = arena->mGenCtx.Structure + 41;
  // The range is checked before the table is indexed. A Structure of 3, for example, gives kind
  // 44. Every false return comes before the first tint change, so the tint is then untouched.
  if (kind < 41 || kind >= kRiggedSlots || !RModels::Get().meshes[size_t(kind)].HasMesh()) return false;
  SetDesatTint(DesatTintNormal);
  DrawStructureModel(kind, arena->mEnemyMain, 4.0f, 0.0f, 0.0f, 2.0f, false);
  // Sets the tint for whatever is drawn next, so it has to follow the model.
  SetDesatTint(DesatTintAfterUnits);
  return true;
}
