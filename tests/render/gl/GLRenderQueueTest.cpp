// Render items drawn through the render queue on the OpenGL device with a
// small effect of our own: each queued colour reaches the shader, buckets
// draw in their order whatever the queue order, and a forced technique
// replaces every material's. Matrices are the identity apart from each
// item's world matrix, so positions are clip space (64 pixels: each clip
// unit is 32 pixels, y up).

#include <cstring>
#include <memory>
#include <vector>

#include "GLFixture.h"
#include "models/StaticModel.h"
#include "platform/gfx/Effect.h"
#include "render/engine/RenderItem.h"
#include "render/engine/RenderQueue.h"
#include "render/engine/VertexTypes.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/gfx/ShaderPath.h"
#include "render/gfx/Technique.h"

namespace {

const char* const kActor = "RenderActor";
const char* const kFlat = "RenderFlat";

class GLRenderQueue : public GLGfxTest {
 protected:
  void SetUp() override {
    GLGfxTest::SetUp();
    gfx::EffectDesc desc;
    auto param = [&](const char* name, gfx::ParamType type) {
      gfx::EffectParamDesc p;
      p.name = name;
      p.type = type;
      desc.params.push_back(p);
    };
    param("g_mWVP", gfx::ParamType::Matrix);
    param("g_mWorld", gfx::ParamType::Matrix);
    param("gModelCol", gfx::ParamType::Vector);
    param("g_vEye", gfx::ParamType::Vector);
    param("g_txScene", gfx::ParamType::Texture);
    param("g_txSceneNM", gfx::ParamType::Texture);
    const char* vs =
        "uniform mat4 g_mWVP;\n"
        "in vec3 aPosition;\n"
        "void main() { gl_Position = g_mWVP * vec4(aPosition, 1.0); }\n";
    desc.techniques.push_back(
        {kActor, {{"P0", vs, "uniform vec4 gModelCol;\nvoid main() { oColour = gModelCol; }\n", {}}}});
    desc.techniques.push_back({kFlat, {{"P0", vs, "void main() { oColour = vec4(1.0); }\n", {}}}});
    std::string log;
    mEffect = Dev().CreateEffect(desc, &log);
    ASSERT_NE(mEffect, nullptr) << log;
    Gfx::SetEffect(mEffect.get());
    Gfx::SetShaderPath(true);
    mDecl = Dev().CreateVertexDecl(kSimpVertElements);
    SetSimpVertexDecl(mDecl.get());
    for (int s : {Gfx::GFX_PROJECTION, Gfx::GFX_VIEW, Gfx::GFX_WORLD}) {
      Gfx::MatrixMode(s);
      Gfx::LoadIdentity();
    }
    Gfx::Disable(Gfx::GFX_CULL_FACE);
    Gfx::SetClearColour(0.2f, 0.2f, 0.2f, 1);
    Gfx::Clear(Gfx::GFX_COLOUR_BUFFER_BIT | Gfx::GFX_DEPTH_BUFFER_BIT);
    mQuad = MakeQuad();
  }
  void TearDown() override {
    SetForcedTechnique(nullptr);
    mItems.clear();
    mQuad.reset();
    mQueue.reset();
    SetSimpVertexDecl(nullptr);
    Gfx::SetEffect(nullptr);
    mEffect.reset();
    mDecl.reset();
    GLGfxTest::TearDown();
  }

  // The unit square (0, 0) to (1, 1) at depth 0.5.
  static std::unique_ptr<CSModel> MakeQuad() {
    auto model = std::make_unique<CSModel>(0, "quad");
    auto mesh = std::make_unique<MeshBuffer>();
    mesh->mVertexCount = 4;
    mesh->mVertexStride = 60;
    mesh->mIndexCount = 6;
    mesh->mPrimitiveCount = 2;
    mesh->Create("quad");
    D3D_SIMP_VERT v[4] = {};
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i].pos = {corners[i][0], corners[i][1], 0.5f};
    std::memcpy(mesh->LockVertices(gfx::LOCK_NONE), v, sizeof v);
    mesh->UnlockVertices();
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(mesh->LockIndices(gfx::LOCK_NONE), idx, sizeof idx);
    mesh->UnlockIndices();
    model->mMesh = std::move(mesh);
    return model;
  }

