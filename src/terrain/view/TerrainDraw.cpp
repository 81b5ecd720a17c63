/*
 * Draws the battle map's ground, plants and water, the foliage batches, and the shore marks and
 * overlay numbers on top. Battleground sets the order for a frame: shader constants, surrounding
 * sea, ground with its loose rocks, plants, then the map's own water. Plants and loose rocks share
 * DrawBatch, which fills a batch mesh on first use and afterwards only draws it, guarded by a flag
 * kept in Foliage. The drawing functions work on the effect in use and pick their technique before
 * the geometry goes out. The member functions at the end mostly forward to the TerrainDraw
 * functions.
 */
#include "terrain/view/TerrainDraw.h"

#include "terrain/view/TerrainOverlays.h"

#include <cmath>

#include "core/math/Colour.h"
#include "core/math/Random.h"
#include "effects/queue/FXQueue.h"
#include "models/StaticModel.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "render/engine/Graphics.h"
#include "render/engine/MeshStuffer.h"
#include "render/engine/RenderItem.h"
#include "render/engine/RenderQueue.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"
#include "terrain/view/EnvPresets.h"
#include "terrain/view/Foliage.h"
#include "terrain/view/LandTexture.h"
#include "terrain/view/MapMesh.h"
#include "terrain/view/RTerrain.h"
#include "terrain/view/Water.h"

namespace {
// The shore marks' soft blob of the HUD atlas, and the overlay numbers' text.
constexpr int kShoreMarkCell = 6;
constexpr int kOverlayFont = 4;
constexpr float kOverlayPixels = 11.0f;
}  // namespace

