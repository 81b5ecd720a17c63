#include "render/engine/Graphics.h"

#include <cmath>

#include "core/dev/ProfileTimer.h"
#include "core/math/Noise.h"
#include "models/StaticModel.h"
#include "models/table/RModels.h"
#include "platform/gfx/Effect.h"
#include "platform/os/OsTime.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/FontSet.h"
#include "render/engine/InstalledFonts.h"
#include "render/engine/RenderQueue.h"
#include "render/engine/ShaderEffect.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/RenderSurface.h"
#include "render/gfx/Technique.h"
#include "render/textures/Texturehandler.h"

CGraphics* gGraphics = nullptr;

namespace {

std::array<Vec3, 6> gHexDirections{};
int64_t gPerformanceFrequency = 0;

const char* const kBallMid = "BallMid.obj";
const char* const kBallHi = "BallHi.obj";
const char* const kStarBall = "StarBall.obj";

GraphicsPartHooks gPartHooks;

}  // namespace

void CGraphics::SetPartHooks(const GraphicsPartHooks& hooks) { gPartHooks = hooks; }
const GraphicsPartHooks& CGraphics::PartHooks() { return gPartHooks; }

const std::array<Vec3, 6>& Graphics::HexDirections() { return gHexDirections; }
int64_t Graphics::PerformanceFrequency() { return gPerformanceFrequency; }

CGraphics::CGraphics() {
  mFreeModelIds.clear();
  mModels.clear();
  mModelFactory = &CGraphics::CreateModel;

  mRenderQueue = std::make_unique<RenderQueue>();
  mBatchMeshes.fill(nullptr);
  gGraphics = this;

  QueryProfileFrequency();
  gPerformanceFrequency = os::HighResFrequency();
  InitNoise();

  // Singletons of the layers above, in this order: the face generator and
  // the markup tags here; the battle particle system (ParticleSystem) with
  // the UI modes at the end; the weapon-effect manager (FXMgr) once it is
  // built.
  if (gPartHooks.beforeFonts) gPartHooks.beforeFonts();

  for (auto& font : mFonts) font = new FontGlyphs;
  LoadFonts();
  // The text engine draws with these fonts, world labels among its texts.
  if (gPartHooks.fontsLoaded) gPartHooks.fontsLoaded(mFonts.data());

  {
    ProfileTimer timer;
    timer.Start("LoadEffects");
    Graphics::SetEffect(nullptr);
    if (!LoadCompiledEffect()) LoadCompiledEffect();
    ConvertPixelsToTexels();
  }

  LoadModels();
  CreateVertexDeclarations();

  for (int i = 0; i < 6; ++i) {
    double a = i * M_PI / 3.0 + M_PI / 6.0;
    gHexDirections[size_t(i)] = Vec3(float(std::cos(a)), float(std::sin(a)), 0.0f);
  }

  CreateBatchMeshes();

  // Then the UI modes: the GUI renderer (toggled by GUI_EDITOR, 157) with
  // its device objects, and the face-distortion editor (toggled by
  // FACE_EDITOR, 144); and the particle system, whose kinds load their
  // textures.
  if (gPartHooks.ready) gPartHooks.ready();
}

CGraphics::~CGraphics() {
  if (gGraphics == this) gGraphics = nullptr;
  if (gPartHooks.releaseFirst) gPartHooks.releaseFirst();
  InstalledFonts::Clear();
  if (gPartHooks.releaseAfterFonts) gPartHooks.releaseAfterFonts();
  Graphics::SetEffect(nullptr);
  ReleaseVertexDeclarations();
  DestroyBatchMeshes();
  if (gPartHooks.releaseTextFonts) gPartHooks.releaseTextFonts();
  for (auto& font : mFonts) {
    delete font;
    font = nullptr;
  }
  // The weapon-effect manager, the particle system and the face generator
  // go here (each only if it exists), once they are built.
  mRenderQueue.reset();
  // The model table's items name this registry's models and its meshes live
  // on the device: it goes before them.
  RModels::Destroy();
  DestroyModels();
}