  CRenderItem* Item(uint32_t flags, int32_t texture) {
    RenderMaterial m;
    m.mColourTexture = texture;
    m.mFlags = flags;
    m.mTechnique = kActor;
    auto item = std::make_unique<CRenderSimple>();
    item->mModel = mQuad.get();
    item->mMaterial = mQueue->FindOrAddMaterial(m);
    mItems.push_back(std::move(item));
    return mItems.back().get();
  }
  // Queues the item as a square of that size with its lower left corner at (x, y).
  void Queue(CRenderItem* item, float x, float y, float size, uint32_t colour) {
    Gfx::MatrixMode(Gfx::GFX_WORLD);
    Gfx::LoadIdentity();
    Gfx::Translate(x, y, 0);
    Gfx::Scale(size, size, 1);
    Gfx::SetColour(colour);
    mQueue->Add(item);
  }
  // The scene of both tests: a half-transparent blue square queued first
  // but in the last bucket, a red one in the middle bucket, a green one in
  // the first bucket under the red one, and a small yellow one queued twice.
  void QueueScene() {
    CRenderItem* blue = Item(MATERIAL_LAST, 1);
    CRenderItem* red = Item(0, 2);
    CRenderItem* green = Item(MATERIAL_FIRST, 3);
    CRenderItem* yellow = Item(0, 4);
    Queue(blue, -0.25f, -0.25f, 1, 0x800000FFu);
    Queue(red, -0.75f, -0.75f, 1, 0xFFFF0000u);
    Queue(green, -1, -1, 0.75f, 0xFF00FF00u);
    Queue(yellow, -1, 0.75f, 0.25f, 0xFFFFFF00u);
    Queue(yellow, 0.75f, -1, 0.25f, 0xFFFFFF00u);
  }
  // Colour only: blending also writes alpha, which is not what is shown.
  static ::testing::AssertionResult Rgb(const gfx::ReadbackImage& img, int x0, int y0, int x1, int y1, Rgba want) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgba c = At(img, x, y);
        if (std::abs(c.r - want.r) > 3 || std::abs(c.g - want.g) > 3 || std::abs(c.b - want.b) > 3)
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << c.r << ", " << c.g
                                               << ", " << c.b << ")";
      }
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<gfx::Effect> mEffect;
  std::unique_ptr<gfx::VertexDecl> mDecl;
  std::unique_ptr<RenderQueue> mQueue = std::make_unique<RenderQueue>();
  std::unique_ptr<CSModel> mQuad;
  std::vector<std::unique_ptr<CRenderItem>> mItems;
};

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kYellow{255, 255, 0, 255}, kGrey{51, 51, 51, 255},
    kWhite{255, 255, 255, 255};

}  // namespace

TEST_F(GLRenderQueue, BucketsDrawInOrderWithEachItemsColour) {
  QueueScene();
  mQueue->Render();
  const gfx::ReadbackImage img = Snapshot();
  // Red alone, and red over the green of the first bucket.
  EXPECT_TRUE(Rgb(img, 26, 42, 38, 54, kRed));
  EXPECT_TRUE(Rgb(img, 10, 42, 22, 54, kRed));
  // Green where red does not reach.
  EXPECT_TRUE(Rgb(img, 1, 42, 7, 62, kGreen));
  // Blue of the last bucket blended over red and over the background.
  EXPECT_TRUE(Rgb(img, 26, 26, 38, 38, Rgba{127, 0, 128, 255}));
  EXPECT_TRUE(Rgb(img, 42, 10, 54, 22, Rgba{25, 25, 153, 255}));
  // The item queued twice, at both places.
  EXPECT_TRUE(Rgb(img, 1, 1, 7, 7, kYellow));
  EXPECT_TRUE(Rgb(img, 57, 57, 63, 63, kYellow));
  EXPECT_TRUE(Rgb(img, 57, 1, 63, 7, kGrey));
  EXPECT_EQ(mQueue->EntryCount(), 0);
}

TEST_F(GLRenderQueue, AForcedTechniqueDrawsEveryMaterialWithIt) {
  QueueScene();
  SetForcedTechnique(kFlat);
  mQueue->Render();
  SetForcedTechnique(nullptr);
  const gfx::ReadbackImage img = Snapshot();
  EXPECT_TRUE(Rgb(img, 26, 26, 38, 38, kWhite));
  EXPECT_TRUE(Rgb(img, 42, 10, 54, 22, kWhite));  // blending is the drawer's: off here
  EXPECT_TRUE(Rgb(img, 1, 42, 7, 62, kWhite));
  EXPECT_TRUE(Rgb(img, 1, 1, 7, 7, kWhite));
  EXPECT_TRUE(Rgb(img, 57, 1, 63, 7, kGrey));
}
