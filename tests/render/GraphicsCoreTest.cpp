#include "gui/text/Tag.h"
#include "gui/text/TextState.h"
#include "render/engine/Graphics.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NullDeviceFixture.h"
#include "core/data/DebugOpts.h"
#include "core/files/PakFile.h"
#include "core/math/ScreenCoords.h"
#include "events/EventCodes.h"
#include "app/commands/UIEvents.h"
#include "gui/panels/GUIRenderer.h"
#include "gui/tree/UIMode.h"
#include "gui/tree/UIRouting.h"
#include "imaging/faces/DistortMode.h"
#include "imaging/faces/FaceFactory.h"
#include "models/StaticModel.h"
#include "platform/gfx/Effect.h"
#include "render/engine/EffectFile.h"
#include "render/engine/Font.h"
#include "render/engine/FontFile.h"
#include "render/engine/FontGlyphs.h"
#include "render/engine/RenderQueue.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/RenderSurface.h"
#include "render/gfx/Technique.h"
#include "render/screen/ScreenDraw.h"
#include "render/screen/ScreenInputs.h"
#include "render/textures/Texturehandler.h"
#include "support/ScratchFolder.h"
#include "support/TestFiles.h"
#include "models/table/RModels.h"

namespace fs = std::filesystem;

namespace {

// The two balls, then one model per static slot of the model table.
constexpr int32_t kStarBallId = 2 + kStaticSlots;

// A fresh working folder on the null device with a texture handler, the UI
// screen of the device's size, and the default debug options. Files under
// "mods/" are what the package layer finds first.
class GraphicsCoreTest : public NullDeviceTest {
 protected:
  void SetUp() override {
    NullDeviceTest::SetUp();
    ASSERT_TRUE(mScratch.MakeAndEnter("core"));
    mDir = mScratch.Path();
    PakManager::sDiskFallback = false;
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    UIScreenSize = {640, 480};
    mHandler = std::make_unique<Texturehandler>();
  }
  void TearDown() override {
    mCore.reset();
    mHandler.reset();
    mScratch.Remove();
    PakManager::Get().LoadDirectories();
    LoadDebugOpts();
    NullDeviceTest::TearDown();
  }

  CGraphics& Core() {
    if (!mCore) mCore = std::make_unique<CGraphics>();
    return *mCore;
  }

  static void WriteFile(const fs::path& path, const std::string& bytes) { testsupport::WriteFile(path, bytes); }

  // An effect with a pixel-offset array (four float pairs) and the vector
  // array annotated to receive it in texels.
  static std::string EffectBytes() {
    gfx::EffectDesc desc;
    gfx::EffectParamDesc pixels;
    pixels.name = "gOffsetPixels";
    pixels.type = gfx::ParamType::Float;
    pixels.count = 8;
    pixels.initial = {1, 2, 3, 4, 5, 6, 7, 8};
    gfx::EffectParamDesc texels;
    texels.name = "gOffsetTexels";
    texels.type = gfx::ParamType::Vector;
    texels.count = 4;
    texels.annotations = {{"ConvertPixelsToTexels", "gOffsetPixels"}};
    desc.params = {pixels, texels};
    gfx::EffectTechniqueDesc tech;
    tech.name = "UIFlat";
    tech.passes.push_back({"P0", "void main() { gl_Position = vec4(aPosition, 1.0); }",
                           "void main() { oColour = vec4(1.0); }", {}});
    desc.techniques = {tech};
    std::vector<uint8_t> bytes = fxfile::Write(desc);
    return std::string(bytes.begin(), bytes.end());
  }

  static void SetDebugKeys(bool on) {
    WriteFile("mods/DebugOpts.txt", std::string("_ENABLE_DEBUG_KEYS ") + (on ? "1" : "0") + "\n");
    LoadDebugOpts();
    ASSERT_EQ(IsDebugOpt(DBG_ENABLE_DEBUG_KEYS), on);
  }

  static std::vector<float> Floats(const char* name, int count) {
    std::vector<float> v(size_t(count), -1.0f);
    Graphics::GetEffect()->GetFloats(name, v.data(), count);
    return v;
  }

