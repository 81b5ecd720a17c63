#include "render/engine/MeshStuffer.h"

#include <cmath>

#include "ItemsFixture.h"

namespace {

float Len(const xm::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class MeshStufferTest : public ItemsTest {
 protected:
  void TearDown() override {
    SetStuffVertexCallback(nullptr);
    SetStuffGroundSnap(false);
    SetStuffFlip(false);
    ItemsTest::TearDown();
  }
  // Immediate vertex i at x = i with u = i, so a stored vertex names its source.
  static void FillBatch(int mode, int count) {
    Gfx::Begin(mode);
    for (int i = 0; i < count; ++i) {
      Gfx::SetTexCoord(float(i), 0);
      Gfx::Vertex3(float(i), 0, 0);
    }
  }
};

// Sources of the stored vertices, read back from their u.
template <class V>
std::vector<int> Sources(const V* verts, int count, float uScale = 1) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(int(std::lround(verts[i].u / uScale)));
  return out;
}

}  // namespace

TEST_F(MeshStufferTest, NormalsStayUnitUnderUniformScaling) {
  // A model is appended to builders of one format: one model for each.
  CSModel* tri = MakeModel("tilted", {Vert(0, 0, 0), Vert(1, 0, 0), Vert(0, 1, 0)}, {0, 1, 2});
  CSModel* ctnTri = MakeModel("tilted ctn", {Vert(0, 0, 0), Vert(1, 0, 0), Vert(0, 1, 0)}, {0, 1, 2});
  struct Case {
    const char* what;
    float scale, degreesZ;
  } cases[] = {{"scaled by 2", 2, 0}, {"shrunk to a quarter", 0.25f, 0}, {"scaled and turned", 3, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSimpStuffer simp(30);
    CCtnStuffer ctn(30);
    Gfx::LoadIdentity();
    Gfx::Translate(5, 0, 0);
    Gfx::Rotate(c.degreesZ, 0, 0, 1);
    Gfx::Scale(c.scale, c.scale, c.scale);
    simp.StuffMesh(tri);
    ctn.StuffMesh(ctnTri);
    ASSERT_EQ(simp.Count(), 3);
    ASSERT_EQ(ctn.Count(), 3);
    const xm::Vector3 wantPos = Gfx::TransformPoint(Vec3(1, 0, 0));
    EXPECT_NEAR(simp.Vertices()[1].pos.x, wantPos.x, 1e-5);
    EXPECT_NEAR(simp.Vertices()[1].pos.y, wantPos.y, 1e-5);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Len(simp.Vertices()[i].normal), 1, 1e-5);
      EXPECT_NEAR(Len(simp.Vertices()[i].tangent), 1, 1e-5);
      EXPECT_NEAR(Len(simp.Vertices()[i].binormal), 1, 1e-5);
      EXPECT_NEAR(Len(ctn.Vertices()[i].normal), 1, 1e-5);
    }
    // Directions turn with the matrix: a turn about z keeps the normal
    // (0, 0, 1) and carries the tangent along.
    const Vec3 turned = Gfx::TransformNormal(Vec3(1, 0, 0), 1 / c.scale);
    EXPECT_NEAR(simp.Vertices()[0].normal.z, 1, 1e-5);
    EXPECT_NEAR(simp.Vertices()[0].tangent.x, turned.x, 1e-5);
    EXPECT_NEAR(simp.Vertices()[0].tangent.y, turned.y, 1e-5);
    EXPECT_NEAR(std::fabs(turned.y), c.degreesZ == 90 ? 1 : 0, 1e-5);
  }
}

