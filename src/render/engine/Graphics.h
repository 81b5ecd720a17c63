#pragma once
// The renderer's core object. It is made once at start-up, after the device
// exists, and lives to shut-down; it owns the one shader effect, the four
// vertex declarations, the 13 glyph fonts, the shared batch builders, the
// model registry, the render queue and the ids of the built-in models. Its
// constructor also makes, in a fixed order, the singletons of the layers
// above that must exist before the first frame, through the part hooks the
// shell installs (app/shell/GraphicsParts.cpp).
//
// Reached through gGraphics, which the constructor sets and the destructor
// clears; the device handlers of the shell skip the core while it is null.
//
// Members are defined by the file that owns their job:
//   Graphics.cpp          construction, destruction, device events, fonts,
//                         built-in models, declarations, textures
//   GraphicsEffect.cpp    the effect, its developer reloads, the
//                         pixel-to-texel conversion
//   ModelRegistry.cpp     FindModel, GetModelId, ClearFreeModelIds,
//                         DestroyModels, CreateModel
//   GraphicsBatches.cpp   CreateBatchMeshes, DestroyBatchMeshes,
//                         GetBatchMesh, StuffBatchMesh, StuffBuiltinModel,
//                         StuffImmediateBatch
//   RenderQueue.cpp       BeginFixedPass

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vec3.h"
#include "render/engine/CoreUtil.h"
#include "render/engine/VertexDecls.h"

namespace gfx {
class Effect;
class VertexDecl;
}  // namespace gfx

class CSModel;
class CMeshStuffer;
class FontGlyphs;
class RenderQueue;
struct StarRecord;
struct BeamRecord;

// Makes and loads a model for the registry (out model, id, name).
using ModelFactory = void (*)(CSModel*& out, int32_t id, const char* name);

// The parts of the layers above the renderer that are made and released
// with the graphics object, at fixed points of its making and unmaking. The
// shell installs them before "new CGraphics;"; a null hook is passed over.
struct GraphicsPartHooks {
  void (*beforeFonts)() = nullptr;                      // the face generator, the markup tags
  void (*fontsLoaded)(FontGlyphs* const* fonts) = nullptr;  // the text engine's fonts, world labels
  void (*ready)() = nullptr;                            // the GUI renderer, the face editor
  void (*releaseFirst)() = nullptr;                     // the face generator
  void (*releaseAfterFonts)() = nullptr;                // the markup tags, the GUI renderer
  void (*releaseTextFonts)() = nullptr;                 // the text engine's fonts, world labels
  void (*texturesReloaded)() = nullptr;                 // the face generator forgets its last portrait
};

class CGraphics {
 public:
  static void SetPartHooks(const GraphicsPartHooks& hooks);
  static const GraphicsPartHooks& PartHooks();

  // The 20 slots: fonts 0 to 12, then the batch builders and the active one.
  static constexpr int kFontSlots = 13;
  static constexpr int kSlotSimpLarge0 = 13;  // D3D_SIMP_VERT, 500,000 vertices
  static constexpr int kSlotSimpLarge1 = 14;  // D3D_SIMP_VERT, 500,000 vertices
  static constexpr int kSlotSimpSmall = 15;   // D3D_SIMP_VERT, 100,000 vertices
  static constexpr int kSlotCtn0 = 16;        // D3D_CTN_VERT, 42,840 vertices
  static constexpr int kSlotCtn1 = 17;
  static constexpr int kSlotCtn2 = 18;
  static constexpr int kSlotActiveBatch = 19;
  static constexpr int kFirstBatchSlot = 13;
  static constexpr int kBatchSlots = 6;

  // Built-in model slots; slot 2 is never set and stays 0.
  static constexpr int kBuiltinBallMid = 0;
  static constexpr int kBuiltinBallHi = 1;
  static constexpr int kBuiltinStarBall = 3;
  static constexpr int kBuiltinCount = 4;

  CGraphics();
  ~CGraphics();
  CGraphics(const CGraphics&) = delete;
  CGraphics& operator=(const CGraphics&) = delete;

  // --- the effect (GraphicsEffect.cpp) ---
  // Deletes "Shaders.bc" of the working folder first when asked (a developer
  // reload; the package copies stay), then loads the compiled effect again.
  void LoadEffects(bool deleteCompiled);
  // False when "Shaders.bc" cannot be opened or reads empty; true once read,
  // also when the effect could not be made from it.
  bool LoadCompiledEffect();
  // Makes the effect from the source "Shaders.fx" (developer path; start-up
  // and reloads use the compiled file only).
  bool CompileEffect();
  // Rewrites every parameter annotated "ConvertPixelsToTexels" from the pixel
  // offsets of the parameter the annotation names, in fractions of the UI
  // screen.
  void ConvertPixelsToTexels();

  // --- device events (Graphics.cpp) ---
  void OnResetDevice();
  void OnLostDevice();