  static std::vector<xm::Vector3> Positions(const CSModel& model) {
    std::vector<xm::Vector3> out;
    if (!model.HasMesh()) return out;
    auto* v = static_cast<const D3D_SIMP_VERT*>(model.mMesh->LockVertices(gfx::LOCK_READONLY));
    for (int i = 0; v && i < model.VertexCount(); ++i) out.push_back(v[i].pos);
    model.mMesh->UnlockVertices();
    return out;
  }

  testsupport::ScratchFolder mScratch;
  fs::path mDir;
  std::unique_ptr<Texturehandler> mHandler;
  std::unique_ptr<CGraphics> mCore;
};

// The layouts as the shaded draws and the effect's vertex inputs expect them.
struct LayoutCase {
  VertexKind kind;
  int stride;
  std::vector<gfx::VertexElement> elements;
};

using T = gfx::DeclType;
using U = gfx::DeclUsage;

const std::vector<LayoutCase> kLayouts = {
    {VertexKind::Simp, 60,
     {{0, T::Float3, U::Position, 0}, {12, T::Float2, U::TexCoord, 0}, {20, T::Colour, U::Colour, 0},
      {24, T::Float3, U::Normal, 0}, {36, T::Float3, U::Tangent, 0}, {48, T::Float3, U::Binormal, 0}}},
    {VertexKind::Ctn, 36,
     {{0, T::Float3, U::Position, 0}, {12, T::Float3, U::Normal, 0}, {24, T::Colour, U::Colour, 0},
      {28, T::Float2, U::TexCoord, 0}}},
    {VertexKind::Skin, 88,
     {{0, T::Float3, U::Position, 0}, {12, T::Float3, U::Normal, 0}, {24, T::Float3, U::Tangent, 0},
      {36, T::Float3, U::Binormal, 0}, {48, T::Float2, U::TexCoord, 0}, {56, T::Float4, U::TexCoord, 1},
      {72, T::Float4, U::TexCoord, 2}}},
    {VertexKind::Puff, 64,
     {{0, T::Float3, U::Position, 0}, {12, T::Float4, U::TexCoord, 0}, {28, T::Float4, U::TexCoord, 1},
      {44, T::Colour, U::TexCoord, 2}, {48, T::Colour, U::TexCoord, 3}, {52, T::Colour, U::TexCoord, 4},
      {56, T::Colour, U::TexCoord, 5}, {60, T::Colour, U::TexCoord, 6}}},
};

int Bytes(T type) {
  switch (type) {
    case T::Float1: return 4;
    case T::Float2: return 8;
    case T::Float3: return 12;
    case T::Float4: return 16;
    case T::Colour: return 4;
  }
  return 0;
}

void ExpectElements(std::span<const gfx::VertexElement> got, const LayoutCase& want) {
  ASSERT_EQ(got.size(), want.elements.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].offset, want.elements[i].offset);
    EXPECT_EQ(got[i].type, want.elements[i].type);
    EXPECT_EQ(got[i].usage, want.elements[i].usage);
    EXPECT_EQ(got[i].usageIndex, want.elements[i].usageIndex);
  }
}

}  // namespace

TEST(VertexLayouts, ElementsTileTheStrideInOrder) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(int(c.kind));
    EXPECT_EQ(VertexStrideOf(c.kind), c.stride);
    ExpectElements(VertexElementsOf(c.kind), c);
    // No gaps and no overlaps: each element starts where the last one ended.
    int end = 0;
    for (const gfx::VertexElement& e : VertexElementsOf(c.kind)) {
      EXPECT_EQ(e.offset, end);
      end = e.offset + Bytes(e.type);
    }
    EXPECT_EQ(end, c.stride);
  }
}