TEST_F(MeshStufferTest, FlipReversesWindingAndGroundSnapFlattensLowVertices) {
  CSModel* tri = MakeModel("low", {Vert(0, 0, 0.1f, 0), Vert(1, 0, 0.3f, 1), Vert(2, 0, -1, 2)}, {0, 1, 2});
  Gfx::Translate(0, 0, 10);
  int calls = 0;
  static int* sCalls;
  sCalls = &calls;
  SetStuffVertexCallback([](const D3D_SIMP_VERT&, D3D_SIMP_VERT& out) {
    ++*sCalls;
    out.colour = 0xFF00FF00u;
  });
  SetStuffGroundSnap(true);
  SetStuffFlip(true);
  CSimpStuffer b(10);
  b.StuffMesh(tri);
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(Sources(b.Vertices(), 3), (std::vector<int>{2, 1, 0}));  // (a, b, c) stored as (c, b, a)
  EXPECT_FLOAT_EQ(b.Vertices()[2].pos.z, 10);     // source z 0.1: on the ground
  EXPECT_FLOAT_EQ(b.Vertices()[1].pos.z, 10.3f);  // 0.3 stays
  EXPECT_FLOAT_EQ(b.Vertices()[0].pos.z, 10);     // below 0 also snaps
  EXPECT_EQ(b.Vertices()[0].colour, 0xFF00FF00u);

  SetStuffFlip(false);
  SetStuffGroundSnap(false);
  b.StuffMesh(tri);
  EXPECT_EQ(Sources(b.Vertices() + 3, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(b.Vertices()[3].pos.z, 10.1f);
}

TEST_F(MeshStufferTest, CtnImmediateBatchesBecomeTrianglesByMode) {
  struct Case {
    int mode, count;
    std::vector<int> want;
  } cases[] = {
      {Gfx::GFX_QUAD_STRIP, 4, {0, 1, 2, 2, 1, 3}},
      {Gfx::GFX_QUAD_STRIP, 5, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
      {Gfx::GFX_TRIANGLES, 7, {0, 1, 2, 3, 4, 5}},  // the odd vertex makes no triangle
      {Gfx::GFX_TRIANGLE_FAN, 5, {0, 2, 1, 0, 3, 2, 0, 4, 3}},
      {Gfx::GFX_TRIANGLE_FAN_2, 4, {0, 2, 1, 0, 3, 2, 0, 1, 3}},
      {Gfx::GFX_TRIANGLE_FAN_2, 2, {}},
      {Gfx::GFX_LINES, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.count << " vertices");
    FillBatch(c.mode, c.count);
    Gfx::SetColour(0xFF112233u);  // vertices keep the colour they were given with
    CCtnStuffer b(64);
    b.StuffImmediate(c.mode, c.count);
    EXPECT_EQ(Sources(b.Vertices(), b.Count()), c.want);
    if (b.Count() > 0) {
      EXPECT_EQ(b.Vertices()[0].colour, 0xFFFFFFFFu);
    }
    Gfx::SetColour(0xFFFFFFFFu);
  }
}

TEST_F(MeshStufferTest, SimpImmediateTakesTrianglesOnlyWithTheirWindingTurned) {
  Gfx::Translate(0, 3, 0);
  FillBatch(Gfx::GFX_TRIANGLES, 6);
  CSimpStuffer b(64);
  b.StuffImmediate(Gfx::GFX_TRIANGLES, 6);
  EXPECT_EQ(Sources(b.Vertices(), b.Count(), 0.25f), (std::vector<int>{0, 2, 1, 3, 5, 4}));
  EXPECT_FLOAT_EQ(b.Vertices()[1].u, 0.5f);  // source u 2, scaled by a quarter
  EXPECT_FLOAT_EQ(b.Vertices()[1].pos.y, 3);
  EXPECT_FLOAT_EQ(b.Vertices()[1].tangent.x, 1);
  EXPECT_FLOAT_EQ(b.Vertices()[1].binormal.y, 1);

  FillBatch(Gfx::GFX_QUAD_STRIP, 4);
  b.StuffImmediate(Gfx::GFX_QUAD_STRIP, 4);
  EXPECT_EQ(b.Count(), 6);
}

TEST_F(MeshStufferTest, WhatDoesNotFitIsDroppedWholeAndCounted) {
  CSModel* tri = Triangle();
  CSModel* quad = MakeModel("quad", {Vert(0, 0, 0), Vert(1, 0, 0), Vert(1, 1, 0), Vert(0, 1, 0)}, {0, 1, 2, 0, 2, 3});

  CSimpStuffer simp(7);
  simp.StuffMesh(quad);  // 6
  simp.StuffMesh(tri);   // 9 > 7: skipped
  simp.StuffMesh(quad);  // skipped
  EXPECT_EQ(simp.Count(), 6);
  EXPECT_EQ(simp.mRequestedCount, 15);  // counted whether it fitted or not
  EXPECT_EQ(simp.mDroppedCount, 9);

  CSModel* ctnTri = Triangle("ctn tri");
  CSModel* ctnQuad = MakeModel("ctn quad", {Vert(0, 0, 0), Vert(1, 0, 0), Vert(1, 1, 0), Vert(0, 1, 0)}, {0, 1, 2, 0, 2, 3});
  CCtnStuffer ctn(7);
  ctn.StuffMesh(ctnTri);
  ctn.StuffMesh(ctnQuad);  // 9 > 7
  ctn.StuffMesh(ctnTri);   // 6 fits
  EXPECT_EQ(ctn.Count(), 6);
  EXPECT_EQ(ctn.mDroppedCount, 6);

  FillBatch(Gfx::GFX_TRIANGLES, 9);
  CCtnStuffer small(7);
  small.StuffImmediate(Gfx::GFX_TRIANGLES, 9);
  EXPECT_EQ(small.Count(), 6);
  EXPECT_EQ(small.mDroppedCount, 3);
  CSimpStuffer smallSimp(4);
  smallSimp.StuffImmediate(Gfx::GFX_TRIANGLES, 9);
  EXPECT_EQ(smallSimp.Count(), 3);
  EXPECT_EQ(smallSimp.mDroppedCount, 6);
  // A count beyond the batch reads no further than the batch itself.
  CCtnStuffer big(64);
  big.StuffImmediate(Gfx::GFX_TRIANGLE_FAN, Gfx::GetBatchCount());
  EXPECT_EQ(big.Count(), 3 * 7);
}

TEST_F(MeshStufferTest, ConversionIsMadeOnceAndKeptInTheModel) {
  CSModel* tri = Triangle();
  Gfx::SetColour(0xFF0000FFu);
  CCtnStuffer ctn(30);
  ctn.StuffMesh(tri);
  ASSERT_NE(tri->mMetaData, nullptr);
  const CMetaData* cached = tri->mMetaData.get();
  // The model's own vertices change; the cached copy is what is appended.
  auto* verts = static_cast<D3D_SIMP_VERT*>(tri->mMesh->LockVertices(gfx::LOCK_NONE));
  verts[0].pos.x = 100;
  tri->mMesh->UnlockVertices();
  Gfx::SetColour(0xFF00FF00u);
  ctn.StuffMesh(tri);
  EXPECT_EQ(tri->mMetaData.get(), cached);
  EXPECT_FLOAT_EQ(ctn.Vertices()[3].pos.x, 0);
  EXPECT_EQ(ctn.Vertices()[3].colour, 0xFF00FF00u);  // appending takes the colour of now
  EXPECT_EQ(GetCtnConversion(*tri)->Vertices()[0].colour, 0xFF0000FFu);  // conversion: of then

  // A model is appended to builders of one format: the other finds no copy.
  CSimpStuffer simp(30);
  simp.StuffMesh(tri);
  EXPECT_EQ(simp.Count(), 0);
  EXPECT_EQ(GetSimpConversion(*tri), nullptr);

  // The index list decides the order; an unindexed source has no copy to make.
  CSModel* indexed = MakeModel("indexed", {Vert(0, 0, 0, 0), Vert(1, 0, 0, 1), Vert(2, 0, 0, 2)}, {2, 0, 1, 1, 1, 0});
  simp.StuffMesh(indexed);
  EXPECT_EQ(Sources(simp.Vertices(), simp.Count()), (std::vector<int>{2, 0, 1, 1, 1, 0}));
  CSModel empty(99, "empty");
  simp.StuffMesh(&empty);
  simp.StuffMesh(nullptr);
  EXPECT_EQ(simp.Count(), 6);
}

TEST_F(MeshStufferTest, UploadCopiesOnceAndDrawRunsEveryPass) {
  CSModel* tri = Triangle();
  CSimpStuffer b(30);
  b.Upload();
  b.Draw();  // an empty upload draws nothing
  b.DrawRaw();
  EXPECT_TRUE(mDevice->mDraws.empty());

  b.StuffMesh(tri);
  b.StuffMesh(tri);
  b.Upload();
  EXPECT_EQ(b.Count(), 0);
  EXPECT_EQ(b.mDrawnCount, 6);
  const auto* uploaded = static_cast<const D3D_SIMP_VERT*>(b.mMesh.mVertexBuffer->Lock(0, 0, gfx::LOCK_READONLY));
  EXPECT_FLOAT_EQ(uploaded[5].pos.x, 2);
  b.mMesh.mVertexBuffer->Unlock();

  // Fixed-function path: one draw with the world uploaded and lighting off.
  Gfx::Translate(7, 0, 0);
  b.Draw();
  ASSERT_EQ(mDevice->mDraws.size(), 1u);
  EXPECT_FALSE(mDevice->mDraws[0].indexed);
  EXPECT_EQ(mDevice->mDraws[0].primitives, 2);
  EXPECT_FLOAT_EQ(mDevice->mDraws[0].deviceWorldX, 7);
  EXPECT_EQ(mDevice->GetRenderState(gfx::RenderState::Lighting), 0u);
  EXPECT_EQ(mDevice->GetVertexDecl(), mSimpDecl.get());

  // Shader path: every pass of the current technique, the same count each.
  UseEffect({{"Two", 2}});
  mEffect->SetTechnique("Two");
  mDevice->mDraws.clear();
  b.Draw();
  ASSERT_EQ(mDevice->mDraws.size(), 2u);
  for (const ItemsDrawSeen& d : mDevice->mDraws) {
    EXPECT_TRUE(d.inPass);
    EXPECT_EQ(d.primitives, 2);
  }
  EXPECT_FALSE(mEffect->InPass());
  // The upload stays drawable until the next one.
  b.Draw();
  EXPECT_EQ(mDevice->mDraws.size(), 4u);
  b.Upload();
  b.Draw();
  EXPECT_EQ(mDevice->mDraws.size(), 4u);

  CCtnStuffer ctn(30);
  ctn.StuffMesh(Triangle("ctn"));
  ctn.Upload();
  mEffect->Begin();
  mEffect->BeginPass(0);
  ctn.DrawRaw();
  mEffect->EndPass();
  mEffect->End();
  EXPECT_EQ(mDevice->mDraws.size(), 5u);
  EXPECT_EQ(mDevice->GetVertexDecl(), mCtnDecl.get());
}

// A builder starts with room for a few thousand vertices and grows, in
// memory and on the device, as appends need it, up to its capacity; past the
// capacity a model is dropped whole as before.
TEST_F(MeshStufferTest, BuildersGrowWithTheirAppendsUpToTheCapacity) {
  CSModel* tri = Triangle();
  CSModel* ctnTri = Triangle("ctn");
  CSimpStuffer simp(9000);
  CCtnStuffer ctn(9000);
  EXPECT_LT(simp.Room(), 7500);
  EXPECT_LT(simp.mMesh.mVertexBuffer->Size(), size_t(7500) * sizeof(D3D_SIMP_VERT));
  EXPECT_LT(ctn.Room(), 7500);
  for (int i = 0; i < 2500; ++i) {  // 7,500 vertices
    Gfx::LoadIdentity();
    Gfx::Translate(float(10 * i), 0, 0);
    simp.StuffMesh(tri);
    ctn.StuffMesh(ctnTri);
  }
  ASSERT_EQ(simp.Count(), 7500);
  ASSERT_EQ(ctn.Count(), 7500);
  EXPECT_EQ(simp.mDroppedCount, 0);
  EXPECT_EQ(ctn.mDroppedCount, 0);
  EXPECT_FLOAT_EQ(simp.Vertices()[7499].pos.x, 24992);  // the last triangle's third vertex
  simp.Upload();
  ctn.Upload();
  EXPECT_EQ(simp.mDrawnCount, 7500);
  ASSERT_GE(simp.mMesh.mVertexBuffer->Size(), size_t(7500) * sizeof(D3D_SIMP_VERT));
  ASSERT_GE(ctn.mMesh.mVertexBuffer->Size(), size_t(7500) * sizeof(D3D_CTN_VERT));
  const auto* simpUp = static_cast<const D3D_SIMP_VERT*>(simp.mMesh.mVertexBuffer->Lock(0, 0, gfx::LOCK_READONLY));
  for (int i : {0, 4095, 4096, 7497, 7499}) EXPECT_FLOAT_EQ(simpUp[i].pos.x, float(10 * (i / 3) + i % 3)) << i;
  simp.mMesh.mVertexBuffer->Unlock();
  const auto* ctnUp = static_cast<const D3D_CTN_VERT*>(ctn.mMesh.mVertexBuffer->Lock(0, 0, gfx::LOCK_READONLY));
  for (int i : {0, 4097, 7498}) EXPECT_FLOAT_EQ(ctnUp[i].pos.x, float(10 * (i / 3) + i % 3)) << i;
  ctn.mMesh.mVertexBuffer->Unlock();
  simp.Draw();
  ASSERT_EQ(mDevice->mDraws.size(), 1u);
  EXPECT_EQ(mDevice->mDraws[0].primitives, 2500);
  EXPECT_EQ(mDevice->Counters().drawsRejected, 0);

  // Filled to the capacity: 3,000 triangles fit, the rest are dropped whole.
  for (int i = 0; i < 3100; ++i) simp.StuffMesh(tri);
  EXPECT_EQ(simp.Count(), 9000);
  EXPECT_EQ(simp.Room(), 9000);
  EXPECT_EQ(simp.mDroppedCount, 300);
  simp.Upload();
  mDevice->mDraws.clear();
  simp.Draw();
  ASSERT_EQ(mDevice->mDraws.size(), 1u);
  EXPECT_EQ(mDevice->mDraws[0].primitives, 3000);
}