  // --- fonts, models, declarations (Graphics.cpp) ---
  void LoadFonts();
  void LoadModels();
  void CreateVertexDeclarations();
  void ReleaseVertexDeclarations();
  // The registry entry of a built-in slot 0 to 3; null outside the registry.
  CSModel* GetBuiltinModel(int slot) const;
  int32_t GetBuiltinModelId(int slot) const { return mBuiltinModels[slot]; }
  // Every texture of the handler released and loaded again from its file.
  void ReloadAllTextures();
  // One line "name,result" in "Out\\Techniques.csv" per distinct name.
  void LogTechnique(const char* technique);

  // The shell's developer triggers "Graphics.LoadEffects",
  // "Graphics.Load.Fonts" and "Graphics.Load.Models". The two that delete
  // files do nothing and return false unless the debug-keys option is on:
  // the effect reload deletes "Shaders.bc" of the working folder first, the
  // model reload the model cache folder, and neither deletes through a
  // symbolic link or outside the working folder.
  bool DevReloadEffects();
  bool DevReloadFonts();
  bool DevReloadModels();

  FontGlyphs* GetFont(int index) const;
  const gfx::VertexDecl* GetVertexDecl(VertexKind kind) const { return mDecls[int(kind)].get(); }

  // --- batch builders ---
  void CreateBatchMeshes();
  void DestroyBatchMeshes();
  void StuffBatchMesh(CSModel* model);
  void StuffBuiltinModel(int slot);
  void StuffImmediateBatch();
  // Slots 13 to 18; null outside or while destroyed.
  CMeshStuffer* GetBatchMesh(int slot) const;
  CMeshStuffer* GetActiveBatchMesh() const { return mActiveBatch; }
  void SetActiveBatchMesh(CMeshStuffer* builder) { mActiveBatch = builder; }

  // --- model registry ---
  CSModel* FindModel(const char* name) const;
  int32_t GetModelId(const char* name, bool plain = false);
  void ClearFreeModelIds();
  void DestroyModels();
  static void CreateModel(CSModel*& out, int32_t id, const char* name);
  // Null for an id outside the registry.
  CSModel* GetModel(int32_t id) const {
    return id >= 0 && size_t(id) < mModels.size() ? mModels[size_t(id)] : nullptr;
  }

  // --- sky drawers and the star and beam batches (GraphicsSky.cpp) ---
  // Plain forwards to the sky drawers and the core's batches.
  void BeginCameraCentred();
  void EndCameraCentred();
  void RenderStarDome(float alpha);
  void RenderSkyDome();
  void RenderMoons(bool planetStyle);
  void DrawMoonQuad(const Vec3& position, float size, float dimming, bool planetStyle);
  void RenderSkyBox(int bandTexture, int capTexture);
  void RenderHexOutline(const Vec3& centre, float radius, uint32_t colour);
  void RenderHorizonGlow(float alpha);
  void RenderSkyBand(int textureId, bool fadedTop, float alpha);
  void RenderWeatherRing(int textureId, float repeats, float vExtent, float height, float vOffset,
                         uint32_t colour);
  bool AddStar(const StarRecord& star);
  bool AddBeam(const BeamRecord& beam);
  void RenderStars();
  void RenderBeams();

  // --- render queue ---
  bool BeginFixedPass(int pass);
  RenderQueue* GetRenderQueue() const { return mRenderQueue.get(); }

  // The registry's data, read and written by the registry and the queue.
  std::deque<int32_t> mFreeModelIds;
  std::vector<CSModel*> mModels;
  ModelFactory mModelFactory = nullptr;
  std::array<int32_t, kBuiltinCount> mBuiltinModels{};

 private:
  std::array<std::unique_ptr<gfx::VertexDecl>, kVertexKindCount> mDecls;
  std::unique_ptr<RenderQueue> mRenderQueue;
  std::array<FontGlyphs*, kFontSlots> mFonts{};
  std::array<CMeshStuffer*, kBatchSlots> mBatchMeshes{};
  CMeshStuffer* mActiveBatch = nullptr;

 public:
  // Slots 13 to 18 by reference, for CreateBatchMeshes / DestroyBatchMeshes.
  CMeshStuffer*& BatchMeshSlot(int slot) { return mBatchMeshes[size_t(slot - kFirstBatchSlot)]; }
};

extern CGraphics* gGraphics;

namespace Graphics {

// The one effect of the game; null while none is loaded. Owned here; the
// technique stack is told of every change.
gfx::Effect* GetEffect();
// Replaces (or with null releases) the effect.
void SetEffect(std::unique_ptr<gfx::Effect> effect);
// The shell's device-destroyed step: the effect goes and stays null.
void ReleaseEffect();

// Six unit vectors (cos a, sin a, 0), a = i x pi/3 + pi/6, made by the core's
// constructor.
const std::array<Vec3, 6>& HexDirections();

// The high-resolution counter's ticks per second, read by the constructor.
int64_t PerformanceFrequency();

}  // namespace Graphics