TEST_F(GraphicsCoreTest, DeclarationsAreMadeOnTheDeviceAndHandedOut) {
  CGraphics& g = Core();
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(int(c.kind));
    const gfx::VertexDecl* decl = g.GetVertexDecl(c.kind);
    ASSERT_NE(decl, nullptr);
    ExpectElements(decl->Elements(), c);
  }
  EXPECT_EQ(GetSimpVertexDecl(), g.GetVertexDecl(VertexKind::Simp));
  EXPECT_EQ(GetCtnVertexDecl(), g.GetVertexDecl(VertexKind::Ctn));

  // A declaration still set on the device is taken off it when released.
  Dev().SetVertexDecl(g.GetVertexDecl(VertexKind::Skin));
  g.ReleaseVertexDeclarations();
  for (const LayoutCase& c : kLayouts) EXPECT_EQ(g.GetVertexDecl(c.kind), nullptr);
  EXPECT_EQ(GetSimpVertexDecl(), nullptr);
  EXPECT_EQ(GetCtnVertexDecl(), nullptr);
  EXPECT_EQ(Dev().GetVertexDecl(), nullptr);

  // Made again after a device re-creation, once per layout.
  int before = Counts().createVertexDecl;
  g.CreateVertexDeclarations();
  EXPECT_EQ(Counts().createVertexDecl - before, 4);
  EXPECT_NE(GetCtnVertexDecl(), nullptr);
}

TEST_F(GraphicsCoreTest, ConstructionInAnEmptyFolderLeavesAUsableCore) {
  EXPECT_EQ(gGraphics, nullptr);
  CGraphics& g = Core();
  EXPECT_EQ(gGraphics, &g);
  EXPECT_EQ(RenderQueue::Current(), g.GetRenderQueue());
  EXPECT_GT(Graphics::PerformanceFrequency(), 0);

  // No "Shaders.bc" anywhere: two open attempts, no effect, and the core's
  // own effect steps pass it by.
  EXPECT_EQ(Graphics::GetEffect(), nullptr);
  EXPECT_EQ(Gfx::GetEffect(), nullptr);
  EXPECT_EQ(Counts().createEffect, 0);

  for (int i = 0; i < CGraphics::kFontSlots; ++i) {
    ASSERT_NE(g.GetFont(i), nullptr);
    EXPECT_TRUE(g.GetFont(i)->Glyphs().empty());
  }
  EXPECT_EQ(g.GetFont(13), nullptr);
  EXPECT_EQ(g.GetFont(-1), nullptr);
  // The text engine draws with the core's fonts and its markup tags.
  EXPECT_EQ(&GetTextFont(3), g.GetFont(3));
  EXPECT_NE(FindTag("b1", 2), nullptr);

  // The balls register in order, the model table's static models between
  // them and the star ball; slot 2 is never set and so names id 0.
  EXPECT_EQ(g.GetBuiltinModelId(CGraphics::kBuiltinBallMid), 0);
  EXPECT_EQ(g.GetBuiltinModelId(CGraphics::kBuiltinBallHi), 1);
  EXPECT_EQ(g.GetBuiltinModelId(2), 0);
  EXPECT_EQ(g.GetBuiltinModelId(CGraphics::kBuiltinStarBall), kStarBallId);
  ASSERT_NE(g.GetBuiltinModel(2), nullptr);
  EXPECT_EQ(g.GetBuiltinModel(2), g.GetModel(0));
  EXPECT_EQ(g.GetBuiltinModel(CGraphics::kBuiltinStarBall)->mName, "StarBall.obj");
  EXPECT_EQ(g.GetBuiltinModel(4), nullptr);

  for (int slot = CGraphics::kFirstBatchSlot; slot < CGraphics::kSlotActiveBatch; ++slot)
    EXPECT_NE(g.GetBatchMesh(slot), nullptr) << slot;
  EXPECT_EQ(g.GetActiveBatchMesh(), nullptr);

  const auto& hex = Graphics::HexDirections();
  for (int i = 0; i < 6; ++i) {
    double a = (30.0 + 60.0 * i) * M_PI / 180.0;
    EXPECT_NEAR(hex[size_t(i)].x, std::cos(a), 1e-6);
    EXPECT_NEAR(hex[size_t(i)].y, std::sin(a), 1e-6);
    EXPECT_EQ(hex[size_t(i)].z, 0.0f);
  }

  // The GUI renderer is a UI mode that GUI_EDITOR toggles, with its atlas
  // texture on the device while the core lives.
  EXPECT_EQ(GUIRenderer::Get().mToggleCode, GUI_EDITOR);
  EXPECT_NE(GUIRenderer::Get().AtlasTexture(), nullptr);

  mCore.reset();
  EXPECT_EQ(GUIRenderer::Get().AtlasTexture(), nullptr);
  EXPECT_EQ(gGraphics, nullptr);
  EXPECT_EQ(FindTag("b1", 2), nullptr);
  EXPECT_EQ(GetSimpVertexDecl(), nullptr);
  EXPECT_EQ(RenderQueue::Current(), nullptr);
}