// ---------------------------------------------------------------------------
// Device events

void CGraphics::OnResetDevice() {
  // Our effects keep their state through a reset; only the screen-dependent
  // parameters need redoing.
  if (Graphics::GetEffect()) ConvertPixelsToTexels();
  RenderSurfaceHelper::Get().Create();
  if (D3DDevice)
    D3DDevice->SetRenderState(gfx::RenderState::AlphaFunc, uint32_t(gfx::Compare::GreaterEqual));
}

void CGraphics::OnLostDevice() { RenderSurfaceHelper::Get().Release(); }

// ---------------------------------------------------------------------------
// Fonts

FontGlyphs* CGraphics::GetFont(int index) const {
  return index >= 0 && index < kFontSlots ? mFonts[size_t(index)] : nullptr;
}

void CGraphics::LoadFonts() {
  static_assert(kFontSlots == kFontCount);
  LoadFontSet(mFonts.data());
}

// ---------------------------------------------------------------------------
// Built-in models

void CGraphics::LoadModels() {
  ProfileTimer timer;
  timer.Start("LoadModels");
  auto builtin = [this](const char* name, int slot) {
    if (CSModel* model = FindModel(name))
      model->Load(std::string(name));
    else
      mBuiltinModels[size_t(slot)] = GetModelId(name);
  };
  builtin(kBallMid, kBuiltinBallMid);
  builtin(kBallHi, kBuiltinBallHi);
  RModels::Get().Load();
  builtin(kStarBall, kBuiltinStarBall);

  // The star ball is authored lying down: (x, y, z) becomes (x, z, -y).
  if (CSModel* star = GetBuiltinModel(kBuiltinStarBall)) {
    xm::Matrix turn = xm::Identity();
    turn(1, 1) = 0;
    turn(1, 2) = -1;
    turn(2, 1) = 1;
    turn(2, 2) = 0;
    star->TransformPositions(turn);
  }
}

CSModel* CGraphics::GetBuiltinModel(int slot) const {
  if (slot < 0 || slot >= kBuiltinCount) return nullptr;
  int32_t id = mBuiltinModels[size_t(slot)];
  return id >= 0 && size_t(id) < mModels.size() ? mModels[size_t(id)] : nullptr;
}

// ---------------------------------------------------------------------------
// Vertex declarations

void CGraphics::CreateVertexDeclarations() {
  if (!D3DDevice) return;
  for (int k = 0; k < kVertexKindCount; ++k)
    mDecls[size_t(k)] = D3DDevice->CreateVertexDecl(VertexElementsOf(VertexKind(k)));
  SetSimpVertexDecl(GetVertexDecl(VertexKind::Simp));
  SetCtnVertexDecl(GetVertexDecl(VertexKind::Ctn));
  SetPuffVertexDecl(GetVertexDecl(VertexKind::Puff));
  Gfx::SetCtnVertexDecl(GetVertexDecl(VertexKind::Ctn));
}

void CGraphics::ReleaseVertexDeclarations() {
  SetSimpVertexDecl(nullptr);
  SetCtnVertexDecl(nullptr);
  SetPuffVertexDecl(nullptr);
  Gfx::SetCtnVertexDecl(nullptr);
  // The device must not keep reading a declaration that is gone.
  if (D3DDevice)
    for (auto& decl : mDecls)
      if (decl && D3DDevice->GetVertexDecl() == decl.get()) D3DDevice->SetVertexDecl(nullptr);
  for (auto& decl : mDecls) decl.reset();
}

// ---------------------------------------------------------------------------
// Textures and developer output

void CGraphics::ReloadAllTextures() {
  if (Texturehandler* th = Texturehandler::Get()) th->ReloadAll();
  // The portrait texture was reloaded too: the next draw composes it again.
  if (gPartHooks.texturesReloaded) gPartHooks.texturesReloaded();
}

void CGraphics::LogTechnique(const char* technique) { fx::LogTechnique(Graphics::GetEffect(), technique); }