namespace TerrainDraw {

namespace {

// Null without a texture handler or when the path is refused; callers then fall back or leave the
// effect's texture as it was.
gfx::Texture* Texture(const std::string& file) {
  Texturehandler* h = Texturehandler::Get();
  if (!h || !EnvPresets::SafeTexturePath(file)) return nullptr;
  return h->GetTexture(LoadTexture(file.c_str()));
}

void SetViewProj(gfx::Effect* effect) {
  const xm::Matrix vp = Gfx::GetViewMatrix() * Gfx::GetProjectionMatrix();
  effect->SetMatrix("g_mViewProj", &vp.m[0][0]);
}

// A flat polygon of 60-byte vertices as a fan, drawn with every pass.
void DrawFan(gfx::Effect* effect, const D3D_SIMP_VERT* v, int count) {
  // A fan of n vertices makes n - 2 triangles, so fewer than three draw nothing; the ground
  // plane's 4 vertices make 2.
  if (!D3DDevice || count < 3) return;
  if (const gfx::VertexDecl* decl = GetSimpVertexDecl()) D3DDevice->SetVertexDecl(decl);
  const int passes = effect->Begin();
  for (int p = 0; p < passes; ++p) {
    effect->BeginPass(p);
    D3DDevice->DrawPrimitiveUP(gfx::Primitive::TriangleFan, count - 2, v, int(sizeof(D3D_SIMP_VERT)));
    effect->EndPass();
  }
  effect->End();
}

// Texture coordinates come from the world position, so the texture keeps its scale whatever the
// size of the plane: at 1/16 it repeats every 16 units, and x = -500 gives u = -31.25.
D3D_SIMP_VERT PlaneVertex(float x, float y, float z, float uvScale) {
  D3D_SIMP_VERT v{};
  v.pos = {x, y, z};
  v.u = x * uvScale;
  v.v = y * uvScale;
  v.normal = {0, 0, 1};
  v.tangent = {0, 1, 0};
  v.binormal = {1, 0, 0};
  return v;
}

// The sway data a plant's batched vertices carry in their colour: red the
// model's own shade, green (0.25 z)^2 of the model vertex, blue and alpha
// two random phases of the plant.
float gPhase[2] = {0, 0};
// Reads the phases BuildBatch put in gPhase just before stuffing the plant, so all vertices of one
// plant share them. The squared height keeps the foot still and moves the top most: z = 2 gives
// 0.25, z = 4 gives 1.
void PlantVertexColour(const D3D_SIMP_VERT& source, D3D_SIMP_VERT& written) {
  const float h = 0.25f * source.pos.z;
  written.colour = ColourToARGB(Vec4{float(source.colour & 0xFF) / 255.0f, h * h, gPhase[0], gPhase[1]});
}

// The colour texture of the slot's material, or null when the slot, the texture handler, the entry
// or its material is missing.
gfx::Texture* ItemTexture(int slot) {
  if (slot < 0 || slot >= kStaticSlots || !Texturehandler::Get()) return nullptr;
  CRenderSimple* item = RModels::Get().statics[size_t(slot)];
  return item && item->mMaterial ? Texturehandler::Get()->GetTexture(item->mMaterial->mColourTexture) : nullptr;
}

// Builds the batch of the items once (until the foliage is placed or
// loaded again), each model under its own place and turn; plants draw two
// phases from the effects stream each.
void BuildBatch(CMeshStuffer* batch, const std::vector<FoliageItem>& items, bool plants) {
  // The active batch is shared state, so it is remembered here and put back at the end.
  CMeshStuffer* active = gGraphics->GetActiveBatchMesh();
  gGraphics->SetActiveBatchMesh(batch);
  // Uploading what is there leaves the builder empty for the appends.
  batch->Upload();
  if (plants) SetStuffVertexCallback(&PlantVertexColour);
  RModels& models = RModels::Get();
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  for (const FoliageItem& it : items) {
    if (plants) {
      // Drawn before the model checks, so a plant without a model still uses up its two numbers
      // and the phases of the plants after it do not shift.
      gPhase[0] = RandFxRange(0.0f, 1.0f);
      gPhase[1] = RandFxRange(0.0f, 1.0f);
    }
    if (it.model < 0 || it.model >= kStaticSlots) continue;
    CRenderSimple* item = models.statics[size_t(it.model)];
    if (!item || !item->mModel) continue;
    Gfx::PushMatrix();
    Gfx::TranslateVec(it.position);
    Gfx::Rotate(it.angle, 0, 0, 1);
    gGraphics->StuffBatchMesh(item->mModel);
    Gfx::PopMatrix();
  }
  // Left in place, the callback would write sway data into the colours of whatever is stuffed
  // next, such as the rocks.
  SetStuffVertexCallback(nullptr);
  batch->Upload();
  gGraphics->SetActiveBatchMesh(active);
}

}  // namespace

// The caller must have set the technique already. The batched flag belongs to the caller and is
// set on the first draw. Without a given texture the first item's is used for the whole batch, so
// the items are expected to share one.
void DrawBatch(gfx::Effect* effect, int slot, const std::vector<FoliageItem>& items, bool& batched, bool plants,
               gfx::Texture* texture) {
  CMeshStuffer* batch = gGraphics ? gGraphics->GetBatchMesh(slot) : nullptr;
  if (!batch || items.empty()) return;
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  // Needed before the build as well as the draw: BuildBatch puts each item's place and turn on top
  // of the current matrix.
  Gfx::LoadIdentity();
  if (!batched) {
    batched = true;
    BuildBatch(batch, items, plants);
  }
  if (!texture) texture = ItemTexture(items.front().model);
  if (texture) effect->SetTexture("g_txScene", texture);
  SetEffectParameters();
  SetViewProj(effect);
  batch->Draw();
  Gfx::PopMatrix();
}


// Two wind directions turning opposite ways at different speeds, each with a strength that swings
// between 0.4 and 1.2. At t = 0 they are (0, 0.8) and (0, 1.2). The last two components stay 0.
void WindVectors(float t, float dir[4], float dirB[4]) {
  const float a = 2.0f * (0.2f * std::sin(0.4f * t) + 0.4f);
  const float b = 2.0f * (0.2f * std::cos(-0.31f * t) + 0.4f);
  dir[0] = std::sin(0.2f * t) * a, dir[1] = std::cos(0.2f * t) * a, dir[2] = dir[3] = 0;
  dirB[0] = std::sin(-0.3f * t) * b, dirB[1] = std::cos(-0.3f * t) * b, dirB[2] = dirB[3] = 0;
}

// A technique that cannot be set leaves out just its own part: the outer plane, the map mesh or
// the loose rocks.
void Ground(RTerrain& terrain) {
  gfx::Effect* effect = Gfx::GetEffect();
  MapMesh* mesh = terrain.Mesh();
  if (!effect || !mesh || !D3DDevice) return;
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  Gfx::SetColour(0xFFFFFFFFu);
  Env::BindSceneTextures();
  terrain.Land().Bind();
  SetEffectParameters();
  SetViewProj(effect);
  if (!terrain.Site().settings->Island && effect->SetTechnique("RenderOutsideHorizon")) {
    effect->SetBool("bFracture", true);
    const D3D_SIMP_VERT plane[4] = {PlaneVertex(-500, -500, 4.6f, 1 / 16.0f), PlaneVertex(400, -500, 4.6f, 1 / 16.0f),
                                    PlaneVertex(400, 400, 4.6f, 1 / 16.0f), PlaneVertex(-500, 400, 4.6f, 1 / 16.0f)};
    // Under everything: the map draws over it.
    DrawFan(effect, plane, 4);
    // The switch stays on the effect, so it is turned off again before the map itself is drawn.
    effect->SetBool("bFracture", false);
  }
  if (effect->SetTechnique("RenderOutsideMap")) mesh->DrawModel();
  if (effect->SetTechnique("RenderRock")) {
    // The rocks on the ground wear the map's rock kind, like its cliff rocks.
    Env::BindRockTextures(terrain.Site().settings->Config.CliffMode);
    Foliage::Get().RenderRocks();
  }
  Gfx::PopMatrix();
}

// Sets the wind for time t on the effect and draws the plant batch; the preset decides whether
// plants are drawn at all and whether they use the cactus or the leaves technique.
void Plants(float t) {
  gfx::Effect* effect = Gfx::GetEffect();
  if (!effect || !D3DDevice || !Env::ShouldRenderPlants()) return;
  float dir[4], dirB[4];
  WindVectors(t, dir, dirB);
  effect->SetVector("FoliageDir", dir);
  effect->SetVector("FoliageDirB", dirB);
  if (!effect->SetTechnique(Env::HasDesertPlants() ? "RenderCactusBatch" : "RenderLeavesBatch")) return;
  Gfx::SetColour(0xFFFFFFFFu);
  Foliage& f = Foliage::Get();
  DrawBatch(effect, CGraphics::kSlotSimpLarge0, f.mPlants, f.mPlantsBatched, true, Texture(Env::TreeTexture()));
}

void Water(RTerrain& terrain, bool surround, float t) {
  gfx::Effect* effect = Gfx::GetEffect();
  CWater& water = CWater::Get();
  if (!effect || !D3DDevice) return;
  // The surrounding sea depends on the location's setting, the map's own water on whether a mesh
  // was generated for it.
  if (surround ? !terrain.Site().settings->SurroundWater : !water.HasMesh()) return;
  const float spin[4] = {0.05f * std::cos(t / 8), 0.1f * std::sin(t / 8), 0, 1};
  const float spin2[4] = {0.01f * std::sin(t / 2), 0.01f * std::cos(t / 2), 0, 1};
  effect->SetVector("g_Spin", spin);
  effect->SetVector("g_Spin2", spin2);
  std::string technique = Env::WaterTechnique();
  // A preset that names no technique, or one the effect lacks, falls back to the plain water.
  if (technique.empty() || !effect->HasTechnique(technique)) technique = "RenderWater";
  if (!effect->SetTechnique(technique)) return;
  Gfx::MatrixMode(Gfx::GFX_WORLD);
  Gfx::PushMatrix();
  Gfx::LoadIdentity();
  Gfx::SetColour(0xFFFFFFFFu);
  SetEffectParameters();
  SetViewProj(effect);
  if (gfx::Texture* lava = Texture("Tex/Lava.BMP")) effect->SetTexture("g_txScene", lava);
  if (gfx::Texture* ripple = Texture("Tex/Ripple.BMP")) effect->SetTexture("g_txSceneNM", ripple);
  if (surround) {
    // A centre point and four corners, the first corner repeated to close the fan: six vertices,
    // four triangles. The height 1.75 is also the default water level in RockLook, to which the
    // rocks are sunk.
    D3D_SIMP_VERT fan[6] = {PlaneVertex(64, 64, 1.75f, 1 / 16.0f),    PlaneVertex(-900, -900, 1.75f, 1 / 16.0f),
                            PlaneVertex(-900, 800, 1.75f, 1 / 16.0f), PlaneVertex(800, 800, 1.75f, 1 / 16.0f),
                            PlaneVertex(800, -900, 1.75f, 1 / 16.0f), PlaneVertex(-900, -900, 1.75f, 1 / 16.0f)};
    for (D3D_SIMP_VERT& v : fan) v.tangent = {0, 0.5f, 0}, v.binormal = {0.5f, 0, 0};
    DrawFan(effect, fan, 6);
  } else {
    water.DrawModel();
  }
  Gfx::PopMatrix();
}

void Battleground(RTerrain& terrain, float t) {
  // Without a preset row the constants stay as they were last bound.
  if (DataRow* row = Env::Row()) EnvPresets::BindShaderConstants(*row);
  Water(terrain, true, t);
  Ground(terrain);
  Plants(t);
  Water(terrain, false, t);
}

}  // namespace TerrainDraw