// The core enters the face editor in the UI mode list: FACE_EDITOR through the
// game's own event post flips it, and while it is on the frame hands it the
// interface mouse and the back buffer, and presses reach it.
TEST_F(GraphicsCoreTest, FaceEditorIsAModeThatFaceEditorEventsToggle) {
  Core();
  DistortMode& editor = DistortMode::Get();
  EXPECT_EQ(editor.mToggleCode, 144);
  ASSERT_FALSE(editor.IsActive());

  PostUIEvent({FACE_EDITOR, 0}, 1);
  ASSERT_TRUE(editor.IsActive());
  UpdateHoverAt(300.0f, 200.0f);
  UIModes::Frame();
  EXPECT_EQ(editor.Input().mouse.x, 300.0f);
  EXPECT_EQ(editor.Input().mouse.y, 200.0f);
  EXPECT_EQ(editor.Input().width, 640);
  EXPECT_EQ(editor.Input().height, 480);
  EXPECT_EQ(editor.Input().selected, nullptr);
  // Face origin (W div 2 + 0.5 - 256, H div 2 + 0.5 - 256).
  EXPECT_EQ(editor.mFaceOrigin.x, 64.5f);
  EXPECT_EQ(editor.mFaceOrigin.y, -15.5f);

  OnMouseDown(4, 300.0f, 200.0f);
  EXPECT_TRUE(editor.mDragging);
  OnMouseUp(4, 300.0f, 200.0f);
  EXPECT_FALSE(editor.mDragging);
  EXPECT_NE(editor.DebugText().find(">Gen Master<!>"), std::string::npos);

  PostUIEvent({FACE_EDITOR, 0}, 1);
  EXPECT_FALSE(editor.IsActive());
  EXPECT_TRUE(editor.DebugText().empty());
  OnMouseDown(4, 300.0f, 200.0f);
  EXPECT_FALSE(editor.mDragging);
  OnMouseUp(4, 300.0f, 200.0f);
}

// Reloading every texture also drops the portrait uploaded last, so the next
// portrait draw composes it again instead of trusting the reloaded slot.
TEST_F(GraphicsCoreTest, ReloadingTexturesForgetsTheLastPortrait) {
  gLastPortraitId = 7;
  Core().ReloadAllTextures();
  EXPECT_EQ(gLastPortraitId, -1);
}

TEST_F(GraphicsCoreTest, StarBallIsTurnedExactlyOncePerLoad) {
  // Two triangles with distinct coordinates, so a turn applied twice shows.
  WriteFile("mods/StarBall.obj", "v 1 2 3\nv 4 5 6\nv 7 8 9\nv -1 -2 -3\nf 1 2 3\nf 1 3 4\n");
  std::vector<xm::Vector3> source;
  {
    CSModel plain(0, "StarBall.obj");
    plain.Load("StarBall.obj");
    source = Positions(plain);
  }
  ASSERT_FALSE(source.empty());
  auto turned = [&] {
    std::vector<xm::Vector3> want;
    for (const xm::Vector3& p : source) want.push_back({p.x, p.z, -p.y});
    return want;
  }();
  auto expectTurned = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<xm::Vector3> got = Positions(*Core().GetBuiltinModel(CGraphics::kBuiltinStarBall));
    ASSERT_EQ(got.size(), turned.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x, turned[i].x) << i;
      EXPECT_FLOAT_EQ(got[i].y, turned[i].y) << i;
      EXPECT_FLOAT_EQ(got[i].z, turned[i].z) << i;
    }
  };
  CGraphics& g = Core();
  expectTurned("constructed");

  // Still registered: reloaded from the file in place, ids and counts kept.
  CSModel* mid = g.GetBuiltinModel(CGraphics::kBuiltinBallMid);
  g.LoadModels();
  expectTurned("reloaded");
  EXPECT_EQ(g.GetBuiltinModel(CGraphics::kBuiltinBallMid), mid);
  EXPECT_EQ(mid->mRefCount, 1);
  EXPECT_EQ(g.GetBuiltinModelId(CGraphics::kBuiltinStarBall), kStarBallId);

  // Device destroyed and made again: registered afresh from id 0.
  g.GetModelId("Other.obj", true);
  g.ClearFreeModelIds();
  EXPECT_EQ(g.GetModel(0), nullptr);
  g.LoadModels();
  EXPECT_EQ(g.GetModel(0)->mName, "BallMid.obj");
  EXPECT_EQ(g.GetModel(1)->mName, "BallHi.obj");
  EXPECT_EQ(g.GetBuiltinModelId(CGraphics::kBuiltinStarBall), kStarBallId);
  expectTurned("registered again");
}

TEST_F(GraphicsCoreTest, EffectLoadsOnceAndFollowsTheScreenSize) {
  WriteFile("mods/Shaders.bc", EffectBytes());
  CGraphics& g = Core();
  ASSERT_NE(Graphics::GetEffect(), nullptr);
  EXPECT_EQ(Gfx::GetEffect(), Graphics::GetEffect());
  EXPECT_EQ(Counts().createEffect, 1);

  // 640 x 480: x' = (x + 0.5) / 640, y' = y / 480, z and w as read.
  std::vector<float> texels = Floats("gOffsetTexels", 16);
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(texels[size_t(v * 4)], (float(2 * v + 1) + 0.5f) / 640.0f) << v;
    EXPECT_FLOAT_EQ(texels[size_t(v * 4 + 1)], float(2 * v + 2) / 480.0f) << v;
  }

  // A reset with another screen converts again from the untouched pixels.
  UIScreenSize = {1280, 720};
  g.OnResetDevice();
  texels = Floats("gOffsetTexels", 16);
  EXPECT_FLOAT_EQ(texels[0], 1.5f / 1280.0f);
  EXPECT_FLOAT_EQ(texels[1], 2.0f / 720.0f);
  EXPECT_EQ(Floats("gOffsetPixels", 8), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));

  // Loading again replaces the effect: one object, known to the technique stack.
  g.LoadEffects(false);
  g.LoadEffects(false);
  EXPECT_EQ(Counts().createEffect, 3);
  EXPECT_EQ(Gfx::GetEffect(), Graphics::GetEffect());
  EXPECT_FLOAT_EQ(Floats("gOffsetTexels", 1)[0], 1.5f / 1280.0f);

  // The shell's device-destroyed step.
  Graphics::ReleaseEffect();
  EXPECT_EQ(Graphics::GetEffect(), nullptr);
  EXPECT_EQ(Gfx::GetEffect(), nullptr);
  g.OnResetDevice();  // without an effect: no conversion, no crash
  g.OnLostDevice();
}

TEST_F(GraphicsCoreTest, ResetMakesAndLossReleasesTheSurfaceTarget) {
  CGraphics& g = Core();
  RenderSurfaceHelper& rs = RenderSurfaceHelper::Get();
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    Dev().SetRenderState(gfx::RenderState::AlphaFunc, uint32_t(gfx::Compare::Always));
    g.OnResetDevice();
    EXPECT_EQ(Dev().GetRenderState(gfx::RenderState::AlphaFunc), uint32_t(gfx::Compare::GreaterEqual));
    ASSERT_NE(rs.Target(), nullptr);
    EXPECT_EQ(rs.TargetSurface(), rs.Target());
    EXPECT_EQ(rs.Target()->Kind(), gfx::TextureKind::RenderTarget);
    EXPECT_EQ(rs.Target()->Width(), 256);
    ASSERT_NE(rs.Depth(), nullptr);
    EXPECT_EQ(rs.Depth()->Width(), 256);
    ASSERT_NE(rs.ReadBackTexture(), nullptr);
    EXPECT_EQ(rs.ReadBackTexture()->Levels(), 1);
    for (int i = 0; i < 2; ++i) {
      ASSERT_NE(rs.LargeTexture(i), nullptr);
      EXPECT_EQ(rs.LargeTexture(i)->Width(), 1024);
      EXPECT_EQ(rs.LargeTexture(i)->Levels(), 11);
    }
    g.OnLostDevice();
    EXPECT_EQ(rs.Target(), nullptr);
    EXPECT_EQ(rs.TargetSurface(), nullptr);
    EXPECT_EQ(rs.Depth(), nullptr);
    EXPECT_EQ(rs.ReadBackTexture(), nullptr);
    EXPECT_EQ(rs.LargeTexture(0), nullptr);
    EXPECT_EQ(rs.LargeTexture(1), nullptr);
  }
  g.OnLostDevice();  // lost twice: nothing left to release
}