void RTerrain::Draw() { TerrainDraw::Ground(*this); }

void RTerrain::DrawBoundary(const Vec3& focus) const { ::DrawBoundary(*this, focus); }

const std::vector<ShoreShadow>& RTerrain::ShoreShadowList() {
  // The marks are worked out again only when another location has been built; while none has (a
  // negative mLastBuilt), each call computes them afresh.
  if (mShoreLocation != mLastBuilt || mLastBuilt < 0) {
    mShore = ShoreShadows(*this);
    mShoreLocation = mLastBuilt;
  }
  return mShore;
}

void RTerrain::DrawShoreShadows() {
  for (const ShoreShadow& mark : ShoreShadowList())
    AddGroundDecal(Vec3(mark.x, mark.y, mark.z), kShoreMarkCell, mark.size, 0xBB000000u);
  RenderWeaponFX();
  // Sets culling, depth writes and the depth test explicitly after the effect pass, so that later
  // drawing does not depend on what the pass left behind.
  Gfx::CullFace(Gfx::GFX_CCW);
  Gfx::DepthMask(true);
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
}

void RTerrain::DrawOverlay(const OverlaySwitches& on) {
  // Without the depth test the numbers show through the terrain in front of them.
  Gfx::Disable(Gfx::GFX_DEPTH_TEST);
  if (on.score) {
    Gfx::Disable(Gfx::GFX_CULL_FACE);
    Gfx::Enable(Gfx::GFX_BLEND);
  }
  // With both switches on, the proximity numbers are the ones shown, since only that switch is
  // passed on.
  if (on.proximity || on.highClearance)
    LabelOverlay::DrawWorldTexts(OverlayNumbers(*this, on.proximity), kOverlayFont, kOverlayPixels);
  Gfx::Enable(Gfx::GFX_DEPTH_TEST);
}

void Foliage::Render(float t) { TerrainDraw::Plants(t); }

// Sets no technique of its own: Ground selects the rock technique and binds the rock textures
// before calling this. The null texture makes DrawBatch take the first rock's own.
void Foliage::RenderRocks() {
  gfx::Effect* effect = Gfx::GetEffect();
  if (effect) TerrainDraw::DrawBatch(effect, CGraphics::kSlotSimpLarge1, mRocks, mRocksBatched, false, nullptr);
}

void CWater::Render(bool surround, float t) { TerrainDraw::Water(RTerrain::Get(), surround, t); }