TEST_F(GraphicsCoreTest, DeveloperReloadsDeleteOnlyWithDebugKeysAndNeverThroughLinks) {
  // Outside the working folder: must survive whatever the keys do.
  fs::path outside = mDir / "outside";
  fs::create_directories(outside / "mdl");
  WriteFile(outside / "keep.bc", "keep");
  WriteFile(outside / "mdl" / "Keep.mdl", "keep");
  fs::create_directories("work");
  fs::current_path("work");

  struct Case {
    bool debugKeys;
    bool links;  // "Shaders.bc" and "Cache" are links to the outside
    bool deleted;
  };
  const Case cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << c.debugKeys << " links " << c.links);
    fs::remove_all("Shaders.bc");
    fs::remove_all("Cache");
    if (c.links) {
      fs::create_symlink(outside / "keep.bc", "Shaders.bc");
      fs::create_symlink(outside, "Cache");
    } else {
      WriteFile("Shaders.bc", "x");
      WriteFile("Cache/mdl/A.mdl", "x");
    }
    SetDebugKeys(c.debugKeys);
    CGraphics& g = Core();
    EXPECT_EQ(g.DevReloadEffects(), c.debugKeys);
    EXPECT_EQ(g.DevReloadModels(), c.debugKeys);
    EXPECT_TRUE(g.DevReloadFonts());  // deletes nothing, so never held back
    if (c.links) {
      EXPECT_TRUE(fs::is_symlink("Shaders.bc"));
      EXPECT_TRUE(fs::exists(outside / "keep.bc"));
      EXPECT_TRUE(fs::exists(outside / "mdl" / "Keep.mdl"));
    } else {
      EXPECT_EQ(fs::exists("Shaders.bc"), !c.deleted);
      EXPECT_EQ(fs::exists("Cache/mdl"), !c.deleted);
    }
    // The models came back either way when the keys are on.
    EXPECT_NE(g.GetBuiltinModel(CGraphics::kBuiltinStarBall), nullptr);
  }
  // The plain load path never deletes the compiled effect.
  WriteFile("Shaders.bc", "x");
  Core().LoadEffects(false);
  EXPECT_TRUE(fs::exists("Shaders.bc"));
}

TEST_F(GraphicsCoreTest, EffectSourceCompilesIntoTheEffectOrLeavesNone) {
  CGraphics& g = Core();
  EXPECT_FALSE(g.CompileEffect());  // no "Shaders.fx"
  EXPECT_EQ(Graphics::GetEffect(), nullptr);

  WriteFile("mods/Shaders.fx",
            "param gTint vector = 1 0.5 0.25 1\n"
            "glsl VS\nvoid main() { gl_Position = vec4(aPosition, 1.0); }\nend\n"
            "glsl FS\nvoid main() { oColour = gTint; }\nend\n"
            "technique Tinted\n  pass P0 vertex=VS fragment=FS\n");
  ASSERT_TRUE(g.CompileEffect());
  ASSERT_NE(Graphics::GetEffect(), nullptr);
  EXPECT_EQ(Gfx::GetEffect(), Graphics::GetEffect());
  EXPECT_TRUE(Graphics::GetEffect()->HasTechnique("Tinted"));
  EXPECT_EQ(Floats("gTint", 4), (std::vector<float>{1, 0.5f, 0.25f, 1}));

  // A source with a fault leaves no effect rather than half of one.
  WriteFile("mods/Shaders.fx", "technique Broken\n  pass P0 vertex=Nowhere fragment=Nowhere\n");
  EXPECT_FALSE(g.CompileEffect());
  EXPECT_EQ(Graphics::GetEffect(), nullptr);
  EXPECT_EQ(Gfx::GetEffect(), nullptr);
}

namespace {
struct LabelBatch {
  std::vector<float> xs;
  Vec3 at;
};
std::vector<LabelBatch>* gLabelBatches = nullptr;
}  // namespace

// The game's world labels draw through the text engine as soon as the core
// exists: its centred drawer is installed by the construction, with the
// core's own fonts, and taken away again with it.
TEST_F(GraphicsCoreTest, WorldLabelsDrawTheirTextThroughTheCoresFonts) {
  GetScreenInputs().drawTextCentred = nullptr;
  CGraphics& g = Core();
  ASSERT_NE(GetScreenInputs().drawTextCentred, nullptr);

  // Font 8 of the core gets every letter as a glyph of advance 0.5 whose
  // quad fills the middle of its cell.
  FontFileData data;
  for (int c = 'a'; c <= 'z'; ++c) {
    Glyph glyph;
    glyph.mCode = c;
    glyph.mX0 = 0.1f, glyph.mY0 = 0.0f, glyph.mX1 = 0.4f, glyph.mY1 = 0.8f;
    glyph.mU1 = glyph.mV1 = 0.1f;
    glyph.mAdvance = 0.5f;
    data.mGlyphs.push_back(glyph);
  }
  data.mPixelSize = 30.0f;
  const std::vector<uint8_t> bytes = WriteFontFile(data);
  ASSERT_TRUE(g.GetFont(8)->LoadFromMemory(bytes.data(), bytes.size()));
  Font::setfont(0);

  std::vector<LabelBatch> batches;
  gLabelBatches = &batches;
  Gfx::Reset();
  Gfx::SetInFrame(true);
  Gfx::SetEndHook([] {
    LabelBatch b;
    for (int i = 0; i < Gfx::GetBatchCount(); ++i) b.xs.push_back(Gfx::GetBatch()[i].x);
    b.at = Gfx::GetWorldPosition();
    if (!b.xs.empty()) gLabelBatches->push_back(std::move(b));
    return 0;
  });
  Gfx::MatrixMode(Gfx::GFX_WORLD_2);
  Gfx::LoadIdentity();
  DrawWorldLabel({3, 4, 5}, "ab", false);
  Gfx::SetEndHook(nullptr);
  Gfx::SetInFrame(false);
  Font::setfont(-1);
  gLabelBatches = nullptr;

  ASSERT_EQ(batches.size(), 1u);
  const LabelBatch& b = batches[0];
  EXPECT_FLOAT_EQ(b.at.x, 3);
  EXPECT_FLOAT_EQ(b.at.y, 4);
  EXPECT_FLOAT_EQ(b.at.z, 5);
  ASSERT_EQ(b.xs.size(), 12u);  // two glyphs as triangle pairs
  // 24 x 20 = 480 pixels on a 480-pixel screen: a line height of 2 screen
  // units, so "ab" advances 2 and is centred by starting at -1. The first
  // glyph's bearing is taken out, so its quad starts at the pen and the
  // second's ends 0.6 past its pen: -1 to 0.6, less a quarter pixel.
  const auto [lo, hi] = std::minmax_element(b.xs.begin(), b.xs.end());
  const float quarterPixel = 0.5f / 480;
  EXPECT_NEAR(*lo, -1.0f - quarterPixel, 1e-5);
  EXPECT_NEAR(*hi, 0.6f - quarterPixel, 1e-5);
  EXPECT_TRUE(GetTextSwitches().mSnapX);
  EXPECT_TRUE(GetTextSwitches().mSnapY);

  mCore.reset();
  EXPECT_EQ(GetScreenInputs().drawTextCentred, nullptr);
}
